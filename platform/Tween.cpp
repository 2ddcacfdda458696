// Tweens: slots in fixed blocks, a list of top-level nodes in creation order, sequences as
// intrusive child lists sorted by start time. Nothing is released while a frame's update or
// a callback may still look at it: killing only marks, the end of Update recycles.
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Log.h"

namespace sf {

// What a value tween animates.
enum class TweenProp : uint8_t {
    // kProps is indexed by these values, so an entry added or moved here needs the same change
    // there.
    Position,
    PositionY,
    LocalPosition,
    LocalPositionY,
    LocalScale,
    Rotation,
    LocalRotation,
    PunchScale,
    PunchPosition,
    Jump,
    Tint,
    Alpha,
    Number,
};

// One slot of the pool, shared by value tweens, sequences and callbacks; kind tells which fields
// count. Make resets the slot, Update or KillNode marks it killed, and Compact gives it back. A
// killed node can therefore still be in active_, and code that walks that list has to test for it.
struct TweenNode {
    enum class Kind : uint8_t { Value, Sequence, Call };
    using Prop = TweenProp;

    bool killed = false;
    bool completing = false;  // being jumped to its end by a kill
    bool started = false;     // delay over, start value read
    bool updated = false;     // has played on its own: too late to join a sequence
    bool childDone = false;   // in a sequence: its completion ran in this pass
    bool fresh = false;       // sequence: playhead at a pass start, callbacks there still due
    bool relative = false;
    bool realTime = false;
    Kind kind = Kind::Value;
    Prop prop = Prop::Position;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    // Key from the id table, so that matching an id is an integer comparison; 0 means no id.
    uint32_t id = 0;
    int loops = 1;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // top level: own clock, delay included
    Handle<Object> target;
    Handle<Object> link;
    // Points into the object held by target. Render tests Alive before the pointer is read or
    // written.
    void* field = nullptr;
    glm::vec4 amount{0.0f};  // the end value as asked, or the amount when relative
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    Quaternion fromQ{1.0f, 0.0f, 0.0f, 0.0f};
    Quaternion toQ{1.0f, 0.0f, 0.0f, 0.0f};
    float shape = 0;  // punch elasticity, jump height
    int count = 0;    // punch half-swings, jumps
    // Sequence tree; node indexes are slot + 1, 0 is none.
    uint32_t parent = 0, firstChild = 0, lastChild = 0, next = 0, prev = 0;
    double at = 0;       // start inside the parent sequence
    double content = 0;  // sequence: length of one pass
    // Where the latest Append began, which is where a Join begins too. Callbacks and appended
    // intervals leave it alone.
    double lastAppendAt = 0;
    int64_t playLoop = 0;
    double playPos = 0;  // sequence: playhead inside the pass, 0 … content
    Action onComplete;   // a sequence callback child keeps its callback here too
};

namespace {

// Times within this of a boundary count as having reached it: frame times summed as floats
// otherwise end a 0.2 s tween one frame late by a rounding error.
constexpr double kEps = 1e-5;
constexpr float kPi = 3.14159265f;

using NodeKind = TweenNode::Kind;
using Prop = TweenProp;

struct PropInfo {
    const char* op;  // the making operation, named in the line about a bad call
    bool field;      // a field of a component rather than the target's transform
};
// By TweenProp.
constexpr PropInfo kProps[] = {
    {"Move", false},          {"MoveY", false},  {"LocalMove", false},   {"LocalMoveY", false},
    {"Scale", false},         {"Rotate", false}, {"LocalRotate", false}, {"PunchScale", false},
    {"PunchPosition", false}, {"Jump", false},   {"ColorTo", true},      {"Fade", true},
    {"Float", true},
};
// Catches a missing row but not a swapped one: the rows have to follow the order of TweenProp.
static_assert(std::size(kProps) == static_cast<size_t>(TweenProp::Number) + 1);

struct Progress {
    int64_t loop = 0;
    double frac = 0;  // of the way through this loop, before any yoyo mirroring
    bool done = false;
};

// Where time t (delay already taken off) falls among `loops` loops of `length` seconds. A
// time on a loop boundary belongs to the loop that ends there, so each loop shows its end.
Progress Locate(double t, double length, int loops) {
    // There is nothing to divide by: a tween of no length is at its end at once, in its last loop,
    // or in loop 0 when endless.
    if (length <= kEps) return {loops > 0 ? loops - 1 : 0, 1.0, true};
    if (loops > 0 && t >= length * loops - kEps) return {loops - 1, 1.0, true};
    // With length 0.5 and 3 loops, t = 0.5 gives ceil(0.99998) - 1 = loop 0 with frac 1, and t =
    // 0.75 gives ceil(1.49998) - 1 = loop 1 with frac 0.5. At t = 0 the result is -1, hence the
    // correction below.
    int64_t loop = static_cast<int64_t>(std::ceil((t - kEps) / length)) - 1;
    if (loop < 0) loop = 0;
    const double frac = std::clamp((t - static_cast<double>(loop) * length) / length, 0.0, 1.0);
    return {loop, frac, false};
}

double Span(const TweenNode& n) {
    const double loops = n.loops > 0 ? n.loops : 1;
    switch (n.kind) {
        case NodeKind::Value:
            return n.delay + n.duration * loops;
        case NodeKind::Sequence:
            return n.delay + n.content * loops;
        case NodeKind::Call:
            return n.delay;
    }
    return 0;
}

double Length(const TweenNode& n) {
    return n.kind == NodeKind::Sequence ? n.content : n.duration;
}

bool Forward(const TweenNode& n, int64_t loop) {
    return n.loopType == LoopType::Restart || loop % 2 == 0;
}

float CheckedSeconds(const char* what, float seconds) {
    // Written as a negated comparison because NaN fails >= and would slip through a plain test for
    // less than 0.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        LogLine("tween", std::string(what) + " must be a number of seconds >= 0; using 0");
        return 0.0f;
    }
    return seconds;
}

// Angles within a thousandth of a degree below 360 count as 0, so that a full turn from rest
// never comes out as a turn of almost nothing.
Vector3 StartEuler(const Quaternion& q) {
    Vector3 e = ToEulerDegrees(q);
    for (int i = 0; i < 3; ++i)
        if (e[i] > 360.0f - 1e-3f) e[i] = 0.0f;
    return e;
}

// A swing of `amount` that weakens by one step per half-swing; odd half-swings go back past
// rest by `elasticity`. Zero at both ends.
Vector3 PunchOffset(const Vector3& amount, float t, int halfSwings, float elasticity) {
    // With 4 half-swings and elasticity 0.5, t = 0.125 gives x = 0.5 and the full amount. At t =
    // 0.375, x is 1.5: the sine is -1, the weight 3/4, and the offset -0.375 of the amount.
    const float x = t * static_cast<float>(halfSwings);
    // At t = 1, x equals halfSwings, one past the last half-swing.
    const int k = std::min(static_cast<int>(x), halfSwings - 1);
    float s =
        std::sin(kPi * x) * static_cast<float>(halfSwings - k) / static_cast<float>(halfSwings);
    if (k % 2 == 1) s *= elasticity;
    return amount * s;
}

// The cast holds because tweens of transform properties come from makers that take a GameObject
// pointer. The result of Get is not tested here, so Alive must have passed first.
GameObject& TargetOf(const TweenNode& n) {
    return *static_cast<GameObject*>(n.target.Get());
}

glm::vec4 FromColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Reads the start value once, when the delay is over, and fixes the end value from it. Reading
// this late lets a tween in a sequence start from where earlier ones left the object. With
// relative set, start 3 and amount 2 end at 5; without it the end is 2.
void Capture(TweenNode& n) {
    const glm::vec4 a = n.amount;
    auto end = [&](const glm::vec4& start) { return n.relative ? start + a : a; };
    switch (n.prop) {
        case Prop::Position:
        case Prop::Jump:
            n.from = glm::vec4(TargetOf(n).transform.Position(), 0.0f);
            break;
        case Prop::PositionY:
            // The one number fills the four components, and Apply takes it back from x.
            n.from = glm::vec4(TargetOf(n).transform.Position().y);
            break;
        case Prop::LocalPosition:
        case Prop::PunchPosition:
            n.from = glm::vec4(TargetOf(n).transform.LocalPosition(), 0.0f);
            break;
        case Prop::LocalPositionY:
            n.from = glm::vec4(TargetOf(n).transform.LocalPosition().y);
            break;
        case Prop::LocalScale:
        case Prop::PunchScale:
            n.from = glm::vec4(TargetOf(n).transform.LocalScale(), 0.0f);
            break;
        case Prop::Rotation:
        case Prop::LocalRotation: {
            const Transform& t = TargetOf(n).transform;
            n.fromQ = n.prop == Prop::Rotation ? t.Rotation() : t.LocalRotation();
            n.from = glm::vec4(StartEuler(n.fromQ), 0.0f);
            // The end is worked out in Euler angles, axis by axis when relative, because a
            // rotation held as a quaternion does not tell a turn of 360 degrees from none.
            n.to = end(n.from);
            n.toQ = EulerDegrees(Vector3(n.to));
            return;
        }
        case Prop::Tint:
            n.from = FromColor(*static_cast<Color*>(n.field));
            break;
        case Prop::Alpha:
            n.from = glm::vec4(static_cast<Color*>(n.field)->a);
            break;
        case Prop::Number:
            n.from = glm::vec4(*static_cast<float*>(n.field));
            break;
    }
    n.to = end(n.from);
}

// Sets the target to linear progress f (0 … 1) of the way, eased.
void Apply(TweenNode& n, float f) {
    // Both ends skip the easing and the blend, so the target lands on the exact values and not on
    // a rounded neighbour.
    const bool atEnd = f >= 1.0f;
    const bool atStart = f <= 0.0f;
    const float e = atEnd ? 1.0f : (atStart ? 0.0f : EaseValue(n.ease, f));
    const glm::vec4 v = atEnd ? n.to : (atStart ? n.from : n.from + (n.to - n.from) * e);
    switch (n.prop) {
        case Prop::Position:
            TargetOf(n).transform.SetPosition(Vector3(v));
            break;
        case Prop::PositionY: {
            Transform& t = TargetOf(n).transform;
            // The position is read again on each call, so x and z stay free for another tween or
            // other code.
            Vector3 p = t.Position();
            p.y = v.x;
            t.SetPosition(p);
            break;
        }
        case Prop::LocalPosition:
            TargetOf(n).transform.SetLocalPosition(Vector3(v));
            break;
        case Prop::LocalPositionY: {
            Transform& t = TargetOf(n).transform;
            Vector3 p = t.LocalPosition();
            p.y = v.x;
            t.SetLocalPosition(p);
            break;
        }
        case Prop::LocalScale:
            TargetOf(n).transform.SetLocalScale(Vector3(v));
            break;
        case Prop::Rotation:
        case Prop::LocalRotation: {
            Quaternion q = atEnd ? n.toQ : n.fromQ;
            // FullTurn blends the angles themselves, so 0 to 360 goes all the way round. slerp
            // takes the short way and would hardly move between those two.
            if (!atEnd && !atStart)
                q = n.rotateMode == RotateMode::FullTurn
                        ? EulerDegrees(Vector3(v))
                        : glm::normalize(glm::slerp(n.fromQ, n.toQ, e));
            Transform& t = TargetOf(n).transform;
            if (n.prop == Prop::Rotation)
                t.SetRotation(q);
            else
                t.SetLocalRotation(q);
            break;
        }
        case Prop::PunchScale:
        case Prop::PunchPosition: {
            Vector3 p(n.from);
            // A punch comes back to its start, so both ends use from alone and the captured end
            // value plays no part.
            if (!atEnd && !atStart) p += PunchOffset(Vector3(n.amount), e, n.count, n.shape);
            Transform& t = TargetOf(n).transform;
            if (n.prop == Prop::PunchScale)
                t.SetLocalScale(p);
            else
                t.SetLocalPosition(p);
            break;
        }
        case Prop::Jump: {
            Vector3 p(v);
            if (!atEnd && !atStart) {  // hops follow linear time: each one equally long
                // With count 2, f = 0.25 gives hop 0.5 and h 0.5, the top of the first hop: 4h(1 -
                // h) is 1 there and the full height is added.
                const float hop = f * static_cast<float>(n.count);
                const float h = hop - std::floor(hop);
                p.y += n.shape * 4.0f * h * (1.0f - h);
            }
            TargetOf(n).transform.SetPosition(p);
            break;
        }
        case Prop::Tint:
            *static_cast<Color*>(n.field) = Color{v.r, v.g, v.b, v.a};
            break;
        case Prop::Alpha:
            static_cast<Color*>(n.field)->a = v.x;
            break;
        case Prop::Number:
            *static_cast<float*>(n.field) = v.x;
            break;
    }
}

uint64_t HashText(std::string_view s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char c : s) {
        // Goes through unsigned char so that bytes above 127 hash alike whether plain char is
        // signed or not.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = Clamp01(t);
    constexpr float c1 = 1.70158f;  // the customary back overshoot: about 10 %
    constexpr float c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            // At t = 0, u is -1 and the sum is 1 - c3 + c1 = 0; at t = 1 it is 1, after passing
            // above 1 on the way.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutElastic: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            constexpr float c5 = 2.0f * kPi / 4.5f;  // period of the wobble
            const float s = std::sin((20.0f * t - 11.125f) * c5);
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
        }
    }
    return t;
}

