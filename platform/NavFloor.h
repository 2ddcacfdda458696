// NavFloor: the baked walkable floor, a grid of square cells on one height, and the geometry
// on it: which cell holds a point, the nearest walkable cell, walking a straight line. Bake
// (NavBake.cpp) fills it from a scene; the path queries and the crowd only read it.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Math.h"
#include "platform/Transform.h"

namespace sf {

class Scene;

class NavFloor {
public:
    // Building (NavBake.cpp).
    // Replaces the floor with the one of `scene`: the union of its NavMeshSurfaces minus its
    // obstacles grown by the agent radius. A scene without a surface has no floor.
    void Bake(Scene& scene);

    bool HasMesh() const { return width_ > 0 && walkableCount_ > 0; }
    float CellSize() const { return cellSize_; }
    float AgentRadius() const { return agentRadius_; }
    float FloorHeight() const { return floorY_; }
    int WalkableCellCount() const { return walkableCount_; }

    // Cells, row-major: cell (i, j) spans x in [originX + i·cell, …), z likewise.
    int Width() const { return width_; }  // 0 when no grid was made
    size_t CellCount() const { return walk_.size(); }
    uint8_t Moves(int cell) const { return moves_[cell]; }  // bit k: the step to neighbour k
    int32_t Part(int cell) const { return label_[cell]; }   // connected part; 0 when blocked
    // The next three are inline: the bake and the searches call them per cell.
    int CellAt(float x, float z) const {  // -1 outside the grid
        if (width_ == 0) return -1;
        const float gx = (x - origin_.x) / cellSize_, gz = (z - origin_.y) / cellSize_;
        if (!(gx >= 0 && gz >= 0 && gx < width_ && gz < height_)) return -1;
        return static_cast<int>(gz) * width_ + static_cast<int>(gx);
    }
    bool Walkable(int cell) const { return cell >= 0 && walk_[cell] != 0; }
    bool WalkableXZ(int i, int j) const {
        return i >= 0 && j >= 0 && i < width_ && j < height_ && walk_[j * width_ + i] != 0;
    }
    Vector2 CellCenter(int cell) const {
        const int i = cell % width_, j = cell / width_;
        return origin_ + Vector2(i + 0.5f, j + 0.5f) * cellSize_;
    }
    // The point of the cell nearest p, a hair inside so that it maps back to the same cell.
    Vector2 ClosestInCell(int cell, const Vector2& p) const;
    // Nearest walkable cell to p (in part `label` unless 0) within maxDistance; -1 if none.
    int NearestCell(const Vector2& p, float maxDistance, int label, float* outDistance) const;
    // Walks the cells under the segment; false when one is blocked, with blockedAt the
    // segment parameter (0 … 1) where the blocked cell begins.
    bool Trace(const Vector2& from, const Vector2& to, float* blockedAt) const;
    // From a walkable point towards `to`, sliding along an axis where the way is blocked.
    Vector2 MoveClamped(const Vector2& from, const Vector2& to) const;
    Vector3 ToWorld(const Vector2& p) const { return {p.x, floorY_, p.y}; }

private:
    void Clear();
    void Label();

    float cellSize_ = 0.2f;
    float agentRadius_ = 0.35f;
    float floorY_ = 0;
    Vector2 origin_{0.0f};
    int width_ = 0;
    int height_ = 0;
    int walkableCount_ = 0;
    std::vector<uint8_t> walk_;
    std::vector<int32_t> label_;  // connected part of the floor, 0 for blocked cells
    std::vector<uint8_t> moves_;  // per cell, bit k: the step to neighbour k is allowed
    std::vector<int32_t> floodQueue_;
};

// Shared by the bake, the searches, the goal fields and the crowd.
namespace nav {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Neighbour order: the four sides, then the diagonals; fixed so searches are repeatable.
inline constexpr int kDi[8] = {1, -1, 0, 0, 1, 1, -1, -1};
inline constexpr int kDj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
// Step costs in whole numbers, shared by the searches and the goal fields.
inline constexpr int32_t kSide = 10, kDiagonal = 14;

inline Vector2 XZ(const Vector3& v) {
    return {v.x, v.z};
}
inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline float Distance2(const Vector2& a, const Vector2& b) {
    return SqrMagnitude(a - b);
}
// Turn about y of a transform, radians; 0 faces +z.
inline float YawOf(const Transform& t) {
    const Vector3 f = t.Rotation() * Vector3(0.0f, 0.0f, 1.0f);
    return std::atan2(f.x, f.z);
}

}  // namespace nav

}  // namespace sf
