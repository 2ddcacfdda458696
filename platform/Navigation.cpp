// Navigation: baking the floor grid, path queries and the agents' frame update.
#include "platform/Navigation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshObstacle.h"
#include "platform/NavMeshSurface.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/World.h"

namespace sf {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// 400 × 400 m at 0.2 m cells; a bigger floor would take long to bake and to search.
constexpr float kMaxCells = 4e6f;
constexpr size_t kCornerReserve = 32;  // shop paths have a handful of corners
constexpr size_t kInitialSlots = 64;   // agent slots made with the system
constexpr float kArriveEpsilon = 1e-4f;
// A parked agent pushed this much further from its path end walks back.
constexpr float kResumeDistance = 0.5f;
// Agents closer than their radii plus this count as touching (for arriving in a cluster).
constexpr float kContactMargin = 0.05f;
// Overlaps smaller than this are left alone, so that a settled crowd stands still.
constexpr float kMinOverlap = 1e-3f;

// Goal fields kept per bake, and how many recent plan goals are remembered to spot the
// frequent ones.
constexpr size_t kGoalFields = 16;
constexpr size_t kRecentGoals = 32;
constexpr uint16_t kUnreached = 0xffff;

// Step costs in whole numbers, shared by the searches and the goal fields.
constexpr int32_t kSide = 10, kDiagonal = 14;

// How far cell (i, j) lies from the straight line from the start to the goal (a cross
// product): among equally good ways, the one nearest the line pulls straightest.
int64_t OffLine(int i, int j, int si, int sj, int gi, int gj) {
    return std::llabs(static_cast<int64_t>(i - gi) * (sj - gj) -
                      static_cast<int64_t>(j - gj) * (si - gi));
}

// Neighbour order: the four sides, then the diagonals; fixed so searches are repeatable.
constexpr int kDi[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDj[8] = {0, 0, 1, -1, 1, -1, 1, -1};

Vector2 XZ(const Vector3& v) {
    return {v.x, v.z};
}
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float Distance2(const Vector2& a, const Vector2& b) {
    return SqrMagnitude(a - b);
}

// Turn about y of a transform, radians; 0 faces +z.
float YawOf(const Transform& t) {
    const Vector3 f = t.Rotation() * Vector3(0.0f, 0.0f, 1.0f);
    return std::atan2(f.x, f.z);
}

// A box (turned about y) or a disc on the floor plane.
struct Shape {
    Vector2 center{0.0f};
    Vector2 half{0.0f};  // box half extents along its own axes
    float radius = 0;    // disc radius
    float c = 1, s = 0;  // cosine and sine of the turn
    bool disc = false;

    Vector2 ToLocal(const Vector2& p) const {
        const Vector2 d = p - center;
        return {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    Vector2 BoundsHalf() const {
        if (disc) return {radius, radius};
        return {std::fabs(c) * half.x + std::fabs(s) * half.y,
                std::fabs(s) * half.x + std::fabs(c) * half.y};
    }
    bool Contains(const Vector2& p) const {
        if (disc) return Distance2(p, center) <= radius * radius;
        const Vector2 l = ToLocal(p);
        return std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y;
    }
    float DistanceTo(const Vector2& p) const {
        if (disc) return std::max(0.0f, std::sqrt(Distance2(p, center)) - radius);
        const Vector2 l = ToLocal(p);
        const Vector2 q(std::max(std::fabs(l.x) - half.x, 0.0f),
                        std::max(std::fabs(l.y) - half.y, 0.0f));
        return std::sqrt(SqrMagnitude(q));
    }
};

Shape BoxShape(const Transform& t, const Vector3& localCenter, const Vector3& localSize) {
    Shape shape;
    const Vector3 scale = t.LossyScale();
    shape.center = XZ(t.TransformPoint(localCenter));
    shape.half = {std::fabs(localSize.x * scale.x) * 0.5f, std::fabs(localSize.z * scale.z) * 0.5f};
    const float yaw = YawOf(t);
    shape.c = std::cos(yaw);
    shape.s = std::sin(yaw);
    return shape;
}

template <typename F>
void WalkTree(GameObject* go, F& visit) {
    visit(go);
    for (size_t i = 0; i < go->transform.ChildCount(); ++i)
        WalkTree(go->transform.GetChild(i)->gameObject, visit);
}

// Does an obstacle spanning [bottom, top] in height stand in the way of walkers?
bool InWalkersWay(float bottom, float top, float floorY, const NavMeshSurface& settings) {
    return top > floorY + settings.agentClimb && bottom < floorY + settings.agentHeight;
}

// Solid colliders of objects that stay put; movers (non-kinematic bodies) and agents are
// walkers themselves, not obstacles.
bool IsStaticSolid(const Collider& c) {
    if (c.isTrigger || !c.enabled() || !c.blocksNavigation) return false;
    if (c.gameObject->GetComponentInParent<NavMeshAgent>()) return false;
    const Rigidbody* body = c.gameObject->GetComponentInParent<Rigidbody>();
    return !body || body->isKinematic;
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world) {
    // Slots for a shop's crowd are made up front, each with room for a path, so that a new
    // peak of walkers in play allocates nothing. The lowest slot is handed out first.
    agents_.resize(kInitialSlots);
    freeSlots_.reserve(kInitialSlots);
    for (size_t k = kInitialSlots; k-- > 0;) {
        agents_[k].state.corners.reserve(kCornerReserve);
        freeSlots_.push_back(static_cast<uint32_t>(k));
    }
    planQueue_.reserve(kInitialSlots);
}

NavigationSystem::~NavigationSystem() = default;

// ---------------------------------------------------------------- building

void NavigationSystem::Clear() {
    width_ = height_ = walkableCount_ = 0;
    walk_.clear();
    label_.clear();
    // The fields belong to the old floor; their buffers are kept for the next one.
    if (fields_.size() != kGoalFields) fields_.resize(kGoalFields);
    for (GoalField& f : fields_) {
        f.goal = -1;
        f.usable = false;
    }
    recentGoals_.assign(kRecentGoals, -1);
    recentNext_ = 0;
}

void NavigationSystem::Rebuild() {
    Scene* scene = world_.ActiveScene();
    if (!scene) {
        LogLine("navigation", "Rebuild with no scene loaded");
        return;
    }
    Build(*scene);
}

void NavigationSystem::Build(Scene& scene) {
    Clear();
    std::vector<const NavMeshSurface*> surfaces;
    auto findSurfaces = [&](GameObject* go) {
        if (!go->ActiveInHierarchy()) return;
        for (const auto& c : go->Components())
            if (auto* s = dynamic_cast<const NavMeshSurface*>(c.get()); s && s->enabled())
                surfaces.push_back(s);
    };
    for (GameObject* root : scene.Roots()) WalkTree(root, findSurfaces);

    if (!surfaces.empty()) {
        // One set of bake settings for the whole floor: the first surface's.
        const NavMeshSurface& settings = *surfaces.front();
        cellSize_ = settings.cellSize;
        if (!(cellSize_ >= 0.1f && cellSize_ <= 1.0f)) {
            LogLine("navigation", "cellSize " + std::to_string(settings.cellSize) + " on '" +
                                      settings.gameObject->name +
                                      "' is outside 0.1 … 1; using 0.2");
            cellSize_ = 0.2f;
        }
        agentRadius_ =
            std::isfinite(settings.agentRadius) ? std::max(0.0f, settings.agentRadius) : 0.0f;
        floorY_ = settings.transform().TransformPoint(settings.center).y;

        std::vector<Shape> floors;
        Vector2 lo(kInfinity), hi(-kInfinity);
        for (const NavMeshSurface* s : surfaces) {
            floors.push_back(BoxShape(s->transform(), s->center, s->size));
            const Vector2 b = floors.back().BoundsHalf();
            lo = glm::min(lo, floors.back().center - b);
            hi = glm::max(hi, floors.back().center + b);
        }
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
                if (!(from.x <= maxI && from.y <= maxJ && to.x >= 0 && to.y >= 0)) return;
                const int i0 = static_cast<int>(std::floor(std::max(from.x, 0.0f)));
                const int j0 = static_cast<int>(std::floor(std::max(from.y, 0.0f)));
                const int i1 = static_cast<int>(std::floor(std::min(to.x, maxI)));
                const int j1 = static_cast<int>(std::floor(std::min(to.y, maxJ)));
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i) {
                        const int cell = j * width_ + i;
                        if (walk_[cell] == value) continue;
                        const Vector2 p = CellCenter(cell);
                        if (grow > 0 ? shape.DistanceTo(p) <= grow : shape.Contains(p))
                            walk_[cell] = value;
                    }
            };
            for (const Shape& f : floors) rasterize(f, 0.0f, 1);

            std::vector<Shape> obstacles;
            auto findObstacles = [&](GameObject* go) {
                for (const auto& c : go->Components()) {
                    Component* comp = c.get();
                    const Transform& t = go->transform;
                    if (auto* o = dynamic_cast<NavMeshObstacle*>(comp)) {
                        if (!o->enabled()) continue;  // its object may be off: still reserved
                        const float y = t.TransformPoint(o->center).y;
                        const float half = std::fabs(o->size.y * t.LossyScale().y) * 0.5f;
                        if (InWalkersWay(y - half, y + half, floorY_, settings))
                            obstacles.push_back(BoxShape(t, o->center, o->size));
                        continue;
                    }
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
            for (const Shape& o : obstacles) rasterize(o, agentRadius_, 0);

            walkableCount_ = static_cast<int>(std::count(walk_.begin(), walk_.end(), 1));
            Label();
            const size_t cells = walk_.size();
            search_.assign(cells, SearchCell{0, -1, 0, 0});
            stamp_ = 0;
            open_.reserve(std::min<size_t>(cells, 8192));
            cellPath_.reserve(std::min<size_t>(cells, 2048));
        }
    }

    // Every agent is placed on the new floor and plans again.
    for (AgentSlot& a : agents_) {
        if (!a.owner) continue;
        a.needsPlacing = true;
        a.state.onMesh = false;
        a.state.hasPath = false;
        a.state.arrived = false;
        a.state.corners.clear();
        a.pathSpeed = 0;
        if (a.hasTarget) QueuePlan(a);
    }
}

// Numbers the connected parts of the floor, moving as the searches do (no corner cutting),
// so "same label" means "a path exists".
void NavigationSystem::Label() {
    const size_t cells = walk_.size();
    moves_.assign(cells, 0);
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) {
            if (!walk_[j * width_ + i]) continue;
            uint8_t mask = 0;
            for (int k = 0; k < 8; ++k) {
                const int ni = i + kDi[k], nj = j + kDj[k];
                if (!WalkableXZ(ni, nj)) continue;
                if (k >= 4 && (!WalkableXZ(ni, j) || !WalkableXZ(i, nj))) continue;
                mask = static_cast<uint8_t>(mask | (1u << k));
            }
            moves_[j * width_ + i] = mask;
        }
    int32_t delta[8];
    for (int k = 0; k < 8; ++k) delta[k] = kDj[k] * width_ + kDi[k];

    label_.assign(cells, 0);
    floodQueue_.clear();
    floodQueue_.reserve(cells);
    int32_t next = 0;
    for (size_t seed = 0; seed < cells; ++seed) {
        if (!walk_[seed] || label_[seed]) continue;
        ++next;
        label_[seed] = next;
        floodQueue_.clear();
        floodQueue_.push_back(static_cast<int32_t>(seed));
        for (size_t head = 0; head < floodQueue_.size(); ++head) {
            const int cell = floodQueue_[head];
            for (int k = 0; k < 8; ++k) {
                if (!(moves_[cell] & (1u << k))) continue;
                const int n = cell + delta[k];
                if (label_[n]) continue;
                label_[n] = next;
                floodQueue_.push_back(n);
            }
        }
    }
}

// ---------------------------------------------------------------- grid helpers

bool NavigationSystem::WalkableXZ(int i, int j) const {
    return i >= 0 && j >= 0 && i < width_ && j < height_ && walk_[j * width_ + i] != 0;
}

int NavigationSystem::CellAt(float x, float z) const {
    if (width_ == 0) return -1;
    const float gx = (x - origin_.x) / cellSize_, gz = (z - origin_.y) / cellSize_;
    if (!(gx >= 0 && gz >= 0 && gx < width_ && gz < height_)) return -1;
    return static_cast<int>(gz) * width_ + static_cast<int>(gx);
}

Vector2 NavigationSystem::CellCenter(int cell) const {
    const int i = cell % width_, j = cell / width_;
    return origin_ + Vector2(i + 0.5f, j + 0.5f) * cellSize_;
}

// The point of the cell nearest p, kept a hair inside so it maps back to the same cell.
Vector2 NavigationSystem::ClosestInCell(int cell, const Vector2& p) const {
    const int i = cell % width_, j = cell / width_;
    const float inset = cellSize_ * 1e-3f;
    const Vector2 lo = origin_ + Vector2(static_cast<float>(i), static_cast<float>(j)) * cellSize_;
    return {std::clamp(p.x, lo.x + inset, lo.x + cellSize_ - inset),
            std::clamp(p.y, lo.y + inset, lo.y + cellSize_ - inset)};
}

// Nearest walkable cell to p (with the given label unless 0) within maxDistance, searching
// square rings outwards; -1 when there is none.
int NavigationSystem::NearestCell(const Vector2& p, float maxDistance, int label,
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
bool NavigationSystem::Trace(const Vector2& from, const Vector2& to, float* blockedAt) const {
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
Vector2 NavigationSystem::MoveClamped(const Vector2& from, const Vector2& to) const {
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

// ---------------------------------------------------------------- queries

bool NavigationSystem::IsWalkable(const Vector3& point) const {
    return Walkable(CellAt(point.x, point.z));
}

bool NavigationSystem::SamplePosition(const Vector3& point, float maxDistance, NavHit& out) const {
    out = {};
    if (!Finite(point) || std::isnan(maxDistance)) {
        LogLine("navigation", "SamplePosition with a point or distance that is not a number");
        return false;
    }
    const Vector2 p = XZ(point);
    const int here = CellAt(p.x, p.y);
    if (Walkable(here)) {
        out = {ToWorld(p), 0.0f, true};
        return true;
    }
    float d = 0;
    const int cell = NearestCell(p, std::max(0.0f, maxDistance), 0, &d);
    if (cell < 0) return false;
    out = {ToWorld(ClosestInCell(cell, p)), d, true};
    return true;
}

bool NavigationSystem::Raycast(const Vector3& from, const Vector3& to, NavHit& hit) const {
    hit = {};
    if (!Finite(from) || !Finite(to)) {
        LogLine("navigation", "Raycast with a point that is not finite");
        hit.position = from;
        hit.hit = true;
        return true;
    }
    const Vector2 a = XZ(from), b = XZ(to);
    float t = 0;
    if (Trace(a, b, &t)) {
        hit.position = ToWorld(b);
        hit.distance = std::sqrt(Distance2(a, b));
        return false;
    }
    const float len = std::sqrt(Distance2(a, b));
    const float back = len > 0 ? cellSize_ * 1e-3f / len : 0.0f;
    const Vector2 p = a + (b - a) * std::max(0.0f, t - back);
    hit.position = ToWorld(p);
    hit.distance = std::sqrt(Distance2(a, p));
    hit.hit = true;
    return true;
}

bool NavigationSystem::HasLineOfSight(const Vector3& from, const Vector3& to) const {
    return Finite(from) && Finite(to) && Trace(XZ(from), XZ(to), nullptr);
}

NavResult NavigationSystem::FindPath(const Vector3& from, const Vector3& to,
                                     std::vector<Vector3>& corners) {
    return FindPathFor(from, to, corners, false);
}

NavResult NavigationSystem::FindPathFor(const Vector3& from, const Vector3& to,
                                        std::vector<Vector3>& corners, bool agentPlan) {
    corners.clear();
    NavResult result;
    if (!Finite(from) || !Finite(to)) {
        LogLine("navigation", "FindPath with a point that is not finite");
        result.details = static_cast<uint32_t>(NavDetail::InvalidInput);
        return result;
    }
    if (!HasMesh()) {
        result.details = static_cast<uint32_t>(NavDetail::NoMesh);
        return result;
    }
    auto add = [&](NavDetail d) { result.details |= static_cast<uint32_t>(d); };

    Vector2 start = XZ(from);
    int startCell = CellAt(start.x, start.y);
    if (!Walkable(startCell)) {
        startCell = NearestCell(start, kInfinity, 0, nullptr);
        start = ClosestInCell(startCell, start);
        add(NavDetail::StartMoved);
    }
    const int part = label_[startCell];

    Vector2 end = XZ(to);
    int endCell = CellAt(end.x, end.y);
    result.status = NavStatus::Success;
    if (!Walkable(endCell) || label_[endCell] != part) {
        if (!Walkable(endCell)) {
            add(NavDetail::DestinationOffMesh);
            const int nearest = NearestCell(end, kInfinity, 0, nullptr);
            if (label_[nearest] != part) add(NavDetail::DestinationUnreachable);
        } else {
            add(NavDetail::DestinationUnreachable);
        }
        // The path goes to the reachable point nearest the destination.
        endCell = NearestCell(end, kInfinity, part, nullptr);
        end = ClosestInCell(endCell, end);
        result.status = NavStatus::Partial;
    }

    if (startCell == endCell || Trace(start, end, nullptr)) {
        corners.push_back(ToWorld(start));
        corners.push_back(ToWorld(end));
        return result;
    }
    const int field = agentPlan ? FieldFor(endCell) : -1;
    if (field >= 0 ? !FollowField(fields_[field].cost, startCell, endCell)
                   : !AStar(startCell, endCell)) {  // labels promise a path: our own bug
        LogLine("navigation", "no path between cells of one connected part");
        result.status = NavStatus::Failure;
        return result;
    }
    PullString(start, end, corners);
    return result;
}

// Costs in whole numbers (10 a side step, 14 a diagonal) so that equal ways tie exactly
// (float sums broke ties on rounding noise and the search flooded whole regions). The
// heuristic is weighted by 9/8: a little longer grid paths, which the corners pull straight
// again, for a search that no longer fills the whole shadow of an obstacle.
bool NavigationSystem::AStar(int start, int goal) {
    if (++stamp_ == 0) {  // the stamps wrapped: forget every old mark once
        for (SearchCell& c : search_) c.seen = c.closed = 0;
        stamp_ = 1;
    }
    int32_t delta[8];
    for (int k = 0; k < 8; ++k) delta[k] = kDj[k] * width_ + kDi[k];
    const int gi = goal % width_, gj = goal / width_;
    const int si = start % width_, sj = start / width_;
    auto heuristic = [&](int i, int j) {  // octile distance
        const int32_t dx = std::abs(i - gi), dz = std::abs(j - gj);
        return kSide * std::max(dx, dz) + (kDiagonal - kSide) * std::min(dx, dz);
    };
    // Capped to fit its place in the search key.
    auto offLine = [&](int i, int j) {
        return static_cast<int32_t>(std::min<int64_t>(OffLine(i, j, si, sj, gi, gj), INT32_MAX));
    };
    // Lowest f first; ties go to the node nearer the line, then to the lower cell. All three
    // packed into one number (f: 26 bits, plenty for 4M cells of 14; the line distance
    // capped at 16 bits; the cell: 22 bits), so the heap compares single integers.
    auto key = [](int32_t f, int32_t off, int32_t cell) {
        return static_cast<uint64_t>(std::min(f, (1 << 26) - 1)) << 38 |
               static_cast<uint64_t>(std::min(off, 0xffff)) << 22 | static_cast<uint64_t>(cell);
    };
    open_.clear();
    search_[start] = {0, -1, stamp_, 0};
    const int32_t h0 = heuristic(si, sj);
    open_.push_back(key(h0, 0, start));
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<uint64_t>());
        const int cell = static_cast<int>(open_.back() & 0x3fffff);
        open_.pop_back();
        SearchCell& here = search_[cell];
        if (here.closed == stamp_) continue;  // a stale, costlier copy
        here.closed = stamp_;
        if (cell == goal) {
            cellPath_.clear();
            for (int c = goal; c >= 0; c = search_[c].parent) cellPath_.push_back(c);
            std::reverse(cellPath_.begin(), cellPath_.end());
            return true;
        }
        const uint32_t moves = moves_[cell];
        const int i = cell % width_, j = cell / width_;  // once: divisions are dear here
        for (int k = 0; k < 8; ++k) {
            if (!(moves & (1u << k))) continue;
            const int n = cell + delta[k];
            const int ni = i + kDi[k], nj = j + kDj[k];
            SearchCell& there = search_[n];
            if (there.closed == stamp_) continue;
            const int32_t g = here.g + (k >= 4 ? kDiagonal : kSide);
            if (there.seen == stamp_ && g >= there.g) continue;
            there = {g, cell, stamp_, 0};
            const int32_t h = heuristic(ni, nj);
            open_.push_back(key(g + h + h / 8, offLine(ni, nj), n));
            std::push_heap(open_.begin(), open_.end(), std::greater<uint64_t>());
        }
    }
    return false;
}

int NavigationSystem::GoalFieldCount() const {
    return static_cast<int>(std::count_if(fields_.begin(), fields_.end(),
                                          [](const GoalField& f) { return f.goal >= 0; }));
}

// The field for a goal cell: the one made already, or a new one when agents asked for this
// goal before (a one-off destination is searched; a field costs some twenty searches).
int NavigationSystem::FieldFor(int goal) {
    ++fieldClock_;
    for (size_t k = 0; k < fields_.size(); ++k)
        if (fields_[k].goal == goal) {
            fields_[k].lastUse = fieldClock_;
            return fields_[k].usable ? static_cast<int>(k) : -1;
        }
    const bool askedBefore =
        std::find(recentGoals_.begin(), recentGoals_.end(), goal) != recentGoals_.end();
    if (!askedBefore) {
        recentGoals_[recentNext_] = goal;
        recentNext_ = (recentNext_ + 1) % recentGoals_.size();
        return -1;
    }
    // The slot used longest ago makes way.
    size_t slot = 0;
    for (size_t k = 1; k < fields_.size(); ++k)
        if (fields_[k].lastUse < fields_[slot].lastUse) slot = k;
    GoalField& f = fields_[slot];
    f.goal = goal;
    f.lastUse = fieldClock_;
    f.usable = BuildField(goal, f.cost);
    return f.usable ? static_cast<int>(slot) : -1;
}

// Costs from every cell of the goal's part of the floor to the goal, in the searches' units
// (10 a side step, 14 a diagonal); false when one does not fit the field's 16 bits.
bool NavigationSystem::BuildField(int goal, std::vector<uint16_t>& cost) {
    cost.assign(walk_.size(), kUnreached);
    int32_t delta[8];
    for (int k = 0; k < 8; ++k) delta[k] = kDj[k] * width_ + kDi[k];
    open_.clear();
    cost[goal] = 0;
    open_.push_back(static_cast<uint64_t>(goal));
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<uint64_t>());
        const uint64_t top = open_.back();
        open_.pop_back();
        const int cell = static_cast<int>(top & 0x3fffff);
        const int32_t g = static_cast<int32_t>(top >> 22);
        if (g != cost[cell]) continue;  // a stale, costlier copy
        // Steps are allowed both ways alike, so the moves out of a cell are the ways in.
        const uint32_t moves = moves_[cell];
        for (int k = 0; k < 8; ++k) {
            if (!(moves & (1u << k))) continue;
            const int n = cell + delta[k];
            const int32_t ng = g + (k >= 4 ? kDiagonal : kSide);
            if (ng >= kUnreached) return false;
            if (ng >= cost[n]) continue;
            cost[n] = static_cast<uint16_t>(ng);
            open_.push_back(static_cast<uint64_t>(ng) << 22 | static_cast<uint64_t>(n));
            std::push_heap(open_.begin(), open_.end(), std::greater<uint64_t>());
        }
    }
    return true;
}

// The cell path from start to goal going downhill in a goal field: each step to a neighbour
// on a cheapest way, among those the one nearest the straight line from start to goal, as
// the search prefers.
bool NavigationSystem::FollowField(const std::vector<uint16_t>& cost, int start, int goal) {
    if (cost[start] == kUnreached) return false;
    const int gi = goal % width_, gj = goal / width_;
    const int si = start % width_, sj = start / width_;
    cellPath_.clear();
    int cell = start;
    cellPath_.push_back(cell);
    while (cell != goal) {
        const int32_t here = cost[cell];
        const uint32_t moves = moves_[cell];
        const int i = cell % width_, j = cell / width_;
        int best = -1;
        int64_t bestOff = 0;
        for (int k = 0; k < 8; ++k) {
            if (!(moves & (1u << k))) continue;
            const int ni = i + kDi[k], nj = j + kDj[k];
            const int n = nj * width_ + ni;
            if (cost[n] == kUnreached ||
                static_cast<int32_t>(cost[n]) + (k >= 4 ? kDiagonal : kSide) != here)
                continue;
            const int64_t off = OffLine(ni, nj, si, sj, gi, gj);
            if (best < 0 || off < bestOff) {
                best = n;
                bestOff = off;
            }
        }
        if (best < 0) return false;  // a field that does not match the floor: our own bug
        cell = best;
        cellPath_.push_back(cell);
    }
    return true;
}

// Turns the cell path into corners: from each corner, go to the furthest cell of the path
// still in sight, found by galloping then halving (a handful of line tests per corner, not
// one per cell). Sight need not be monotone along the path; every leg taken was tested.
void NavigationSystem::PullString(const Vector2& start, const Vector2& end,
                                  std::vector<Vector3>& corners) {
    const size_t n = cellPath_.size();
    auto point = [&](size_t k) {
        if (k == 0) return start;
        if (k == n - 1) return end;
        return CellCenter(cellPath_[k]);
    };
    corners.push_back(ToWorld(start));
    size_t anchor = 0;
    Vector2 anchorPoint = start;
    while (anchor + 1 < n) {
        size_t best = n - 1;
        if (!Trace(anchorPoint, end, nullptr)) {
            // The next cell is always in sight (neighbours, no corner cutting).
            size_t seen = anchor + 1, hidden = n - 1;
            for (size_t step = 1; seen + step < hidden; step *= 2) {
                if (!Trace(anchorPoint, point(seen + step), nullptr)) {
                    hidden = seen + step;
                    break;
                }
                seen += step;
            }
            while (hidden - seen > 1) {
                const size_t mid = seen + (hidden - seen) / 2;
                if (Trace(anchorPoint, point(mid), nullptr))
                    seen = mid;
                else
                    hidden = mid;
            }
            best = seen;
        }
        anchor = best;
        anchorPoint = point(best);
        corners.push_back(ToWorld(anchorPoint));
    }
    // One pass of shortcuts: drop a corner when its neighbours see each other.
    size_t out = 1;
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
        if (Trace(XZ(corners[out - 1]), XZ(corners[k + 1]), nullptr)) continue;
        corners[out++] = corners[k];
    }
    corners[out++] = corners.back();
    corners.resize(out);
}