// ---------------------------------------------------------------- handles

TweenNode* Tween::Node() const {
    // Null for an empty Tween and once the slot has been given back. The setters below test for
    // this, so chaining them on a refused or recycled tween does nothing.
    return manager_ ? manager_->Resolve(handle_) : nullptr;
}

bool Tween::IsActive() const {
    const TweenNode* n = Node();
    return n && manager_->IsLive(*n);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenNode* n = Node()) n->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Add measures a child's span once, as it joins, so delay and loops have to be set before that
    // to count in the sequence's length.
    if (TweenNode* n = Node()) n->delay = CheckedSeconds("a delay", seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenNode* n = Node()) {
        if (loops == 0 || loops < -1) {
            LogLine("tween", "loops must be -1 (endless) or at least 1; using 1");
            loops = 1;
        }
        n->loops = loops;
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenNode* n = Node()) n->relative = relative;
    return *this;
}

Tween& Tween::SetId(std::string_view id) {
    if (TweenNode* n = Node()) manager_->SetIdOf(*n, id);
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenNode* n = Node()) n->realTime = realTime;
    return *this;
}

Tween& Tween::SetLink(Object* owner) {
    if (TweenNode* n = Node()) n->link = Handle<Object>(owner);
    return *this;
}

Tween& Tween::OnComplete(Action callback) {
    if (TweenNode* n = Node()) n->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenNode* n = Node();
    if (!n) return;
    // A child's span is part of the sequence's length and its slot is released with the sequence,
    // so it cannot be taken out alone.
    if (n->parent) {
        LogLine("tween", "a tween inside a sequence stops only with its sequence");
        return;
    }
    manager_->KillNode(*n, complete);
}

