// Baking the floor, Recast's part: the scene's NavMeshSurfaces are rasterized into a grid,
// the obstacles (grown by the agent radius) cleared from it, and the walkable cells labelled
// by the connected part of the floor they belong to.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/NavFloor.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshObstacle.h"
#include "platform/NavMeshSurface.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"

namespace sf {

using nav::kDi;
using nav::kDj;
using nav::kInfinity;
using nav::XZ;

namespace {

// 400 × 400 m at 0.2 m cells; a bigger floor would take long to bake and to search.
constexpr float kMaxCells = 4e6f;

// A box (turned about y) or a disc on the floor plane.
struct Shape {
    Vector2 center{0.0f};
    Vector2 half{0.0f};  // box half extents along its own axes
    float radius = 0;    // disc radius
    // The defaults mean no turn.
    float c = 1, s = 0;  // cosine and sine of the turn
    bool disc = false;

    // Undoes the turn about y, giving the point along the box's own axes. With a turn of 90
    // degrees (c 0, s 1), an offset of (0, -1) becomes (1, 0).
    Vector2 ToLocal(const Vector2& p) const {
        const Vector2 d = p - center;
        return {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    // Half extents of the grid-aligned rectangle around the shape. A box of half (2, 1) turned by
    // 90 degrees gives (1, 2).
    Vector2 BoundsHalf() const {
        if (disc) return {radius, radius};
        return {std::fabs(c) * half.x + std::fabs(s) * half.y,
                std::fabs(s) * half.x + std::fabs(c) * half.y};
    }
    bool Contains(const Vector2& p) const {
        if (disc) return nav::Distance2(p, center) <= radius * radius;
        const Vector2 l = ToLocal(p);
        return std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y;
    }
    // Zero inside the shape. For a box, only the overshoot past each half extent counts: half (1,
    // 1) and local point (4, 5) leave (3, 4), so the distance is 5. Growing a box by this distance
    // rounds its corners.
    float DistanceTo(const Vector2& p) const {
        if (disc) return std::max(0.0f, std::sqrt(nav::Distance2(p, center)) - radius);
        const Vector2 l = ToLocal(p);
        const Vector2 q(std::max(std::fabs(l.x) - half.x, 0.0f),
                        std::max(std::fabs(l.y) - half.y, 0.0f));
        return std::sqrt(SqrMagnitude(q));
    }
};

// Projects a box onto the floor plane, keeping only its turn about y. Its height is dropped, so
// callers that care about height test it themselves. fabs keeps the extents positive under a
// mirrored scale.
Shape BoxShape(const Transform& t, const Vector3& localCenter, const Vector3& localSize) {
    Shape shape;
    const Vector3 scale = t.LossyScale();
    shape.center = XZ(t.TransformPoint(localCenter));
    shape.half = {std::fabs(localSize.x * scale.x) * 0.5f, std::fabs(localSize.z * scale.z) * 0.5f};
    const float yaw = nav::YawOf(t);
    shape.c = std::cos(yaw);
    shape.s = std::sin(yaw);
    return shape;
}

// Visits an object before its children. The visitor cannot stop the descent, so children of
// inactive objects are visited too and each visitor must test activity itself.
template <typename F>
void WalkTree(GameObject* go, F& visit) {
    visit(go);
    for (size_t i = 0; i < go->transform.ChildCount(); ++i)
        WalkTree(go->transform.GetChild(i)->gameObject, visit);
}

// Does an obstacle spanning [bottom, top] in height stand in the way of walkers?
bool InWalkersWay(float bottom, float top, float floorY, const NavMeshSurface& settings) {
    // With the floor at 0, a climb of 0.4 and a height of 2, a box from 0 to 0.3 is stepped over,
    // one from 2.1 to 3 is walked under, and one from 0 to 1 blocks.
    return top > floorY + settings.agentClimb && bottom < floorY + settings.agentHeight;
}

// Solid colliders of objects that stay put; movers (non-kinematic bodies) and agents are
// walkers themselves, not obstacles.
bool IsStaticSolid(const Collider& c) {
    if (c.isTrigger || !c.enabled() || !c.blocksNavigation) return false;
    // The search goes up through the parents, so a collider on a child part of an agent or moving
    // body is left out as well.
    if (c.gameObject->GetComponentInParent<NavMeshAgent>()) return false;
    const Rigidbody* body = c.gameObject->GetComponentInParent<Rigidbody>();
    return !body || body->isKinematic;
}

}  // namespace

void NavFloor::Clear() {
    width_ = height_ = walkableCount_ = 0;
    walk_.clear();
    label_.clear();
}

// Gathers the surfaces, sizes a grid around them all, marks the floor, clears the obstacles, then
// labels what is left. The old grid is cleared first, so a bake that finds no surface or too large
// a floor ends with an empty grid and not a stale one.
void NavFloor::Bake(Scene& scene) {
    Clear();
    std::vector<const NavMeshSurface*> surfaces;
    auto findSurfaces = [&](GameObject* go) {
        if (!go->ActiveInHierarchy()) return;
        for (const auto& c : go->Components())
            if (auto* s = dynamic_cast<const NavMeshSurface*>(c.get()); s && s->enabled())
                surfaces.push_back(s);
    };
    for (GameObject* root : scene.Roots()) WalkTree(root, findSurfaces);

    // The first surface is the first one met walking down from the scene's roots, so the order of
    // the hierarchy decides whose settings apply.
    if (!surfaces.empty()) {
        // One set of bake settings for the whole floor: the first surface's.
        const NavMeshSurface& settings = *surfaces.front();
        cellSize_ = settings.cellSize;
        // Written as a negation so that NaN also falls back to 0.2.
        if (!(cellSize_ >= 0.1f && cellSize_ <= 1.0f)) {
            LogLine("navigation", "cellSize " + std::to_string(settings.cellSize) + " on '" +
                                      settings.gameObject->name +
                                      "' is outside 0.1 … 1; using 0.2");
            cellSize_ = 0.2f;
        }
        // A negative, infinite or NaN radius becomes 0, so obstacles are then not grown.
        agentRadius_ =
            std::isfinite(settings.agentRadius) ? std::max(0.0f, settings.agentRadius) : 0.0f;
        // Obstacle heights are measured against this single level, even when other surfaces lie at
        // another height.
        floorY_ = settings.transform().TransformPoint(settings.center).y;

        std::vector<Shape> floors;
        // Starting inside out makes the first surface set both corners.
        Vector2 lo(kInfinity), hi(-kInfinity);
        for (const NavMeshSurface* s : surfaces) {
            floors.push_back(BoxShape(s->transform(), s->center, s->size));
            const Vector2 b = floors.back().BoundsHalf();
            lo = glm::min(lo, floors.back().center - b);
            hi = glm::max(hi, floors.back().center + b);
        }
        // Rounded up so that the far edge is covered: 10.1 m at 0.2 m cells is 50.5, so 51 cells.
        // The spans stay floats until the size check has passed, since a huge floor would not fit
        // an int.
        const float spanX = std::ceil((hi.x - lo.x) / cellSize_);
        const float spanZ = std::ceil((hi.y - lo.y) / cellSize_);
        if (!(spanX * spanZ <= kMaxCells)) {  // NaN fails too
            LogLine("navigation", "floor of scene '" + scene.name + "' is " +
                                      std::to_string(spanX * cellSize_) + " × " +
                                      std::to_string(spanZ * cellSize_) +
                                      " m, too large for the grid; not built");
        } else if (spanX >= 1 && spanZ >= 1) {
            width_ = static_cast<int>(spanX);
            height_ = static_cast<int>(spanZ);
            // Cell (0, 0) begins at the lowest corner of all the surfaces; rasterize measures
            // shapes from here.
            origin_ = lo;
            walk_.assign(static_cast<size_t>(width_) * height_, 0);
            // Sets the cells whose centre lies in the shape (grown by `grow`) to `value`:
            // floors mark cells walkable, obstacles grown by the agent radius clear them.
            auto rasterize = [&](const Shape& shape, float grow, uint8_t value) {
                const Vector2 b = shape.BoundsHalf() + Vector2(grow);
                // Clamped in floats first: a shape far off the grid must not overflow ints.
                const float maxI = static_cast<float>(width_ - 1);
                const float maxJ = static_cast<float>(height_ - 1);
                const Vector2 from = (shape.center - b - origin_) / cellSize_;
                const Vector2 to = (shape.center + b - origin_) / cellSize_;
                // Leaves when the shape misses the grid. The negated form also drops a shape with
                // NaN in its bounds before any value is cast to int.
                if (!(from.x <= maxI && from.y <= maxJ && to.x >= 0 && to.y >= 0)) return;
                const int i0 = static_cast<int>(std::floor(std::max(from.x, 0.0f)));
                const int j0 = static_cast<int>(std::floor(std::max(from.y, 0.0f)));
                const int i1 = static_cast<int>(std::floor(std::min(to.x, maxI)));
                const int j1 = static_cast<int>(std::floor(std::min(to.y, maxJ)));
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i) {
                        // Cells are stored row by row along x: with a width of 50, i = 3 and j = 2
                        // is cell 103.
                        const int cell = j * width_ + i;
                        // Skips the distance test where overlapping shapes have already set the
                        // cell.
                        if (walk_[cell] == value) continue;
                        const Vector2 p = CellCenter(cell);
                        // With a radius of 0.5, a cell centre 0.4 m from a wall is cleared and one
                        // at 0.6 m stays, so an agent's centre can stand on any cell that remains.
                        if (grow > 0 ? shape.DistanceTo(p) <= grow : shape.Contains(p))
                            walk_[cell] = value;
                    }
            };
            // All floors go in before any obstacle is cleared; a floor drawn later would make
            // blocked cells walkable again.
            for (const Shape& f : floors) rasterize(f, 0.0f, 1);

            std::vector<Shape> obstacles;
            auto findObstacles = [&](GameObject* go) {
                for (const auto& c : go->Components()) {
                    Component* comp = c.get();
                    const Transform& t = go->transform;
                    // Handled before the activity test below, which would otherwise drop the
                    // reserved places of objects that are switched off.
                    if (auto* o = dynamic_cast<NavMeshObstacle*>(comp)) {
                        if (!o->enabled()) continue;  // its object may be off: still reserved
                        const float y = t.TransformPoint(o->center).y;
                        const float half = std::fabs(o->size.y * t.LossyScale().y) * 0.5f;
                        if (InWalkersWay(y - half, y + half, floorY_, settings))
                            obstacles.push_back(BoxShape(t, o->center, o->size));
                        continue;
                    }
                    // Colliders, unlike NavMeshObstacles, block only while their object is active.
                    if (!go->ActiveInHierarchy()) continue;
                    if (auto* b = dynamic_cast<BoxCollider*>(comp)) {
                        if (!IsStaticSolid(*b)) continue;
                        const float y = t.TransformPoint(b->center).y;
                        const float half = std::fabs(b->size.y * t.LossyScale().y) * 0.5f;
                        if (InWalkersWay(y - half, y + half, floorY_, settings))
                            obstacles.push_back(BoxShape(t, b->center, b->size));
                    } else if (auto* sp = dynamic_cast<SphereCollider*>(comp)) {
                        if (!IsStaticSolid(*sp)) continue;
                        const Vector3 scale = glm::abs(t.LossyScale());
                        Shape disc;
                        disc.disc = true;
                        // The largest axis scale sets the radius: 0.5 under a scale of (1, 2, 1)
                        // gives a disc of radius 1. The same radius serves as the sphere's reach
                        // in height.
                        disc.radius =
                            std::fabs(sp->radius) * std::max(scale.x, std::max(scale.y, scale.z));
                        const Vector3 c3 = t.TransformPoint(sp->center);
                        disc.center = XZ(c3);
                        if (InWalkersWay(c3.y - disc.radius, c3.y + disc.radius, floorY_, settings))
                            obstacles.push_back(disc);
                    }
                }
            };
            for (GameObject* root : scene.Roots()) WalkTree(root, findObstacles);
            // Growing obstacles by the agent radius here lets the searches treat the agent as a
            // point.
            for (const Shape& o : obstacles) rasterize(o, agentRadius_, 0);

            walkableCount_ = static_cast<int>(std::count(walk_.begin(), walk_.end(), 1));
            // Must follow the clearing of obstacles, as the labels describe the finished grid.
            Label();
        }
    }
}

// Numbers the connected parts of the floor, moving as the searches do (no corner cutting),
// so "same label" means "a path exists".
void NavFloor::Label() {
    const size_t cells = walk_.size();
    // One byte per cell; bit k is set when a step to neighbour k is allowed. Blocked cells keep 0.
    moves_.assign(cells, 0);
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) {
            if (!walk_[j * width_ + i]) continue;
            uint8_t mask = 0;
            for (int k = 0; k < 8; ++k) {
                const int ni = i + kDi[k], nj = j + kDj[k];
                if (!WalkableXZ(ni, nj)) continue;
                // Neighbours 4 to 7 are the diagonals. Both cells beside the step must be
                // walkable, or the path would cut a blocked corner.
                if (k >= 4 && (!WalkableXZ(ni, j) || !WalkableXZ(i, nj))) continue;
                mask = static_cast<uint8_t>(mask | (1u << k));
            }
            moves_[j * width_ + i] = mask;
        }
    int32_t delta[8];
    // A step as a change of cell index: with a width of 50, one row up and one cell back is +49.
    for (int k = 0; k < 8; ++k) delta[k] = kDj[k] * width_ + kDi[k];