// ---------------------------------------------------------------- agents

NavigationSystem::AgentSlot* NavigationSystem::Find(NavAgentHandle handle) {
    if (handle.index == 0 || handle.index > agents_.size()) return nullptr;
    AgentSlot& a = agents_[handle.index - 1];
    return a.owner && a.generation == handle.generation ? &a : nullptr;
}

const NavigationSystem::AgentSlot* NavigationSystem::Find(NavAgentHandle handle) const {
    return const_cast<NavigationSystem*>(this)->Find(handle);
}

const NavAgentState* NavigationSystem::Agent(NavAgentHandle handle) const {
    const AgentSlot* a = Find(handle);
    return a ? &a->state : nullptr;
}

NavAgentHandle NavigationSystem::AddAgent(NavMeshAgent& owner) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(agents_.size());
        agents_.emplace_back();
        agents_.back().state.corners.reserve(kCornerReserve);
    }
    AgentSlot& a = agents_[slot];
    const uint32_t generation = a.generation;
    std::vector<Vector3> corners = std::move(a.state.corners);  // keep its reserved buffer
    corners.clear();
    a = AgentSlot{};
    a.generation = generation;
    a.state.corners = std::move(corners);
    a.owner = &owner;
    a.position = XZ(owner.transform().Position());
    // Placed on the floor at the next update: during a scene load the floor is baked only
    // after the scene's objects have been switched on.
    a.needsPlacing = true;
    ++agentCount_;
    return {slot + 1, generation};
}