TweenSequence& TweenSequence::Append(Tween tween) {
    if (manager_) manager_->Add(handle_, TweenManager::Place::Append, 0, tween);
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    if (manager_) manager_->Add(handle_, TweenManager::Place::Join, 0, tween);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween tween) {
    if (manager_)
        manager_->Add(handle_, TweenManager::Place::Insert,
                      CheckedSeconds("an insert time", atSeconds), tween);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (manager_) manager_->Interval(handle_, CheckedSeconds("an interval", seconds), false);
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (manager_) manager_->Interval(handle_, CheckedSeconds("an interval", seconds), true);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(Action callback) {
    if (manager_) manager_->AddCallback(handle_, 0, std::move(callback), true);
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, Action callback) {
    if (manager_)
        manager_->AddCallback(handle_, CheckedSeconds("an insert time", atSeconds),
                              std::move(callback), false);
    return *this;
}

// ---------------------------------------------------------------- ids

TweenManager::IdTable::IdTable() {
    // Room for 512 names of 24 characters on average, with twice as many buckets. The bucket count
    // has to stay a power of two, because probing wraps with size - 1 as a mask.
    constexpr size_t kNames = 512;
    text_.reserve(kNames * 24);
    names_.reserve(kNames);
    hashes_.reserve(kNames);
    buckets_.assign(kNames * 2, 0);
}

// Linear probing: a bucket holds a name's position plus 1, and a 0 ends the search. That 0 is sure
// to turn up because Intern keeps at least half the buckets empty. An unknown or empty id gives 0
// and is not added.
uint32_t TweenManager::IdTable::Find(std::string_view id) const {
    if (buckets_.empty() || id.empty()) return 0;
    const uint64_t h = HashText(id);
    const size_t mask = buckets_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const uint32_t b = buckets_[i];
        if (b == 0) return 0;
        if (hashes_[b - 1] == h && NameAt(b - 1) == id) return b;
    }
}