    label_.assign(cells, 0);
    floodQueue_.clear();
    // A cell is queued at most once, so the queue never has to grow beyond this.
    floodQueue_.reserve(cells);
    int32_t next = 0;
    // Each walkable cell without a label starts a new flood. Labels count from 1 and blocked cells
    // stay 0; two rooms with a solid wall between them get 1 and 2.
    for (size_t seed = 0; seed < cells; ++seed) {
        if (!walk_[seed] || label_[seed]) continue;
        ++next;
        label_[seed] = next;
        floodQueue_.clear();
        floodQueue_.push_back(static_cast<int32_t>(seed));
        // The queue grows while it is read, so it is walked by index; a push could invalidate an
        // iterator if the storage moved.
        for (size_t head = 0; head < floodQueue_.size(); ++head) {
            const int cell = floodQueue_[head];
            for (int k = 0; k < 8; ++k) {
                if (!(moves_[cell] & (1u << k))) continue;
                // No bounds check is made here: the index is valid only because the mask holds
                // steps whose target passed WalkableXZ.
                const int n = cell + delta[k];
                if (label_[n]) continue;
                // Labelled when queued, not when read, so no other neighbour can queue the cell
                // again.
                label_[n] = next;
                floodQueue_.push_back(n);
            }
        }
    }
}

}  // namespace sf