void NavigationSystem::RemoveAgent(NavAgentHandle handle) {
    AgentSlot* a = Find(handle);
    if (!a) return;
    a->owner = nullptr;
    a->ticket = 0;
    a->state.corners.clear();
    if (++a->generation == 0) a->generation = 1;
    freeSlots_.push_back(handle.index - 1);
    --agentCount_;
}

void NavigationSystem::QueuePlan(AgentSlot& a) {
    a.state.pathPending = true;
    if (a.ticket != 0) return;  // already waiting; it will plan for the latest target
    a.ticket = nextTicket_++;
    planQueue_.push_back({static_cast<uint32_t>(&a - agents_.data()), a.ticket});
}

bool NavigationSystem::RequestMove(NavAgentHandle handle, const Vector3& target) {
    AgentSlot* a = Find(handle);
    if (!a) {
        LogLine("navigation", "RequestMove with an agent handle that is no longer valid");
        return false;
    }
    if (!Finite(target)) {
        LogLine("navigation", "RequestMove with a point that is not finite");
        return false;
    }
    // Asking again for the same point costs nothing: the path stands.
    const bool same = a->hasTarget && Distance2(XZ(target), XZ(a->target)) < 1e-8f;
    a->target = target;
    a->hasTarget = true;
    if (same && (a->state.hasPath || a->state.arrived || a->state.pathPending)) return true;
    a->state.arrived = false;
    QueuePlan(*a);
    return true;
}