uint32_t TweenManager::IdTable::Intern(std::string_view id) {
    if (const uint32_t found = Find(id)) return found;
    // With 1024 buckets, the 513th name makes 1026 > 1024 and the table grows to 2048.
    if ((names_.size() + 1) * 2 > buckets_.size()) {  // keep the table at most half full
        std::vector<uint32_t> grown(std::max<size_t>(64, buckets_.size() * 2), 0);
        const size_t mask = grown.size() - 1;
        // A name's bucket depends on the mask, so names are placed again from their stored hashes.
        // The keys do not change, so nodes that carry them stay right.
        for (uint32_t k = 1; k <= names_.size(); ++k) {
            size_t i = hashes_[k - 1] & mask;
            while (grown[i]) i = (i + 1) & mask;
            grown[i] = k;
        }
        buckets_ = std::move(grown);
    }
    const uint64_t h = HashText(id);
    // Keeps an offset and not a pointer, because text_ may move as it grows. The offset is the
    // size before the text is added.
    names_.push_back({static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(id.size())});
    text_.insert(text_.end(), id.begin(), id.end());
    hashes_.push_back(h);
    const auto key = static_cast<uint32_t>(names_.size());
    const size_t mask = buckets_.size() - 1;
    size_t i = h & mask;
    while (buckets_[i]) i = (i + 1) & mask;
    buckets_[i] = key;
    return key;
}

void TweenManager::SetIdOf(TweenNode& n, std::string_view id) {
    n.id = id.empty() ? 0 : ids_.Intern(id);
}

// ---------------------------------------------------------------- slots

TweenManager::TweenManager(World& /*world*/) {
    // Two blocks up front: a busy shop runs about a hundred tweens at its peak.
    for (int i = 0; i < 2; ++i) chunks_.push_back(std::make_unique<TweenNode[]>(kChunkSize));
    slots_.Reserve(PoolCapacity());
    active_.reserve(PoolCapacity());
}

TweenManager::~TweenManager() = default;

// Index 0 means no node and must not get here, as index - 1 would wrap round. A reference stays
// good while other tweens are made, because blocks are added but existing ones do not move.
TweenNode& TweenManager::At(uint32_t index) const {
    return chunks_[(index - 1) / kChunkSize][(index - 1) % kChunkSize];
}

TweenNode* TweenManager::Resolve(TweenHandle h) const {
    return slots_.IsValid(h) ? &At(h.index) : nullptr;
}

bool TweenManager::IsLive(const TweenNode& n) const {
    // Killing a sequence does not mark its children, so the whole chain of parents has to be
    // asked.
    for (const TweenNode* p = &n;; p = &At(p->parent)) {
        if (p->killed) return false;
        if (!p->parent) return true;
    }
}

Tween TweenManager::Make(TweenNode*& out) {
    const TweenHandle handle = slots_.Acquire();
    if (handle.index > PoolCapacity()) {  // every slot made so far is in use: one block more
        chunks_.push_back(std::make_unique<TweenNode[]>(kChunkSize));
        slots_.Reserve(PoolCapacity());
        active_.reserve(PoolCapacity());
    }
    TweenNode& n = At(handle.index);
    // A recycled slot still holds values of its last tween; the reset clears them before the
    // handle is given out.
    n = TweenNode{};
    active_.push_back(handle.index);
    out = &n;
    return Tween(this, handle);
}

// Gives back a node together with its subtree. Joined children are dropped from active_ without
// being released, so this recursion is what frees their slots.
void TweenManager::Release(uint32_t index) {
    TweenNode& n = At(index);
    for (uint32_t c = n.firstChild; c;) {
        // Read before the child's slot is given up, since it may be reused after that.
        const uint32_t next = At(c).next;
        Release(c);
        c = next;
    }
    n.onComplete.Reset();
    slots_.Release(slots_.IdOf(index - 1));
}

// Drops finished and killed nodes, and nodes that joined a sequence, keeping the order.
void TweenManager::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        const uint32_t index = active_[r];
        TweenNode& n = At(index);
        // A joined child leaves the list but keeps its slot, which its sequence will release. The
        // InUse test also drops a child whose sequence was released earlier in this same loop.
        if (!InUse(index) || n.parent) continue;
        if (n.killed) {
            Release(index);
            continue;
        }
        active_[w++] = index;
    }
    active_.resize(w);
}

// ---------------------------------------------------------------- making tweens

