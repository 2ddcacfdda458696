// The crowd: agents' records, their plan requests and the frame update in phases.
#include "platform/NavCrowd.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NavFloor.h"
#include "platform/NavMeshAgent.h"

namespace sf {

using nav::Distance2;
using nav::Finite;
using nav::kInfinity;
using nav::XZ;

namespace {

constexpr size_t kCornerReserve = 32;  // shop paths have a handful of corners
constexpr size_t kInitialSlots = 64;   // agent slots made with the crowd
constexpr float kArriveEpsilon = 1e-4f;
// A parked agent pushed this much further from its path end walks back.
constexpr float kResumeDistance = 0.5f;
// Agents closer than their radii plus this count as touching (for arriving in a cluster).
constexpr float kContactMargin = 0.05f;
// Overlaps smaller than this are left alone, so that a settled crowd stands still.
constexpr float kMinOverlap = 1e-3f;

}  // namespace

NavCrowd::NavCrowd(const NavFloor& floor, NavQuery& query) : floor_(floor), query_(query) {
    // Records for a shop's crowd are made up front, each with room for a path, so that a new
    // peak of walkers in play allocates nothing.
    ids_.Reserve(kInitialSlots);
    agents_.resize(kInitialSlots);
    for (AgentSlot& a : agents_) a.state.corners.reserve(kCornerReserve);
    planQueue_.reserve(kInitialSlots);
    near_.reserve(kInitialSlots);
    order_.reserve(kInitialSlots);
    contacts_.reserve(kInitialSlots * 4);
}

void NavCrowd::OnFloorBaked() {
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

// ---------------------------------------------------------------- requests

NavCrowd::AgentSlot* NavCrowd::Find(NavAgentHandle handle) {
    return ids_.IsValid(handle) ? &agents_[handle.Slot()] : nullptr;
}

const NavCrowd::AgentSlot* NavCrowd::Find(NavAgentHandle handle) const {
    return ids_.IsValid(handle) ? &agents_[handle.Slot()] : nullptr;
}

const NavAgentState* NavCrowd::Agent(NavAgentHandle handle) const {
    const AgentSlot* a = Find(handle);
    return a ? &a->state : nullptr;
}

NavAgentHandle NavCrowd::Add(NavMeshAgent& owner) {
    const NavAgentHandle handle = ids_.Acquire();
    if (handle.Slot() >= agents_.size()) {  // a peak beyond the records made so far
        agents_.emplace_back();
        agents_.back().state.corners.reserve(kCornerReserve);
        near_.reserve(agents_.size());
        order_.reserve(agents_.size());
        contacts_.reserve(agents_.size() * 4);
    }
    AgentSlot& a = agents_[handle.Slot()];
    std::vector<Vector3> corners = std::move(a.state.corners);  // keep its reserved buffer
    corners.clear();
    a = AgentSlot{};
    a.state.corners = std::move(corners);
    a.owner = &owner;
    a.position = XZ(owner.transform().Position());
    // Placed on the floor at the next update: during a scene load the floor is baked only
    // after the scene's objects have been switched on.
    a.needsPlacing = true;
    return handle;
}

void NavCrowd::Remove(NavAgentHandle handle) {
    AgentSlot* a = Find(handle);
    if (!a) return;
    a->owner = nullptr;
    a->ticket = 0;
    a->state.corners.clear();
    ids_.Release(handle);
}

void NavCrowd::QueuePlan(AgentSlot& a) {
    a.state.pathPending = true;
    if (a.ticket != 0) return;  // already waiting; it will plan for the latest target
    a.ticket = nextTicket_++;
    planQueue_.push_back({static_cast<uint32_t>(&a - agents_.data()), a.ticket});
}

bool NavCrowd::RequestMove(NavAgentHandle handle, const Vector3& target) {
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

void NavCrowd::ResetMove(NavAgentHandle handle) {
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

bool NavCrowd::Warp(NavAgentHandle handle, const Vector3& point) {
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
void NavCrowd::Place(AgentSlot& a) {
    Transform& t = a.owner->transform();
    const Vector3 here = t.Position();
    Vector2 p = XZ(here);
    a.position = p;
    if (!floor_.HasMesh()) {
        a.state.onMesh = false;
        return;
    }
    if (!floor_.Walkable(floor_.CellAt(p.x, p.y))) {
        const int cell = floor_.NearestCell(p, kInfinity, 0, nullptr);
        if (cell < 0) {  // a position that is not finite: leave it off the floor
            a.state.onMesh = false;
            return;
        }
        p = floor_.ClosestInCell(cell, p);
        t.SetPosition({p.x, here.y, p.y});
    }
    a.position = p;
    a.needsPlacing = false;
    a.state.onMesh = true;
}

void NavCrowd::Plan(AgentSlot& a) {
    a.ticket = 0;
    a.state.pathPending = false;
    if (!a.hasTarget) return;
    if (a.needsPlacing || !floor_.Walkable(floor_.CellAt(a.position.x, a.position.y))) Place(a);
    NavAgentState& s = a.state;
    const NavResult r = query_.FindPath(floor_.ToWorld(a.position), a.target, s.corners, true);
    s.pathStatus = r.status;
    s.pathDetails = r.details;
    s.arrived = false;
    if (!r.Ok()) {
        s.hasPath = false;
        s.pathEnd = floor_.ToWorld(a.position);
        a.pathSpeed = 0;
        return;
    }
    s.hasPath = true;
    s.nextCorner = 1;
    s.pathEnd = s.corners.back();
}

// Takes in moves that others made to the transform (a spawner placing a pooled walker):
// the agent is put back on the floor there and plans its way again.
void NavCrowd::SyncFromTransform(AgentSlot& a) {
    if (a.needsPlacing) {
        Place(a);
        return;
    }
    const Vector2 p = XZ(a.owner->transform().Position());
    if (Distance2(p, a.position) <= 1e-8f) return;
    Place(a);
    if (a.hasTarget && !a.state.pathPending) QueuePlan(a);
}

float NavCrowd::PathRemaining(const AgentSlot& a) const {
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

void NavCrowd::Arrive(AgentSlot& a) {
    a.state.hasPath = false;
    a.state.arrived = true;
    a.pathSpeed = 0;
    a.arrivedDistance = std::sqrt(Distance2(a.position, XZ(a.state.pathEnd)));
}

// Follows the corners at the agent's pace: speeds up by its acceleration, brakes so that it
// stops at the stopping distance, never leaves the walkable floor.
void NavCrowd::Steer(AgentSlot& a, float dt) {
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
    const Vector2 moved = floor_.MoveClamped(a.position, p);
    if (Distance2(moved, p) > 1e-10f) QueuePlan(a);  // off the path's line: plan again
    a.position = moved;
    if (next >= s.corners.size() || brakeRoom - step <= kArriveEpsilon) Arrive(a);
}

// Parked, or walking but within its radius (past the stopping distance) of its path end.
bool NavCrowd::AtSpot(const AgentSlot& a) const {
    if (a.state.arrived) return true;
    if (!a.state.hasPath) return false;
    const float reach = std::max(0.0f, a.owner->stoppingDistance) + std::max(0.0f, a.owner->radius);
    return Distance2(a.position, XZ(a.state.pathEnd)) <= reach * reach;
}

// Pushes overlapping agents apart a little each frame, so that a crowd sent to one point
// spreads out instead of standing in one spot. Pairs in slot order, so runs repeat exactly.
void NavCrowd::Separate(float dt) {
    if (!(separationStrength > 0)) return;
    const float share = std::min(1.0f, separationStrength * dt) * 0.5f;
    // The agents on the floor packed tight, in slot order: the pair loop then reads a few
    // bytes per agent instead of walking every free record of a mostly empty crowd.
    near_.clear();
    for (size_t i = 0; i < agents_.size(); ++i) {
        const AgentSlot& a = agents_[i];
        if (!a.owner || !a.state.onMesh) continue;
        near_.push_back({a.position, XZ(a.state.pathEnd), std::max(0.0f, a.owner->radius),
                         static_cast<uint32_t>(i)});
    }
    const size_t n = near_.size();
    // Sweep along x for the pairs in reach, then take them in slot order as before, so
    // the pushes add up in the same order and runs repeat exactly.
    float maxRadius = 0;
    order_.clear();
    for (size_t x = 0; x < n; ++x) {
        maxRadius = std::max(maxRadius, near_[x].radius);
        order_.push_back(static_cast<uint32_t>(x));
    }
    std::sort(order_.begin(), order_.end(), [this](uint32_t p, uint32_t q) {
        const float a = near_[p].position.x, b = near_[q].position.x;
        return a < b || (a == b && p < q);
    });
    const float window = (maxRadius + maxRadius) + kContactMargin;
    contacts_.clear();
    for (size_t p = 0; p < n; ++p) {
        const uint32_t x = order_[p];
        const NearAgent& na = near_[x];
        for (size_t q = p + 1; q < n; ++q) {
            const uint32_t y = order_[q];
            const NearAgent& nb = near_[y];
            if (nb.position.x - na.position.x >= window) break;  // and so are all after it
            const float reach = na.radius + nb.radius;
            if (reach <= 0) continue;
            if (SqrMagnitude(nb.position - na.position) >=
                (reach + kContactMargin) * (reach + kContactMargin))
                continue;
            contacts_.push_back(static_cast<uint64_t>(std::min(x, y)) << 32 | std::max(x, y));
        }
    }
    std::sort(contacts_.begin(), contacts_.end());
    for (const uint64_t pair : contacts_) {
        const NearAgent& na = near_[pair >> 32];
        const NearAgent& nb = near_[pair & 0xffffffffu];
        const float reach = na.radius + nb.radius;
        const Vector2 d = nb.position - na.position;
        const float d2 = SqrMagnitude(d);
        const size_t i = na.slot, j = nb.slot;
        AgentSlot& a = agents_[i];
        AgentSlot& b = agents_[j];
        // A walker that touches one already at their common spot parks beside it;
        // otherwise a crowd bound for one point would press on it for ever.
        if (Distance2(na.pathEnd, nb.pathEnd) < 0.01f) {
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
    const float maxStep = std::max(0.0f, maxSeparationSpeed) * dt;
    for (const NearAgent& na : near_) {
        AgentSlot& a = agents_[na.slot];
        Vector2 push = a.push;
        a.push = Vector2(0.0f);
        const float len2 = SqrMagnitude(push);
        if (len2 <= 0) continue;
        if (len2 > maxStep * maxStep) push *= maxStep / std::sqrt(len2);
        a.position = floor_.MoveClamped(a.position, a.position + push);
        a.pushed = true;
    }
}

// Writes the frame's result back: transform, facing, velocity, remaining distance.
void NavCrowd::Finish(AgentSlot& a, float dt) {
    NavAgentState& s = a.state;
    if (a.touchedArrived && s.hasPath) Arrive(a);
    a.touchedArrived = false;
    // Walking its own path keeps the next corner in sight; only a push can hide it.
    if (a.pushed && s.hasPath && !s.pathPending &&
        !floor_.Trace(a.position, XZ(s.corners[s.nextCorner]), nullptr))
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
        const float current = nav::YawOf(t);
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
void NavCrowd::Update(float dt) {
    if (!(dt > 0) || ids_.LiveCount() == 0) return;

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