void NavigationSystem::ResetMove(NavAgentHandle handle) {
    AgentSlot* a = Find(handle);
    if (!a) return;
    a->hasTarget = false;
    a->ticket = 0;
    a->pathSpeed = 0;
    a->state.pathPending = false;
    a->state.hasPath = false;
    a->state.arrived = false;
    a->state.corners.clear();
    a->state.nextCorner = 0;
    a->state.remainingDistance = 0;
    a->state.velocity = Vector3(0.0f);
}

bool NavigationSystem::Warp(NavAgentHandle handle, const Vector3& point) {
    AgentSlot* a = Find(handle);
    if (!a) return false;
    ResetMove(handle);
    a->owner->transform().SetPosition(point);
    a->position = XZ(point);
    // Snapped to the floor at the next update, like a new agent: a warp made while a scene
    // loads must not land on the floor of the scene before.
    a->needsPlacing = true;
    a->state.onMesh = false;
    return true;
}

// Puts the agent on the walkable cell nearest its transform.
void NavigationSystem::Place(AgentSlot& a) {
    Transform& t = a.owner->transform();
    const Vector3 here = t.Position();
    Vector2 p = XZ(here);
    a.position = p;
    if (!HasMesh()) {
        a.state.onMesh = false;
        return;
    }
    if (!Walkable(CellAt(p.x, p.y))) {
        const int cell = NearestCell(p, kInfinity, 0, nullptr);
        if (cell < 0) {  // a position that is not finite: leave it off the floor
            a.state.onMesh = false;
            return;
        }
        p = ClosestInCell(cell, p);
        t.SetPosition({p.x, here.y, p.y});
    }
    a.position = p;
    a.needsPlacing = false;
    a.state.onMesh = true;
}