Tween TweenManager::MakeValue(TweenProp prop, Object* target, void* field, const glm::vec4& amount,
                              float duration, TweenNode*& out) {
    out = nullptr;
    const PropInfo& info = kProps[static_cast<size_t>(prop)];
    if (!target || !target->Registry() || (info.field && !field)) {
        LogLine("tween", std::string(info.op) +
                             (info.field ? " needs a field and the object in the world that owns it"
                                         : " needs a target object in the world"));
        return {};
    }
    const float d = CheckedSeconds("a duration", duration);
    Tween t = Make(out);
    out->target = Handle<Object>(target);
    out->field = field;
    out->duration = d;
    out->prop = prop;
    out->amount = amount;
    return t;
}

Tween TweenManager::MakeValue(TweenProp prop, Object* target, void* field, const glm::vec4& amount,
                              float duration) {
    TweenNode* n;
    return MakeValue(prop, target, field, amount, duration, n);
}

Tween TweenManager::Move(GameObject* target, const Vector3& to, float duration) {
    return MakeValue(Prop::Position, target, nullptr, glm::vec4(to, 0.0f), duration);
}

Tween TweenManager::MoveY(GameObject* target, float y, float duration) {
    return MakeValue(Prop::PositionY, target, nullptr, glm::vec4(y), duration);
}

Tween TweenManager::LocalMove(GameObject* target, const Vector3& to, float duration) {
    return MakeValue(Prop::LocalPosition, target, nullptr, glm::vec4(to, 0.0f), duration);
}

Tween TweenManager::LocalMoveY(GameObject* target, float y, float duration) {
    return MakeValue(Prop::LocalPositionY, target, nullptr, glm::vec4(y), duration);
}

Tween TweenManager::Scale(GameObject* target, float to, float duration) {
    return Scale(target, Vector3(to), duration);
}

Tween TweenManager::Scale(GameObject* target, const Vector3& to, float duration) {
    return MakeValue(Prop::LocalScale, target, nullptr, glm::vec4(to, 0.0f), duration);
}

Tween TweenManager::Rotate(GameObject* target, const Vector3& eulerDegrees, float duration,
                           RotateMode mode) {
    TweenNode* n;
    Tween t =
        MakeValue(Prop::Rotation, target, nullptr, glm::vec4(eulerDegrees, 0.0f), duration, n);
    if (n) n->rotateMode = mode;
    return t;
}

Tween TweenManager::LocalRotate(GameObject* target, const Vector3& eulerDegrees, float duration,
                                RotateMode mode) {
    TweenNode* n;
    Tween t =
        MakeValue(Prop::LocalRotation, target, nullptr, glm::vec4(eulerDegrees, 0.0f), duration, n);
    if (n) n->rotateMode = mode;
    return t;
}

Tween TweenManager::MakePunch(TweenProp prop, GameObject* target, const Vector3& amount,
                              float duration, int vibrato, float elasticity) {
    TweenNode* n;
    Tween t = MakeValue(prop, target, nullptr, glm::vec4(amount, 0.0f), duration, n);
    if (n) {
        // The swing has its own fading, so it starts out without easing; a later SetEase would
        // still bend its timing.
        n->ease = Ease::Linear;
        n->shape = Clamp01(elasticity);
        // vibrato counts half-swings per second: 10 over 0.5 s gives 5. The minimum of 2 leaves
        // even a very short punch one swing out and one back.
        n->count = std::max(2, static_cast<int>(std::lround(vibrato * n->duration)));
    }
    return t;
}

Tween TweenManager::PunchScale(GameObject* target, const Vector3& amount, float duration,
                               int vibrato, float elasticity) {
    return MakePunch(Prop::PunchScale, target, amount, duration, vibrato, elasticity);
}

Tween TweenManager::PunchPosition(GameObject* target, const Vector3& amount, float duration,
                                  int vibrato, float elasticity) {
    return MakePunch(Prop::PunchPosition, target, amount, duration, vibrato, elasticity);
}

Tween TweenManager::Jump(GameObject* target, const Vector3& to, float height, int jumps,
                         float duration) {
    TweenNode* n;
    Tween t = MakeValue(Prop::Jump, target, nullptr, glm::vec4(to, 0.0f), duration, n);
    if (n) {
        if (jumps < 1) LogLine("tween", "a jump needs at least one hop; using 1");
        n->ease = Ease::Linear;
        n->shape = height;
        n->count = std::max(1, jumps);
    }
    return t;
}

// owner has to be the object that contains field, because its handle is what tells when the field
// is gone.
Tween TweenManager::ColorTo(Object* owner, Color* field, const Color& to, float duration) {
    return MakeValue(Prop::Tint, owner, field, FromColor(to), duration);
}

Tween TweenManager::Fade(Object* owner, Color* field, float alpha, float duration) {
    return MakeValue(Prop::Alpha, owner, field, glm::vec4(alpha), duration);
}

Tween TweenManager::Float(Object* owner, float* field, float to, float duration) {
    return MakeValue(Prop::Number, owner, field, glm::vec4(to), duration);
}

TweenSequence TweenManager::Sequence() {
    TweenNode* n;
    const Tween t = Make(n);
    n->kind = NodeKind::Sequence;
    return TweenSequence(this, t.handle_);
}

Tween TweenManager::DelayedCall(float seconds, Action callback) {
    TweenNode* n;
    Tween t = Make(n);
    n->kind = NodeKind::Call;
    n->delay = CheckedSeconds("a delayed call's wait", seconds);
    // Counts real time unless SetRealTime(false) follows, so the game delta does not affect the
    // wait.
    n->realTime = true;
    n->onComplete = std::move(callback);
    return t;
}

