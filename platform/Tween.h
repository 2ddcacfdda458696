// Tweens: values animated over time. Positions, single axes, scales, rotations, colours,
// alphas and any float field of a component; punch and jump tweens; sequences; delayed calls.
//
//   Tweens().Scale(go, 1.0f, 0.2f).SetEase(Ease::OutBack).SetDelay(0.1f).SetId("flick")
//       .OnComplete([this] { ... });
//   TweenSequence seq = Tweens().Sequence();
//   seq.Append(Tweens().Scale(go, 1.05f, 0.2f)).Append(Tweens().Scale(go, 1.0f, 0.2f));
//   seq.PrependInterval(0.75f);
//   seq.SetLoops(-1, LoopType::Restart).SetId(go->name);
//   Tweens().DelayedCall(0.5f, [this] { ... }).SetLink(this);
//
// Rules:
// - A new tween is first advanced by the manager's next update (World::Tick runs it once a
//   frame after routines, before LateUpdate); its start value is read when its delay is over.
// - Tweens run on game time (scaled) unless SetRealTime(); delayed calls run on real time
//   unless SetRealTime(false).
// - The default easing is Ease::OutQuad (kDefaultEase). Punch and jump tweens default to
//   Ease::Linear: their curve is their shape.
// - A tween whose target or linked object is destroyed dies silently, without its completion
//   callback; a switched-off target keeps animating.
// - Killing does not call the completion callback unless asked.
// - Ids are interned: a text id allocates once, the first time it is seen.
// - Tweens live in recycled slots; after warm-up, making and finishing tweens allocates
//   nothing. A Tween is a generational handle (slot + generation): one kept after its tween
//   ended is stale and its calls do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Function.h"
#include "platform/Math.h"
#include "platform/SlotMap.h"

namespace sf {

class World;
class Object;
class GameObject;
class TweenManager;
struct TweenNode;
enum class TweenProp : uint8_t;

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,   // pulls back below the start first
    OutBack,  // overshoots the end, then settles
    InOutElastic,
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;

enum class LoopType : uint8_t {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop plays backwards
};

enum class RotateMode : uint8_t {
    Shortest,  // the shortest way to the target orientation
    FullTurn,  // interpolates the Euler angles, so (0, 360, 0) from rest is a whole spin
};

// The eased fraction of the way at linear progress t (clamped to 0 … 1).
float EaseValue(Ease ease, float t);

using TweenHandle = SlotId<TweenManager>;

// A handle to one tween, sequence or delayed call, with chainable settings. Settings are
// meant for right after creation; timing settings of a tween take effect in a sequence
// only if made before it is added.
class Tween {
public:
    Tween() = default;

    // True while the tween exists: waiting for its delay, running, or a child of a running
    // sequence; false once it completed or was killed.
    bool IsActive() const;
    TweenHandle GetHandle() const { return handle_; }

    Tween& SetEase(Ease ease);       // ignored by sequences and delayed calls
    Tween& SetDelay(float seconds);  // waited once, before the first loop
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops endlessly
    Tween& SetRelative(bool relative = true);  // the end value is an amount added to the start
    Tween& SetId(std::string_view id);         // empty clears it
    Tween& SetRealTime(bool realTime = true);  // ignore the time scale
    Tween& SetLink(Object* owner);             // also dies with `owner`; Kill(owner) finds it
    Tween& OnComplete(Action callback);        // once, when the last loop ends
    // Stops it; with `complete` it first jumps to its end value and calls its completion.
    void Kill(bool complete = false) const;

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, TweenHandle handle) : manager_(manager), handle_(handle) {}
    TweenNode* Node() const;

    TweenManager* manager_ = nullptr;
    TweenHandle handle_;
};

// A timeline of tweens, intervals and callbacks that plays as one tween. Children are added
// before it first plays; a child no longer plays on its own. Each child reads its start
// value the first time the playhead reaches it; a restarting loop replays the children from
// those values. Callbacks fire when the playhead passes them going forwards.
class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    TweenSequence& Append(Tween tween);  // after everything so far
    TweenSequence& Join(Tween tween);    // at the start of the last appended item
    TweenSequence& Insert(float atSeconds, Tween tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& PrependInterval(float seconds);  // shifts everything later
    TweenSequence& AppendCallback(Action callback);
    TweenSequence& InsertCallback(float atSeconds, Action callback);

private:
    friend class TweenManager;
    TweenSequence(TweenManager* manager, TweenHandle handle) : Tween(manager, handle) {}
};