void NavigationSystem::Plan(AgentSlot& a) {
    a.ticket = 0;
    a.state.pathPending = false;
    if (!a.hasTarget) return;
    if (a.needsPlacing || !Walkable(CellAt(a.position.x, a.position.y))) Place(a);
    NavAgentState& s = a.state;
    const NavResult r = FindPathFor(ToWorld(a.position), a.target, s.corners, true);
    s.pathStatus = r.status;
    s.pathDetails = r.details;
    s.arrived = false;
    if (!r.Ok()) {
        s.hasPath = false;
        s.pathEnd = ToWorld(a.position);
        a.pathSpeed = 0;
        return;
    }
    s.hasPath = true;
    s.nextCorner = 1;
    s.pathEnd = s.corners.back();
}

// Takes in moves that others made to the transform (a spawner placing a pooled walker):
// the agent is put back on the floor there and plans its way again.
void NavigationSystem::SyncFromTransform(AgentSlot& a) {
    if (a.needsPlacing) {
        Place(a);
        return;
    }
    const Vector2 p = XZ(a.owner->transform().Position());
    if (Distance2(p, a.position) <= 1e-8f) return;
    Place(a);
    if (a.hasTarget && !a.state.pathPending) QueuePlan(a);
}

float NavigationSystem::PathRemaining(const AgentSlot& a) const {
    const NavAgentState& s = a.state;
    if (!s.hasPath) return 0;
    float total = 0;
    Vector2 p = a.position;
    for (size_t k = s.nextCorner; k < s.corners.size(); ++k) {
        const Vector2 c = XZ(s.corners[k]);
        total += std::sqrt(Distance2(p, c));
        p = c;
    }
    return total;
}