// ---------------------------------------------------------------- building sequences

void TweenManager::LinkChild(TweenNode& seq, uint32_t child) {
    TweenNode& c = At(child);
    uint32_t after = seq.lastChild;  // keep children sorted by start, ties in order added
    while (after && At(after).at > c.at) after = At(after).prev;
    c.prev = after;
    c.next = after ? At(after).next : seq.firstChild;
    if (c.next)
        At(c.next).prev = child;
    else
        seq.lastChild = child;
    if (after)
        At(after).next = child;
    else
        seq.firstChild = child;
}

// A sequence accepts children only before it plays and before it is put into another.
static bool CanGrow(const TweenNode* seq) {
    if (!seq || seq->kind != NodeKind::Sequence || seq->killed) {
        LogLine("tween", "children can only be added to a sequence that still exists");
        return false;
    }
    if (seq->updated || seq->started || seq->parent) {
        LogLine("tween", "a sequence cannot change once it plays or sits in another sequence");
        return false;
    }
    return true;
}

// Gives a tween its start time in a sequence and lengthens the sequence to cover it. Appending 1 s
// to an empty sequence starts at 0 and makes content 1; joining 2 s also starts at 0 and makes
// content 2; the next Append then starts at 2.
void TweenManager::Add(TweenHandle sequence, Place place, float at, Tween child) {
    TweenNode* s = Resolve(sequence);
    if (!CanGrow(s)) return;
    TweenNode* c = child.manager_ == this ? Resolve(child.handle_) : nullptr;
    if (!c || c->killed) {
        LogLine("tween", "cannot add a null or finished tween to a sequence");
        return;
    }
    // Refusing a child that has a parent, along with CanGrow refusing a sequence that has one,
    // keeps the tree free of cycles.
    if (c == s || c->parent || c->updated) {
        LogLine("tween", "only a new tween that plays on its own can join a sequence");
        return;
    }
    if (c->loops == -1) {
        LogLine("tween", "an endless tween inside a sequence plays once");
        c->loops = 1;
    }
    const double when = place == Place::Append ? s->content
                        : place == Place::Join ? s->lastAppendAt
                                               : static_cast<double>(at);
    if (place == Place::Append) s->lastAppendAt = when;
    c->at = when;
    // From here on Update and the kill loops skip the child, and the next Compact takes it off
    // active_.
    c->parent = sequence.index;
    s->content = std::max(s->content, when + Span(*c));
    LinkChild(*s, child.handle_.index);
}

void TweenManager::AddCallback(TweenHandle sequence, float at, Action callback, bool atEnd) {
    TweenNode* s = Resolve(sequence);
    if (!CanGrow(s)) return;
    TweenNode* c;
    const Tween t = Make(c);
    c->kind = NodeKind::Call;
    c->onComplete = std::move(callback);
    // An appended callback sits at the present end. lastAppendAt is not touched, so a Join after
    // it still starts together with the last appended tween.
    c->at = atEnd ? s->content : static_cast<double>(at);
    c->parent = sequence.index;
    s->content = std::max(s->content, c->at);
    LinkChild(*s, t.handle_.index);
}

void TweenManager::Interval(TweenHandle sequence, float seconds, bool prepend) {
    TweenNode* s = Resolve(sequence);
    if (!CanGrow(s)) return;
    if (prepend) {
        // Moving the starts by the same amount keeps the list sorted.
        for (uint32_t c = s->firstChild; c; c = At(c).next) At(c).at += seconds;
        s->lastAppendAt += seconds;
    }
    s->content += seconds;
}

// ---------------------------------------------------------------- playing

bool TweenManager::Alive(const TweenNode& n) const {
    // A handle with a null id was never set and does not count. One that has an id but no longer
    // leads to an object means the object was destroyed.
    if (!n.target.Id().IsNull() && !n.target) return false;
    if (!n.link.Id().IsNull() && !n.link) return false;
    return true;
}

bool TweenManager::Stopped() const {
    // updating_ is the top-level node being rendered or completed, so a callback that kills it is
    // noticed as soon as it returns.
    return updating_ && updating_->killed;
}

// Shows node n at time `time` of its own timeline (delay included).
TweenManager::Status TweenManager::Render(TweenNode& n, double time) {
    if (n.kind == NodeKind::Sequence) return RenderSequence(n, time);
    if (n.kind == NodeKind::Call) return Status::Ok;  // fired by its sequence or by Update
    if (!Alive(n)) return Status::TargetGone;
    if (time < n.delay - kEps) {
        if (n.started) Apply(n, 0.0f);  // a sequence rewound before it
        return Status::Ok;
    }
    if (!n.started) {
        Capture(n);
        n.started = true;
    }
    const Progress p = Locate(time - n.delay, n.duration, n.loops);
    // With yoyo, loop 1 at frac 0.25 shows 0.75 of the way, and two full loops leave the target
    // back at its start.
    const double f = Forward(n, p.loop) ? p.frac : 1.0 - p.frac;
    Apply(n, static_cast<float>(f));
    return Status::Ok;
}

