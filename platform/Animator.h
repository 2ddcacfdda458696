// Animator: the animation controller of a walking figure. Holds named float and bool
// parameters and triggers that the game sets, a playback speed, and the walk cycle the
// renderer draws: the cycle advances with the float parameter "speed" (world units per
// second) and calls onFootstep at each step, so footstep sounds follow the distance walked.
//
// Parameters need no declaration: the first Set creates one. Names are looked up through
// StringToHash, so a caller may keep the id (as the game's ANIMATOR_PARAM_WALK_SPEED does)
// and skip the hashing; nothing allocates after a parameter exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/GameObject.h"

namespace sf {

class Animator : public Component {
public:
    Animator() { parameters_.reserve(8); }  // first set while playing: room made with the object
    float speed = 1;  // playback speed, >= 0: scales the walk cycle; 0 holds it
    // Footsteps per world unit walked at playback speed 1 (two steps make one cycle).
    float strideFrequency = 1;
    std::string state = "Idle";  // the state the game last asked for (Play)

    // Called at each footstep of the walk cycle (twice a cycle).
    Event<> onFootstep;

    // A parameter's id: a fixed hash of its name, the same in every run and build.
    static int StringToHash(std::string_view name);

    // Parameters. Reading one that was never set gives 0 or false; using a name with the
    // wrong kind (SetBool on a float) logs and does nothing.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    bool HasParameter(std::string_view name) const;

    // Triggers stay set until consumed (by the renderer or a state change) or reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool GetTrigger(std::string_view name) const;
    // True, and clears it, when the trigger was set.
    bool ConsumeTrigger(std::string_view name);
    bool ConsumeTrigger(int id);

    // Sets `state` (the renderer picks the pose by it).
    void Play(std::string_view stateName);

    // Position in the walk cycle, 0 … 1; footsteps fall at 0.25 and 0.75.
    float WalkPhase() const { return walkSteps_ * 0.5f; }
    // Advances the walk cycle by dt game seconds; Update calls it with the frame's delta.
    void AdvanceWalk(float dt);

    void Update() override;
    void Inspect(Inspector& v) override;

private:
    enum class Kind : uint8_t { Float, Bool, Trigger };
    struct Parameter {
        int id;
        Kind kind;
        float value;  // bools and triggers: 0 or 1
        std::string name;
    };
    Parameter* Find(int id);
    const Parameter* Find(int id) const;
    Parameter* FindOrAdd(int id, std::string_view name, Kind kind);
    void Set(int id, std::string_view name, Kind kind, float value);
    float Get(int id, Kind kind) const;

    std::vector<Parameter> parameters_;  // a handful; searched in order
    float walkSteps_ = 0;                // steps into the cycle, 0 … 2
};

}  // namespace sf