void NavigationSystem::Arrive(AgentSlot& a) {
    a.state.hasPath = false;
    a.state.arrived = true;
    a.pathSpeed = 0;
    a.arrivedDistance = std::sqrt(Distance2(a.position, XZ(a.state.pathEnd)));
}

// Follows the corners at the agent's pace: speeds up by its acceleration, brakes so that it
// stops at the stopping distance, never leaves the walkable floor.
void NavigationSystem::Steer(AgentSlot& a, float dt) {
    NavAgentState& s = a.state;
    if (!s.hasPath) {
        a.pathSpeed = 0;
        return;
    }
    const NavMeshAgent& o = *a.owner;
    const float remaining = PathRemaining(a);
    const float brakeRoom = remaining - std::max(0.0f, o.stoppingDistance);
    if (brakeRoom <= kArriveEpsilon) {
        Arrive(a);
        return;
    }
    const float accel = std::max(o.acceleration, 0.01f);
    const float top = o.isStopped || !(o.speed > 0) ? 0.0f : o.speed;
    const float wanted = std::min(top, std::sqrt(2.0f * accel * brakeRoom));
    a.pathSpeed += std::clamp(wanted - a.pathSpeed, -accel * dt, accel * dt);
    a.pathSpeed = std::max(0.0f, a.pathSpeed);
    const float step = std::min(a.pathSpeed * dt, brakeRoom);
    if (step <= 0) return;

    Vector2 p = a.position;
    float left = step;
    size_t next = s.nextCorner;
    while (left > 0 && next < s.corners.size()) {
        const Vector2 c = XZ(s.corners[next]);
        const float len = std::sqrt(Distance2(p, c));
        if (len <= left) {
            p = c;
            left -= len;
            ++next;
        } else {
            p += (c - p) * (left / len);
            left = 0;
        }
    }
    s.nextCorner = std::min(next, s.corners.size() - 1);
    const Vector2 moved = MoveClamped(a.position, p);
    if (Distance2(moved, p) > 1e-10f) QueuePlan(a);  // off the path's line: plan again
    a.position = moved;
    if (next >= s.corners.size() || brakeRoom - step <= kArriveEpsilon) Arrive(a);
}

