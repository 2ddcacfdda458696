/*
 * Keeps an animated figure's parameters in one small list keyed by name hash, and turns its
 * walking speed into footstep callbacks. The typed setters all go through Set and FindOrAdd, which
 * create a parameter on first use and fix its kind; the getters go through Get and never create
 * one. Each frame Update hands the frame time to AdvanceWalk, which reads the "speed" parameter
 * from that same list, moves the walk position and fires onFootstep for the steps passed. A figure
 * whose "speed" was never set therefore stands still.
 */
#include "platform/Animator.h"

#include <cmath>

#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sf {

namespace {

// FNV-1a: fixed across runs and builds, unlike std::hash.
constexpr int Hash(std::string_view name) {
    // Unsigned arithmetic wraps on overflow, which the hash relies on. The byte cast gives the
    // same id whether char is signed or not, and the final cast may yield a negative id, which is
    // as valid as any other.
    uint32_t h = 2166136261u;
    for (char ch : name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return static_cast<int>(h);
}

constexpr int kSpeedId = Hash("speed");

// A frame long enough to hold more steps than this is a hitch, not a walk: hear a few.
constexpr int kMaxFootstepsPerAdvance = 8;

const char* KindName(int kind) {
    return kind == 0 ? "float" : (kind == 1 ? "bool" : "trigger");
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    return Hash(name);
}

// ---------------------------------------------------------------- parameters

Animator::Parameter* Animator::Find(int id) {
    for (Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(int id) const {
    for (const Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

// Returns null when the id exists with another kind. The pointer goes into parameters_, so it
// holds only until the next parameter is added.
Animator::Parameter* Animator::FindOrAdd(int id, std::string_view name, Kind kind) {
    if (Parameter* p = Find(id)) {
        if (p->kind != kind) {
            LogLine("animator", "parameter '" + (p->name.empty() ? std::to_string(id) : p->name) +
                                    "' on '" + gameObject->name + "' is a " +
                                    KindName(static_cast<int>(p->kind)) + ", not a " +
                                    KindName(static_cast<int>(kind)));
            return nullptr;
        }
        // A parameter first set by id has no name; the first setter that does know the name fills
        // it in for logs and the inspector.
        if (p->name.empty() && !name.empty()) p->name = std::string(name);
        return p;
    }
    parameters_.push_back({id, kind, 0.0f, std::string(name)});
    return &parameters_.back();
}

void Animator::Set(int id, std::string_view name, Kind kind, float value) {
    if (Parameter* p = FindOrAdd(id, name, kind)) p->value = value;
}

// A wrong kind reads as 0 without a log line, unlike the setters.
float Animator::Get(int id, Kind kind) const {
    const Parameter* p = Find(id);
    return p && p->kind == kind ? p->value : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    Set(Hash(name), name, Kind::Float, value);
}
void Animator::SetFloat(int id, float value) {
    Set(id, {}, Kind::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Get(Hash(name), Kind::Float);
}
float Animator::GetFloat(int id) const {
    return Get(id, Kind::Float);
}

void Animator::SetBool(std::string_view name, bool value) {
    Set(Hash(name), name, Kind::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetBool(int id, bool value) {
    Set(id, {}, Kind::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
    return Get(Hash(name), Kind::Bool) != 0;
}
bool Animator::GetBool(int id) const {
    return Get(id, Kind::Bool) != 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return Find(Hash(name)) != nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    Set(Hash(name), name, Kind::Trigger, 1.0f);
}
void Animator::SetTrigger(int id) {
    Set(id, {}, Kind::Trigger, 1.0f);
}
// Resetting a trigger that was never set creates it at 0, after which HasParameter reports it.
void Animator::ResetTrigger(std::string_view name) {
    Set(Hash(name), name, Kind::Trigger, 0.0f);
}
void Animator::ResetTrigger(int id) {
    Set(id, {}, Kind::Trigger, 0.0f);
}
bool Animator::GetTrigger(std::string_view name) const {
    return Get(Hash(name), Kind::Trigger) != 0;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    return ConsumeTrigger(Hash(name));
}
// Setting a trigger twice before it is consumed counts once: the first caller gets true and later
// ones false until it is set again.
bool Animator::ConsumeTrigger(int id) {
    Parameter* p = Find(id);
    if (!p || p->kind != Kind::Trigger || p->value == 0) return false;
    p->value = 0;
    return true;
}

void Animator::Play(std::string_view stateName) {
    state.assign(stateName);
}

// ---------------------------------------------------------------- walk cycle

void Animator::AdvanceWalk(float dt) {
    // At speed 3, a frame of 0.02 s and both factors at 1, this is 0.06 steps.
    const float advance = GetFloat(kSpeedId) * dt * speed * strideFrequency;  // in steps
    // Written as a negated test so that NaN is refused too. A zero or negative product leaves the
    // cycle where it is; it never runs backwards.
    if (!(advance > 0) || !std::isfinite(advance)) return;
    // Footsteps fall half a step into each step (cycle phases 0.25 and 0.75), so a figure
    // that sets off is heard after half a stride, not at once.
    const float before = walkSteps_;
    const float after = before + advance;
    // Counts the half-step marks (0.5, 1.5, 2.5 …) passed in this frame. From 0.4 to 0.6 gives
    // floor(0.1) - floor(-0.1) = 0 - (-1) = 1 footstep; from 0.6 to 1.4 gives none.
    const double crossed = std::floor(double(after) - 0.5) - std::floor(double(before) - 0.5);
    // Wrapped to one cycle before any listener runs, so WalkPhase is current inside the callback
    // and an early return below leaves a complete position behind.
    walkSteps_ = std::fmod(after, 2.0f);
    // The cap is applied while the count is still a double, since casting a huge value to int
    // would be undefined.
    const int steps =
        crossed > kMaxFootstepsPerAdvance ? kMaxFootstepsPerAdvance : static_cast<int>(crossed);
    for (int i = 0; i < steps; ++i) {
        onFootstep.Invoke();
        if (!IsActiveAndEnabled()) return;  // a listener switched the figure off
    }
}

void Animator::Update() {
    AdvanceWalk(GetWorld().time.deltaTime);
}

void Animator::Inspect(Inspector& v) {
    v.Field("speed", speed);
    v.Field("strideFrequency", strideFrequency);
    v.Field("state", state);
    v.Field("walkPhase", WalkPhase());
    std::string key;
    for (const Parameter& p : parameters_) {
        key = "param." + (p.name.empty() ? std::to_string(p.id) : p.name);
        if (p.kind == Kind::Float)
            v.Field(key, p.value);
        else
            v.Field(key, p.value != 0);
    }
}

}  // namespace sf
