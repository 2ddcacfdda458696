// NavMeshAgent: forwards requests to the navigation system and reads its record back.
#include "platform/NavMeshAgent.h"

#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sf {

namespace {
bool Finite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
}  // namespace

// Looks the record up afresh on each call instead of keeping a pointer. The result is null while
// the agent has no handle, so each getter below supplies its own fallback.
const NavAgentState* NavMeshAgent::State() const {
    if (handle_.IsNull()) return nullptr;
    return GetWorld().Navigation().Agent(handle_);
}

bool NavMeshAgent::SetDestination(const Vector3& point) {
    if (!Finite(point)) {
        LogLine("navigation",
                "SetDestination on '" + gameObject->name + "' with a point that is not finite");
        return false;
    }
    // Both refusals come before anything is stored, so a rejected call leaves the earlier
    // destination, and whether it resumes, as they were.
    if (handle_.IsNull()) {
        LogLine("navigation",
                "SetDestination on '" + gameObject->name + "' while the agent is switched off");
        return false;
    }
    // Remembered before the request is forwarded, whatever RequestMove returns, because OnEnable
    // repeats it from these two fields.
    destination_ = point;
    hasDestination_ = true;
    return GetWorld().Navigation().RequestMove(handle_, point);
}

void NavMeshAgent::ResetPath() {
    // Cleared even without a handle, so a reset while switched off also cancels the resume.
    // destination() still returns the old point.
    hasDestination_ = false;
    if (!handle_.IsNull()) GetWorld().Navigation().ResetMove(handle_);
}

bool NavMeshAgent::Warp(const Vector3& point) {
    if (!Finite(point)) {
        LogLine("navigation", "Warp on '" + gameObject->name + "' with a point that is not finite");
        return false;
    }
    hasDestination_ = false;
    if (handle_.IsNull()) {
        transform().SetPosition(point);  // placed on the floor when switched on
        return true;
    }
    return GetWorld().Navigation().Warp(handle_, point);
}

Vector3 NavMeshAgent::velocity() const {
    const NavAgentState* s = State();
    return s ? s->velocity : Vector3(0.0f);
}

// Also 0 without a record, so a zero here does not prove arrival; HasArrived checks for the record
// first.
float NavMeshAgent::remainingDistance() const {
    const NavAgentState* s = State();
    return s ? s->remainingDistance : 0.0f;
}

bool NavMeshAgent::hasPath() const {
    const NavAgentState* s = State();
    return s && s->hasPath;
}

bool NavMeshAgent::pathPending() const {
    const NavAgentState* s = State();
    return s && s->pathPending;
}

NavStatus NavMeshAgent::pathStatus() const {
    const NavAgentState* s = State();
    return s ? s->pathStatus : NavStatus::Failure;
}

Vector3 NavMeshAgent::pathEnd() const {
    const NavAgentState* s = State();
    return s ? s->pathEnd : transform().Position();
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavAgentState* s = State();
    return s && s->onMesh;
}

bool NavMeshAgent::HasArrived() const {
    const NavAgentState* s = State();
    // While a plan is pending the distance is a straight line, which could look like arrival too
    // early. A Partial path passes, so standing at its reachable end counts as arrived.
    if (!s || s->pathPending || !s->onMesh || s->pathStatus == NavStatus::Failure) return false;
    // A small allowance over the stopping distance: braking ends a hair short of it.
    constexpr float kSlack = 0.01f;
    constexpr float kStill = 0.05f;  // metres per second
    // With stoppingDistance 0.5, a remaining 0.505 passes and 0.52 needs the arrived flag. Speed
    // is compared squared: 0.04 on both x and z gives 0.0032, over the limit of 0.0025, so still
    // moving.
    return (s->arrived || s->remainingDistance <= stoppingDistance + kSlack) &&
           SqrMagnitude(s->velocity) <= kStill * kStill;
}

void NavMeshAgent::OnEnable() {
    NavigationSystem& nav = GetWorld().Navigation();
    handle_ = nav.AddAgent(*this);
    // Needs the handle from the line above. Arriving does not clear hasDestination_, so an agent
    // switched off at its goal asks for that goal again.
    if (hasDestination_) nav.RequestMove(handle_, destination_);
}

void NavMeshAgent::OnDisable() {
    GetWorld().Navigation().RemoveAgent(handle_);
    // A null handle makes State() return null and keeps OnDestroy from removing the same record
    // twice.
    handle_ = {};
}

void NavMeshAgent::OnDestroy() {
    if (!handle_.IsNull()) GetWorld().Navigation().RemoveAgent(handle_);
    handle_ = {};
}

void NavMeshAgent::Inspect(Inspector& v) {
    v.Field("speed", speed);
    v.Field("acceleration", acceleration);
    v.Field("angularSpeed", angularSpeed);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("radius", radius);
    v.Field("updateRotation", updateRotation);
    v.Field("isStopped", isStopped);
    v.Field("destination", destination_);
    // From here on the values come from the getters, so a switched-off agent shows their
    // fallbacks.
    v.Field("remainingDistance", remainingDistance());
    v.Field("velocity", velocity());
    v.Field("hasPath", hasPath());
    v.Field("pathPending", pathPending());
    v.Field("pathStatus", pathStatus());
}

}  // namespace sf