// Parked, or walking but within its radius (past the stopping distance) of its path end.
bool NavigationSystem::AtSpot(const AgentSlot& a) const {
    if (a.state.arrived) return true;
    if (!a.state.hasPath) return false;
    const float reach = std::max(0.0f, a.owner->stoppingDistance) + std::max(0.0f, a.owner->radius);
    return Distance2(a.position, XZ(a.state.pathEnd)) <= reach * reach;
}

// Pushes overlapping agents apart a little each frame, so that a crowd sent to one point
// spreads out instead of standing in one spot. Pairs in slot order, so runs repeat exactly.
void NavigationSystem::Separate(float dt) {
    if (!(separationStrength > 0)) return;
    const float share = std::min(1.0f, separationStrength * dt) * 0.5f;
    for (size_t i = 0; i < agents_.size(); ++i) {
        AgentSlot& a = agents_[i];
        if (!a.owner || !a.state.onMesh) continue;
        const float ra = std::max(0.0f, a.owner->radius);
        for (size_t j = i + 1; j < agents_.size(); ++j) {
            AgentSlot& b = agents_[j];
            if (!b.owner || !b.state.onMesh) continue;
            const float reach = ra + std::max(0.0f, b.owner->radius);
            if (reach <= 0) continue;
            const Vector2 d = b.position - a.position;
            const float d2 = SqrMagnitude(d);
            if (d2 >= (reach + kContactMargin) * (reach + kContactMargin)) continue;
            // A walker that touches one already at their common spot parks beside it;
            // otherwise a crowd bound for one point would press on it for ever.
            if (Distance2(XZ(a.state.pathEnd), XZ(b.state.pathEnd)) < 0.01f) {
                if (b.state.hasPath && AtSpot(a)) b.touchedArrived = true;
                if (a.state.hasPath && AtSpot(b)) a.touchedArrived = true;
            }
            const float dist = std::sqrt(d2);
            const float overlap = reach - dist;
            if (overlap < kMinOverlap) continue;
            Vector2 dir;
            if (dist > 1e-4f) {
                dir = d / dist;
            } else {  // exactly on top of each other: a fixed direction per pair
                const float angle = static_cast<float>(i * 7 + j * 13) * 2.39996323f;
                dir = {std::cos(angle), std::sin(angle)};
            }
            a.push -= dir * (overlap * share);
            b.push += dir * (overlap * share);
        }
    }
    const float maxStep = std::max(0.0f, maxSeparationSpeed) * dt;
    for (AgentSlot& a : agents_) {
        if (!a.owner || !a.state.onMesh) continue;
        Vector2 push = a.push;
        a.push = Vector2(0.0f);
        const float len2 = SqrMagnitude(push);
        if (len2 <= 0) continue;
        if (len2 > maxStep * maxStep) push *= maxStep / std::sqrt(len2);
        a.position = MoveClamped(a.position, a.position + push);
        a.pushed = true;
    }
}