// Moves the playhead from where the last call left it to the given time, pass by pass, so that
// children and callbacks on the way get their turn. Time may also go back, when an outer sequence
// rewinds or plays a yoyo pass. A status other than Ok ends the walk and is handed to the caller.
TweenManager::Status TweenManager::RenderSequence(TweenNode& s, double time) {
    if (!Alive(s)) return Status::TargetGone;
    if (time < s.delay - kEps) return s.started ? Rewind(s) : Status::Ok;
    if (!s.started) {
        s.started = true;
        s.playLoop = 0;
        s.playPos = 0;
        s.fresh = true;
    }
    const double d = s.content;
    const Progress p = Locate(time - s.delay, d, s.loops);
    // For a 2 s pass with yoyo, time 3 is loop 1 at frac 0.5, so the playhead is at (1 - 0.5) * 2
    // = 1 on its way back.
    auto posIn = [&](int64_t loop, double frac) {
        return Forward(s, loop) ? frac * d : (1.0 - frac) * d;
    };
    auto passEnd = [&](int64_t loop) { return Forward(s, loop) ? d : 0.0; };
    // The wanted pass lies before the current one, so play starts over from pass 0.
    if (p.loop < s.playLoop) {
        const Status st = Rewind(s);
        if (st != Status::Ok) return st;
    }
    const double target = posIn(p.loop, p.frac);
    if (p.loop == s.playLoop) return Step(s, target);
    // The current pass is finished first, so that its remaining callbacks fire and its children
    // reach their ends.
    Status st = Step(s, passEnd(s.playLoop));
    if (st != Status::Ok) return st;
    // A frame longer than several passes plays only the last two of them in full.
    int64_t k = std::max(s.playLoop + 1, p.loop - 1);
    // Going from pass 0 to pass 5, pass 0 is finished above, passes 4 and 5 are played here, and
    // callbacks in passes 1 to 3 do not fire.
    for (; k <= p.loop; ++k) {
        const double begin = Forward(s, k) ? 0.0 : d;
        if (s.playPos != begin) {  // a restart jumps back; skipped passes jump anywhere
            st = MovePlayhead(s, s.playPos, begin, false, false);
            if (st != Status::Ok) return st;
            s.playPos = begin;
        }
        s.playLoop = k;
        // Makes callbacks at the very start of the pass due; without it one at time 0 would fire
        // in the first pass and not in later ones.
        s.fresh = true;
        st = Step(s, k == p.loop ? target : passEnd(k));
        if (st != Status::Ok) return st;
    }
    return Status::Ok;
}

// Plays with callbacks on and records the new position. fresh serves one move only: left set, a
// callback at the pass start would fire again on the next frame.
TweenManager::Status TweenManager::Step(TweenNode& s, double to) {
    const Status st = MovePlayhead(s, s.playPos, to, s.fresh, true);
    s.playPos = to;
    s.fresh = false;
    return st;
}

// Takes the children back to the start of pass 0 without firing anything, and leaves the playhead
// as RenderSequence sets it on a first start.
TweenManager::Status TweenManager::Rewind(TweenNode& s) {
    const Status st = MovePlayhead(s, s.playPos, 0.0, false, false);
    s.playLoop = 0;
    s.playPos = 0;
    s.fresh = true;
    return st;
}

// Moves the playhead of sequence s inside one pass. Forwards, children are shown in start
// order and callbacks in (from, to] fire (or [from, to] at a pass start); backwards,
// children are shown in reverse order and nothing fires.
TweenManager::Status TweenManager::MovePlayhead(TweenNode& s, double from, double to,
                                                bool inclusive, bool callbacks) {
    if (to >= from) {
        for (uint32_t ci = s.firstChild; ci; ci = At(ci).next) {
            TweenNode& c = At(ci);
            if (c.at > to + kEps) break;
            if (c.kind == NodeKind::Call) {
                const double when = c.at + c.delay;
                // A playhead going from 0.5 to 1 and then to 1.5 fires a callback at 1 once: the
                // first move includes its end, and the second leaves out its start.
                const bool after = inclusive ? when >= from - kEps : when > from + kEps;
                if (callbacks && after && when <= to + kEps && c.onComplete) {
                    // Called in place and not moved out of the node, because a later pass needs it
                    // again.
                    c.onComplete();
                    if (Stopped()) return Status::Stopped;
                }
                continue;
            }
            const double span = Span(c);
            if (c.at + span < from - kEps) continue;
            // A child that starts and ends within one move gets a time past its end, which Locate
            // turns into its final state, so it is not lost on a long frame.
            const Status st = Render(c, to - c.at);
            if (st != Status::Ok) return st;
            // childDone keeps the completion to one run per pass; the backward walk clears it.
            if (!c.childDone && to - c.at >= span - kEps) {
                c.childDone = true;
                if (callbacks && c.onComplete) {
                    c.onComplete();
                    if (Stopped()) return Status::Stopped;
                }
            }
        }
        return Status::Ok;
    }
    // Reverse order matters when two children animate the same value: the earlier one writes last,
    // so its start value is the one that remains.
    for (uint32_t ci = s.lastChild; ci; ci = At(ci).prev) {
        TweenNode& c = At(ci);
        if (c.kind == NodeKind::Call || c.at > from + kEps) continue;
        const double span = Span(c);
        if (c.at + span < to - kEps) continue;
        // For a child that starts after the new position the time is negative, and Render puts it
        // back to its start value if it had started.
        const Status st = Render(c, to - c.at);
        if (st != Status::Ok) return st;
        if (to - c.at < span - kEps) c.childDone = false;
    }
    return Status::Ok;
}

