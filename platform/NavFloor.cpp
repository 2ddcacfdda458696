// The floor's cell geometry: cells of points, nearest walkable cells, and straight lines
// walked cell by cell.
#include "platform/NavFloor.h"

#include <algorithm>
#include <cmath>

namespace sf {

using nav::Distance2;
using nav::kInfinity;

// The point of the cell nearest p, kept a hair inside so it maps back to the same cell.
Vector2 NavFloor::ClosestInCell(int cell, const Vector2& p) const {
    const int i = cell % width_, j = cell / width_;
    const float inset = cellSize_ * 1e-3f;
    const Vector2 lo = origin_ + Vector2(static_cast<float>(i), static_cast<float>(j)) * cellSize_;
    return {std::clamp(p.x, lo.x + inset, lo.x + cellSize_ - inset),
            std::clamp(p.y, lo.y + inset, lo.y + cellSize_ - inset)};
}

// Nearest walkable cell to p (with the given label unless 0) within maxDistance, searching
// square rings outwards; -1 when there is none.
int NavFloor::NearestCell(const Vector2& p, float maxDistance, int label,
                          float* outDistance) const {
    if (!HasMesh() || !std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
    const float limit = static_cast<float>(std::max(width_, height_)) * 4.0f;
    const float gx = std::clamp((p.x - origin_.x) / cellSize_, -limit, limit);
    const float gz = std::clamp((p.y - origin_.y) / cellSize_, -limit, limit);
    const int ci = static_cast<int>(std::floor(gx)), cj = static_cast<int>(std::floor(gz));
    const int rMin = std::max({0, -ci, ci - (width_ - 1), -cj, cj - (height_ - 1)});
    int rMax = std::max({ci, width_ - 1 - ci, cj, height_ - 1 - cj, -ci, -cj});
    if (std::isfinite(maxDistance))
        rMax = std::min(rMax, rMin + static_cast<int>(std::ceil(maxDistance / cellSize_)) + 1);
    int best = -1;
    float bestD2 = kInfinity;
    auto consider = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= width_ || j >= height_) return;
        const int cell = j * width_ + i;
        if (!walk_[cell] || (label != 0 && label_[cell] != label)) return;
        const float d2 = Distance2(ClosestInCell(cell, p), p);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = cell;
        }
    };
    for (int r = rMin; r <= rMax; ++r) {
        // Every cell of ring r is at least r - 1 cells away from p.
        const float ringMin = static_cast<float>(r - 1) * cellSize_;
        if (best >= 0 && r > 0 && bestD2 <= ringMin * ringMin) break;
        for (int j = std::max(0, cj - r); j <= std::min(height_ - 1, cj + r); ++j) {
            if (j == cj - r || j == cj + r) {
                for (int i = std::max(0, ci - r); i <= std::min(width_ - 1, ci + r); ++i)
                    consider(i, j);
            } else {
                consider(ci - r, j);
                if (r > 0) consider(ci + r, j);
            }
        }
    }
    if (best < 0) return -1;
    const float d = std::sqrt(bestD2);
    if (d > maxDistance) return -1;
    if (outDistance) *outDistance = d;
    return best;
}

// Walks the cells under the segment (grid traversal); false when one is blocked, with
// blockedAt the segment parameter (0 … 1) where the blocked cell begins. A segment through a
// grid corner needs both cells beside the corner free, as the searches do.
bool NavFloor::Trace(const Vector2& from, const Vector2& to, float* blockedAt) const {
    auto fail = [&](float t) {
        if (blockedAt) *blockedAt = t;
        return false;
    };
    if (width_ == 0 || !Walkable(CellAt(from.x, from.y))) return fail(0);
    const float x0 = (from.x - origin_.x) / cellSize_, z0 = (from.y - origin_.y) / cellSize_;
    float x1 = (to.x - origin_.x) / cellSize_, z1 = (to.y - origin_.y) / cellSize_;
    if (!std::isfinite(x1) || !std::isfinite(z1)) return fail(0);
    // A far end is pulled in to just outside the grid (where the walk must stop anyway), so
    // that cell numbers stay small; t is scaled back on failure.
    float scale = 1;
    auto clip = [&](float a0, float a1, float limit) {
        if (a1 < -1) scale = std::min(scale, (-1 - a0) / (a1 - a0));
        if (a1 > limit + 1) scale = std::min(scale, (limit + 1 - a0) / (a1 - a0));
    };
    clip(x0, x1, static_cast<float>(width_));
    clip(z0, z1, static_cast<float>(height_));
    if (scale < 1) {
        x1 = x0 + (x1 - x0) * scale;
        z1 = z0 + (z1 - z0) * scale;
    }
    auto failScaled = [&](float t) { return fail(t * scale); };
    int i = static_cast<int>(std::floor(x0)), j = static_cast<int>(std::floor(z0));
    const int ie = static_cast<int>(std::floor(x1)), je = static_cast<int>(std::floor(z1));
    int nx = std::abs(ie - i), nz = std::abs(je - j);
    const float dx = x1 - x0, dz = z1 - z0;
    const int si = dx > 0 ? 1 : -1, sj = dz > 0 ? 1 : -1;
    const float tDeltaX = dx != 0 ? 1.0f / std::fabs(dx) : kInfinity;
    const float tDeltaZ = dz != 0 ? 1.0f / std::fabs(dz) : kInfinity;
    float tMaxX = dx > 0 ? (i + 1 - x0) * tDeltaX : (dx < 0 ? (x0 - i) * tDeltaX : kInfinity);
    float tMaxZ = dz > 0 ? (j + 1 - z0) * tDeltaZ : (dz < 0 ? (z0 - j) * tDeltaZ : kInfinity);
    while (nx > 0 || nz > 0) {
        bool stepX, stepZ;
        float t;
        if (nx > 0 && nz > 0 && std::fabs(tMaxX - tMaxZ) <= 1e-6f) {
            t = tMaxX;
            if (!WalkableXZ(i + si, j) || !WalkableXZ(i, j + sj)) return failScaled(t);
            stepX = stepZ = true;
        } else {
            stepX = nx > 0 && (nz == 0 || tMaxX < tMaxZ);
            stepZ = !stepX;
            t = stepX ? tMaxX : tMaxZ;
        }
        if (stepX) {
            i += si;
            tMaxX += tDeltaX;
            --nx;
        }
        if (stepZ) {
            j += sj;
            tMaxZ += tDeltaZ;
            --nz;
        }
        if (!WalkableXZ(i, j)) return failScaled(std::min(t, 1.0f));
    }
    return true;
}

// Moves from a walkable point towards `to`; where the way is blocked it slides along one
// axis, or stops just short of the blocked cell.
Vector2 NavFloor::MoveClamped(const Vector2& from, const Vector2& to) const {
    float t = 0;
    if (Trace(from, to, &t)) return to;
    const Vector2 alongX(to.x, from.y), alongZ(from.x, to.y);
    const bool xFree = Trace(from, alongX, nullptr), zFree = Trace(from, alongZ, nullptr);
    if (xFree && zFree)
        return std::fabs(to.x - from.x) >= std::fabs(to.y - from.y) ? alongX : alongZ;
    if (xFree) return alongX;
    if (zFree) return alongZ;
    const float len = std::sqrt(Distance2(from, to));
    const float back = len > 0 ? cellSize_ * 1e-3f / len : 0.0f;
    const Vector2 p = from + (to - from) * std::max(0.0f, t - back);
    return Walkable(CellAt(p.x, p.y)) ? p : from;
}

}  // namespace sf