class TweenManager {
public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Transform tweens of a scene object; a null target logs and gives a null handle.
    Tween Move(GameObject* target, const Vector3& to, float duration);  // world position
    Tween MoveY(GameObject* target, float y, float duration);           // world height only
    Tween LocalMove(GameObject* target, const Vector3& to, float duration);
    Tween LocalMoveY(GameObject* target, float y, float duration);       // local height only
    Tween Scale(GameObject* target, float to, float duration);           // uniform local scale
    Tween Scale(GameObject* target, const Vector3& to, float duration);  // local scale
    // World rotation to Euler angles in degrees.
    Tween Rotate(GameObject* target, const Vector3& eulerDegrees, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(GameObject* target, const Vector3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Shortest);
    // Shakes the local scale by `amount` and back to where it was; vibrato is swings per
    // second (10 over 0.5 s gives 5), elasticity 0 … 1 how far each swing goes back past rest.
    Tween PunchScale(GameObject* target, const Vector3& amount, float duration, int vibrato = 10,
                     float elasticity = 1);
    Tween PunchPosition(GameObject* target, const Vector3& amount, float duration, int vibrato = 10,
                        float elasticity = 1);  // local position
    // Moves to a world position in `jumps` hops of `height` above the straight path.
    Tween Jump(GameObject* target, const Vector3& to, float height, int jumps, float duration);

    // Field tweens: `owner` is the component holding the field, so the tween dies with it.
    Tween ColorTo(Object* owner, Color* field, const Color& to, float duration);
    Tween Fade(Object* owner, Color* field, float alpha, float duration);  // .a only
    Tween Float(Object* owner, float* field, float to, float duration);
    Tween Fill(Object* owner, float* fill, float to, float duration) {  // a fill amount
        return Float(owner, fill, to, duration);
    }

    // An empty sequence to fill.
    TweenSequence Sequence();
    // Calls back after `seconds` of real time (SetRealTime(false) for game time).
    Tween DelayedCall(float seconds, Action callback);

    // Stopping; each returns how many tweens it stopped. Sequence children are stopped with
    // their sequence only.
    int Kill(std::string_view id, bool complete = false);
    // Tweens of `target`, linked to it, or sequences animating it.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    // Is a tween with this id (or on this target) waiting or running.
    bool IsTweening(std::string_view id) const;
    bool IsTweening(const Object* target) const;

    size_t ActiveCount() const;  // tweens, sequences and delayed calls that play on their own
    size_t PoolCapacity() const { return chunks_.size() * kChunkSize; }  // slots made so far

    // Advances every tween; called by World::Tick once a frame.
    void Update(float gameDelta, float realDelta);

private:
    friend class Tween;
    friend class TweenSequence;

    enum class Status : uint8_t { Ok, TargetGone, Stopped };
    enum class Place : uint8_t { Append, Join, Insert };

    // Interned ids: a small open-addressing table from text to a number (0 means none).
    // Ids are names of objects and effects, first seen while the game runs: their text goes
    // into one buffer with room made up front, so a new id allocates nothing.
    class IdTable {
    public:
        IdTable();
        uint32_t Find(std::string_view id) const;
        uint32_t Intern(std::string_view id);

    private:
        struct Name {
            uint32_t offset, size;  // in text_
        };
        std::string_view NameAt(uint32_t index) const {
            return {text_.data() + names_[index].offset, names_[index].size};
        }
        std::vector<char> text_;
        std::vector<Name> names_;
        std::vector<uint64_t> hashes_;
        std::vector<uint32_t> buckets_;  // name index + 1; 0 empty
    };

    static constexpr size_t kChunkSize = 128;

    TweenNode* Resolve(TweenHandle h) const;
    TweenNode& At(uint32_t index) const;
    bool InUse(uint32_t index) const { return slots_.IsLive(index - 1); }
    Tween Make(TweenNode*& out);
    // The one builder of value tweens: checks the target (and field), makes the node and
    // sets what it animates; `out` is null when the call was refused.
    Tween MakeValue(TweenProp prop, Object* target, void* field, const glm::vec4& amount,
                    float duration, TweenNode*& out);
    Tween MakeValue(TweenProp prop, Object* target, void* field, const glm::vec4& amount,
                    float duration);
    Tween MakePunch(TweenProp prop, GameObject* target, const Vector3& amount, float duration,
                    int vibrato, float elasticity);
    void Add(TweenHandle sequence, Place place, float at, Tween child);
    void AddCallback(TweenHandle sequence, float at, Action callback, bool atEnd);
    void Interval(TweenHandle sequence, float seconds, bool prepend);
    void SetIdOf(TweenNode& n, std::string_view id);
    void LinkChild(TweenNode& seq, uint32_t child);

    Status Render(TweenNode& n, double time);
    Status RenderSequence(TweenNode& s, double time);
    Status Step(TweenNode& s, double to);
    Status MovePlayhead(TweenNode& s, double from, double to, bool inclusive, bool callbacks);
    Status Rewind(TweenNode& s);
    bool Alive(const TweenNode& n) const;
    bool IsLive(const TweenNode& n) const;
    bool Involves(const TweenNode& n, const Object* target) const;
    bool Stopped() const;
    void KillNode(TweenNode& n, bool complete);
    void Release(uint32_t index);
    void Compact();

    std::vector<std::unique_ptr<TweenNode[]>> chunks_;  // fixed blocks: slots never move
    SlotMap<TweenManager> slots_;                       // which slots are in use
    std::vector<uint32_t> active_;                      // top-level nodes in creation order
    IdTable ids_;
    TweenNode* updating_ = nullptr;  // the top-level node being advanced or completed
    bool inUpdate_ = false;
};

}  // namespace sf