// Writes the frame's result back: transform, facing, velocity, remaining distance.
void NavigationSystem::Finish(AgentSlot& a, float dt) {
    NavAgentState& s = a.state;
    if (a.touchedArrived && s.hasPath) Arrive(a);
    a.touchedArrived = false;
    // Walking its own path keeps the next corner in sight; only a push can hide it.
    if (a.pushed && s.hasPath && !s.pathPending &&
        !Trace(a.position, XZ(s.corners[s.nextCorner]), nullptr))
        QueuePlan(a);  // pushed out of sight of its next corner
    a.pushed = false;
    if (s.arrived && a.hasTarget && !s.pathPending &&
        std::sqrt(Distance2(a.position, XZ(s.pathEnd))) > a.arrivedDistance + kResumeDistance)
        QueuePlan(a);  // pushed well away from where it parked: walk back

    const Vector2 v = (a.position - a.frameStart) / dt;
    s.velocity = {v.x, 0.0f, v.y};
    Transform& t = a.owner->transform();
    if (a.position != a.frameStart) {
        const Vector3 here = t.Position();
        t.SetPosition({a.position.x, here.y, a.position.y});
    }
    const NavMeshAgent& o = *a.owner;
    if (o.updateRotation && a.pathSpeed > 0.05f && SqrMagnitude(v) > 1e-6f) {
        const float current = YawOf(t);
        const float wanted = std::atan2(v.x, v.y);
        float delta = std::remainder(wanted - current, 2.0f * 3.14159265f);
        const float maxTurn = std::max(0.0f, o.angularSpeed) * kDeg2Rad * dt;
        delta = std::clamp(delta, -maxTurn, maxTurn);
        t.SetRotation(glm::angleAxis(current + delta, Vector3(0.0f, 1.0f, 0.0f)));
    }
    if (s.hasPath)
        s.remainingDistance = PathRemaining(a);
    else if (s.arrived)
        s.remainingDistance = std::sqrt(Distance2(a.position, XZ(s.pathEnd)));
    else if (s.pathPending)
        s.remainingDistance = std::sqrt(Distance2(a.position, XZ(a.target)));
    else
        s.remainingDistance = 0;
}

// One frame of the crowd, in phases so that no agent sees another half-moved.
void NavigationSystem::Update(float dt) {
    if (!(dt > 0) || agentCount_ == 0) return;

    // 1. Take in transforms moved by others; place new agents on the floor.
    for (AgentSlot& a : agents_)
        if (a.owner) SyncFromTransform(a);

    // 2. Plan paths, oldest request first, a bounded number per frame.
    const int budget = std::max(1, maxPlansPerFrame);
    int served = 0;
    size_t used = 0;
    while (used < planQueue_.size() && served < budget) {
        const PlanRequest r = planQueue_[used++];
        AgentSlot& a = agents_[r.slot];
        if (!a.owner || a.ticket != r.ticket) continue;  // left, or reset since
        Plan(a);
        ++served;
    }
    planQueue_.erase(planQueue_.begin(), planQueue_.begin() + static_cast<ptrdiff_t>(used));

    // 3. Walk along the paths.
    for (AgentSlot& a : agents_) {
        if (!a.owner) continue;
        a.frameStart = a.position;
        if (a.state.onMesh) Steer(a, dt);
    }

    // 4. Keep agents from standing on each other.
    Separate(dt);

    // 5. Write transforms and state back.
    for (AgentSlot& a : agents_)
        if (a.owner && a.state.onMesh) Finish(a, dt);
}

}  // namespace sf