// Advances the top-level nodes by their own clocks, renders them, and runs a node's completion
// when its span is over. Killed nodes keep their slots until Compact at the end, so references
// held by this loop and by callbacks in progress still mean the same tween.
void TweenManager::Update(float gameDelta, float realDelta) {
    // A nested call would compact active_ under the running loop.
    if (inUpdate_) {
        LogLine("tween", "Update called from inside a tween callback; ignored");
        return;
    }
    inUpdate_ = true;
    // Tweens made by callbacks during this update wait for the next one.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // Reached by index and not by iterator, since callbacks may add to active_ and move it.
        TweenNode& n = At(active_[i]);
        if (!InUse(active_[i]) || n.killed || n.parent) continue;
        n.elapsed += n.realTime ? realDelta : gameDelta;
        // Set even while the delay runs, so a tween can no longer join a sequence after its first
        // frame.
        n.updated = true;
        if (!Alive(n)) {
            n.killed = true;  // target or owner destroyed: no callback
            continue;
        }
        bool done;
        if (n.kind == NodeKind::Call) {
            done = n.elapsed >= n.delay - kEps;
        } else {
            updating_ = &n;
            const Status st = Render(n, n.elapsed);
            updating_ = nullptr;
            // One child's lost target ends the whole sequence, without running its completion.
            if (st == Status::TargetGone) n.killed = true;
            if (st != Status::Ok || n.killed) continue;
            done = n.loops > 0 && n.elapsed >= Span(n) - kEps;
        }
        if (done) {
            // The node is marked and its callback taken out before the call, so a Kill or
            // IsTweening made by the callback sees the tween as over and the completion cannot run
            // twice.
            n.killed = true;
            const Action callback = std::move(n.onComplete);
            if (callback) callback();
        }
    }
    Compact();
    inUpdate_ = false;
}

// ---------------------------------------------------------------- stopping

void TweenManager::KillNode(TweenNode& n, bool complete) {
    if (n.killed || n.completing) return;
    if (complete && !Alive(n)) complete = false;  // nothing left to put at its end
    // A node killed from a callback of its own render is not rendered again from inside it. Its
    // completion still runs, and the render in progress ends at its next Stopped test.
    if (complete && &n != updating_ && n.kind != NodeKind::Call) {
        double end = Span(n);
        if (n.loops < 0) {  // endless: the end of the loop it is in
            const double length = Length(n);
            const double t = std::max(0.0, n.elapsed - n.delay);
            // With elapsed 2.5, delay 0.5 and length 0.75, t is 2, in the third loop, so the end
            // is 0.5 + 3 * 0.75 = 2.75.
            end = n.delay + (length > 0 ? (std::floor(t / length) + 1.0) * length : 0.0);
        }
        n.completing = true;
        TweenNode* outer = updating_;
        // Stopped has to watch this node for now; the outer one may be another tween whose
        // callback asked for the kill.
        updating_ = &n;
        Render(n, end);
        updating_ = outer;
        n.completing = false;
        if (n.killed) return;  // a callback on the way killed it outright
    }
    n.killed = true;
    if (complete) {
        const Action callback = std::move(n.onComplete);
        if (callback) callback();
    }
}

int TweenManager::Kill(std::string_view id, bool complete) {
    const uint32_t key = ids_.Find(id);
    if (key == 0) return 0;  // never used: nothing can carry it
    int killed = 0;
    const size_t count = active_.size();  // tweens made by completion callbacks stay
    for (size_t i = 0; i < count; ++i) {
        TweenNode& n = At(active_[i]);
        // An id set on a child is not looked at: the sequence's own id decides.
        if (InUse(active_[i]) && !n.killed && !n.parent && n.id == key) {
            KillNode(n, complete);
            ++killed;
        }
    }
    return killed;
}

// True when the node or a descendant animates the target or is linked to it. Kill and IsTweening
// by target therefore take a sequence as a whole, and one child on the object is enough to end it.
bool TweenManager::Involves(const TweenNode& n, const Object* target) const {
    if (n.target.Get() == target || n.link.Get() == target) return true;
    for (uint32_t c = n.firstChild; c; c = At(c).next)
        if (Involves(At(c), target)) return true;
    return false;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) {
        LogLine("tween", "Kill needs a target object");
        return 0;
    }
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& n = At(active_[i]);
        if (InUse(active_[i]) && !n.killed && !n.parent && Involves(n, target)) {
            KillNode(n, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& n = At(active_[i]);
        if (InUse(active_[i]) && !n.killed && !n.parent) {
            KillNode(n, complete);
            ++killed;
        }
    }
    return killed;
}

bool TweenManager::IsTweening(std::string_view id) const {
    const uint32_t key = ids_.Find(id);
    if (key == 0) return false;
    for (const uint32_t index : active_) {
        const TweenNode& n = At(index);
        if (InUse(index) && !n.killed && !n.parent && n.id == key) return true;
    }
    return false;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const uint32_t index : active_) {
        const TweenNode& n = At(index);
        if (InUse(index) && !n.killed && !n.parent && Involves(n, target)) return true;
    }
    return false;
}

// The size of active_ would be too high, because it keeps killed nodes and joined children until
// the next Compact. A sequence counts as one.
size_t TweenManager::ActiveCount() const {
    size_t live = 0;
    for (const uint32_t index : active_) {
        const TweenNode& n = At(index);
        if (InUse(index) && !n.killed && !n.parent) ++live;
    }
    return live;
}

}  // namespace sf
