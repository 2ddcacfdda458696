#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

namespace sf {

namespace {

// Sweeps past the first pass may still find a deeper overlap behind a corner; four passes
// settle a body wedged between two walls without noticeable cost.
constexpr int kResolvePasses = 4;

struct Contact {
    float separation;  // < 0: overlapping by that much
    Vector2 normal;    // from b towards a
};

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

}  // namespace

// ---------------------------------------------------------------- shapes and tests

namespace {

using Shape = PlaneShape;

// The collider's shape at its current placement. Sizes that cannot be used (a negative or
// non-finite radius) count as zero and set *bad.
Shape MakeShape(const Collider& c, const Matrix4& m, bool* bad) {
    Shape s;
    s.kind = c.Shape();
    const Vector3 wc(m * glm::vec4(c.center, 1.0f));
    const Vector3 col0(m[0]), col1(m[1]), col2(m[2]);
    const float sx = glm::length(col0), sy = glm::length(col1), sz = glm::length(col2);
    s.c = Vector2(wc.x, wc.z);
    *bad = false;
    if (s.kind == ColliderShape::Box) {
        const Vector3 size = glm::abs(static_cast<const BoxCollider&>(c).size) * 0.5f;
        s.half = Vector2(size.x * sx, size.z * sz);
        const Vector2 ax(col0.x, col0.z);
        const float len = glm::length(ax);
        s.ax = len > 1e-6f ? ax / len : Vector2(1, 0);
        s.az = Vector2(-s.ax.y, s.ax.x);
        const float hy = size.y * sy;
        s.yMin = wc.y - hy;
        s.yMax = wc.y + hy;
        const float ex = std::abs(s.ax.x) * s.half.x + std::abs(s.az.x) * s.half.y;
        const float ez = std::abs(s.ax.y) * s.half.x + std::abs(s.az.y) * s.half.y;
        s.minX = s.c.x - ex;
        s.maxX = s.c.x + ex;
        s.minZ = s.c.y - ez;
        s.maxZ = s.c.y + ez;
    } else {
        float r = static_cast<const SphereCollider&>(c).radius;
        if (!(r >= 0) || !std::isfinite(r)) {
            *bad = true;
            r = 0;
        }
        r *= std::max(sx, std::max(sy, sz));
        s.radius = r;
        s.yMin = wc.y - r;
        s.yMax = wc.y + r;
        s.minX = s.c.x - r;
        s.maxX = s.c.x + r;
        s.minZ = s.c.y - r;
        s.maxZ = s.c.y + r;
    }
    return s;
}

bool HeightsOverlap(const Shape& a, const Shape& b) {
    return std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > PhysicsWorld::kHeightSlop;
}

bool BoundsNear(const Shape& a, const Shape& b, float margin) {
    return a.minX <= b.maxX + margin && b.minX <= a.maxX + margin && a.minZ <= b.maxZ + margin &&
           b.minZ <= a.maxZ + margin;
}

Contact CircleCircle(const Shape& a, const Shape& b) {
    const Vector2 d = a.c - b.c;
    const float len = glm::length(d);
    return {len - a.radius - b.radius, len > 1e-6f ? d / len : Vector2(1, 0)};
}

// Normal from the box towards the circle.
Contact CircleBox(const Shape& circle, const Shape& box) {
    const Vector2 rel = circle.c - box.c;
    const float lx = glm::dot(rel, box.ax);
    const float lz = glm::dot(rel, box.az);
    const float hx = box.half.x, hz = box.half.y;
    if (std::abs(lx) <= hx && std::abs(lz) <= hz) {  // centre inside: leave by the nearer face
        const float px = hx - std::abs(lx), pz = hz - std::abs(lz);
        if (px <= pz) return {-(px + circle.radius), box.ax * Sign(lx)};
        return {-(pz + circle.radius), box.az * Sign(lz)};
    }
    const float dx = lx - std::clamp(lx, -hx, hx);
    const float dz = lz - std::clamp(lz, -hz, hz);
    const float dist = std::sqrt(dx * dx + dz * dz);
    return {dist - circle.radius, (box.ax * dx + box.az * dz) / dist};
}

// Separating axes of the two rectangles; the axis of least overlap gives the normal.
Contact BoxBox(const Shape& a, const Shape& b) {
    const Vector2 d = a.c - b.c;
    const Vector2 axes[4] = {a.ax, a.az, b.ax, b.az};
    float best = std::numeric_limits<float>::max();
    Vector2 normal(1, 0);
    for (const Vector2& u : axes) {
        const float ra =
            a.half.x * std::abs(glm::dot(a.ax, u)) + a.half.y * std::abs(glm::dot(a.az, u));
        const float rb =
            b.half.x * std::abs(glm::dot(b.ax, u)) + b.half.y * std::abs(glm::dot(b.az, u));
        const float du = glm::dot(d, u);
        const float overlap = ra + rb - std::abs(du);
        if (overlap < best) {
            best = overlap;
            normal = u * Sign(du);
        }
    }
    return {-best, normal};
}

Contact Test(const Shape& a, const Shape& b) {
    const bool sa = a.kind == ColliderShape::Sphere, sb = b.kind == ColliderShape::Sphere;
    if (sa && sb) return CircleCircle(a, b);
    if (sa) return CircleBox(a, b);
    if (sb) {
        Contact c = CircleBox(b, a);
        c.normal = -c.normal;
        return c;
    }
    return BoxBox(a, b);
}

Shape Shifted(Shape s, const Vector3& delta) {
    s.c += Vector2(delta.x, delta.z);
    s.minX += delta.x;
    s.maxX += delta.x;
    s.minZ += delta.z;
    s.maxZ += delta.z;
    return s;
}

void RemoveApproach(Rigidbody& body, const Vector2& n) {
    const Vector3 n3(n.x, 0.0f, n.y);
    const float vn = glm::dot(body.velocity, n3);
    if (vn < 0) body.velocity -= vn * n3;
}

}  // namespace

// ---------------------------------------------------------------- registration

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    entries_.reserve(256);
    bodies_.reserve(128);
    movingSweep_.reserve(128);
    staticSweep_.reserve(256);
    candidates_.reserve(512);
    penetrating_.reserve(128);
    pairs_.reserve(256);
    nextPairs_.reserve(256);
    reports_.reserve(512);
    ended_.reserve(32);
}

PhysicsWorld::~PhysicsWorld() {
    for (Entry& e : entries_)
        if (e.collider) e.collider->slot_ = -1;
    for (Body& b : bodies_)
        if (b.body) b.body->slot_ = -1;
}

void PhysicsWorld::Register(Collider& c) {
    if (c.slot_ >= 0) return;
    c.serial_ = nextSerial_++;
    c.slot_ = static_cast<int32_t>(entries_.size());
    Entry e;
    e.collider = &c;
    e.id = c.Id();
    e.serial = c.serial_;
    entries_.push_back(e);
    ++colliderCount_;
    sweepDirty_ = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.slot_ < 0) return;
    entries_[c.slot_].collider = nullptr;
    c.slot_ = -1;
    --colliderCount_;
    entriesDirty_ = true;
    sweepDirty_ = true;
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.slot_ >= 0) return;
    b.slot_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back({&b, Vector3(0.0f)});
    ++bodyCount_;
    ++attachVersion_;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b.slot_ < 0) return;
    bodies_[b.slot_].body = nullptr;
    b.slot_ = -1;
    --bodyCount_;
    bodiesDirty_ = true;
    ++attachVersion_;
}

// A destroyed collider cannot wait for the next step to be named as the other side, so its
// pairs end now, while it is still whole.
void PhysicsWorld::EndPairsNow(Collider& c) {
    const size_t start = ended_.size();
    size_t w = 0;
    for (size_t r = 0; r < pairs_.size(); ++r) {
        const Pair& p = pairs_[r];
        if ((p.a.collider == &c && p.a.colliderId == c.Id()) ||
            (p.b.collider == &c && p.b.colliderId == c.Id()))
            ended_.push_back({p, Phase::Exit});
        else
            pairs_[w++] = p;
    }
    pairs_.resize(w);
    // Index, and copy each report: a callback may end more pairs and grow the list.
    for (size_t i = start; i < ended_.size(); ++i) {
        const Report report = ended_[i];
        Dispatch(report, true);
    }
    ended_.resize(start);
}

bool PhysicsWorld::IsTouching(const Collider& a, const Collider& b) const {
    if (a.serial_ == 0 || b.serial_ == 0 || &a == &b) return false;
    const uint64_t key = PairKey(a.serial_, b.serial_);
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) {
        LogLine("physics", "step of " + std::to_string(dt) + " s ignored; it must be above 0");
        return;
    }
    if (stepping_) {
        LogLine("physics", "Step called from inside a physics callback; ignored");
        return;
    }
    stepping_ = true;
    Compact();
    Integrate(dt);
    for (Entry& e : entries_) RefreshEntry(e);
    FindCandidates(kSweepMargin);
    ResolvePenetrations();
    // Two bodies pushed towards each other close in by twice the largest push.
    if (2 * ApplyPushes() + kContactSkin > kSweepMargin) FindCandidates(kContactSkin);
    GatherPairs();
    MergePairs();
    // Callbacks may switch colliders on and off (the lists change, reports_ does not) but
    // cannot destroy anything before the end of the frame.
    for (size_t i = 0; i < reports_.size(); ++i) Dispatch(reports_[i], false);
    stepping_ = false;
}

void PhysicsWorld::Compact() {
    if (entriesDirty_) {
        size_t w = 0;
        for (size_t r = 0; r < entries_.size(); ++r)
            if (entries_[r].collider) {
                entries_[w] = entries_[r];
                entries_[w].collider->slot_ = static_cast<int32_t>(w);
                ++w;
            }
        entries_.resize(w);
        entriesDirty_ = false;
        sweepDirty_ = true;
    }
    if (bodiesDirty_) {
        size_t w = 0;
        for (size_t r = 0; r < bodies_.size(); ++r)
            if (bodies_[r].body) {
                bodies_[w] = bodies_[r];
                bodies_[w].body->slot_ = static_cast<int32_t>(w);
                ++w;
            }
        bodies_.resize(w);
        bodiesDirty_ = false;
    }
}

void PhysicsWorld::Integrate(float dt) {
    for (Body& b : bodies_) {
        b.delta = Vector3(0.0f);
        Rigidbody& body = *b.body;
        if (body.isKinematic) continue;
        if (!Finite(body.velocity)) {
            LogLine("physics",
                    "body '" + body.gameObject->name + "' has a non-finite velocity; set to zero");
            body.velocity = Vector3(0.0f);
            continue;
        }
        if (body.velocity == Vector3(0.0f)) continue;
        Transform& t = body.transform();
        if (t.Parent())
            t.SetPosition(t.Position() + body.velocity * dt);
        else  // a root's local position is its world position: no matrix needed
            t.SetLocalPosition(t.LocalPosition() + body.velocity * dt);
    }
}

namespace {
// A box's size, or a sphere's radius in x: what a collider's shape is made from besides its
// transform and centre.
Vector3 SizeOf(const Collider& c) {
    return c.Shape() == ColliderShape::Box
               ? static_cast<const BoxCollider&>(c).size
               : Vector3(static_cast<const SphereCollider&>(c).radius, 0, 0);
}
}  // namespace

bool PhysicsWorld::ShapeStillHolds(const Entry& e, const Matrix4& m, uint64_t version) {
    const Collider& c = *e.collider;
    if (!e.shapeValid || c.center != e.madeCenter || SizeOf(c) != e.madeSize) return false;
    // The same version is the same matrix; a matrix worked out again may still match.
    return version == e.madeVersion || m == e.madeFrom;
}

void PhysicsWorld::RefreshEntry(Entry& e) {
    Collider& c = *e.collider;
    // The attached body changes only when bodies come or go or the hierarchy changes; the
    // chain of transforms is cheap to hash, the component search is not.
    uint64_t chain = 1469598103934665603ull;
    for (const Transform* t = &c.transform(); t; t = t->Parent())
        chain = (chain ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
    if (chain != e.chainKey || e.attachVersion != attachVersion_) {
        e.body = c.AttachedRigidbody();
        e.chainKey = chain;
        e.attachVersion = attachVersion_;
    }
    e.bodySlot = e.body ? e.body->slot_ : -1;
    Rigidbody* body = e.bodySlot >= 0 ? e.body : nullptr;
    e.dynamic = body && !body->isKinematic;
    e.trigger = c.isTrigger;
    e.ignoresTriggers = c.ignoresTriggers && !c.isTrigger;
    const Matrix4& m = c.transform().LocalToWorld();
    const uint64_t version = c.transform().WorldVersion();
    if (ShapeStillHolds(e, m, version)) {  // most colliders are fixed in the scene
        e.madeVersion = version;
        return;
    }
    bool bad = false;
    e.shape = MakeShape(c, m, &bad);
    e.madeFrom = m;
    e.madeVersion = version;
    e.madeCenter = c.center;
    e.madeSize = SizeOf(c);
    e.shapeValid = true;
    if (bad && !e.warned)
        LogLine("physics", "sphere collider on '" + c.gameObject->name +
                               "' has a negative or non-finite radius; using 0");
    e.warned = bad;
}

PlaneShape PhysicsWorld::Moved(const Entry& e) const {
    return e.bodySlot >= 0 ? Shifted(e.shape, bodies_[e.bodySlot].delta) : e.shape;
}

namespace {

// A collider placed at a non-finite position must not break the ordering.
float SortKey(float minX) {
    return minX == minX ? minX : std::numeric_limits<float>::infinity();
}

template <typename Item>
void InsertionSortByMinX(std::vector<Item>& items) {
    for (size_t i = 1; i < items.size(); ++i) {
        const Item v = items[i];
        size_t j = i;
        while (j > 0 && SortKey(v.minX) < SortKey(items[j - 1].minX)) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = v;
    }
}

template <typename Item>
void SortByMinX(std::vector<Item>& items) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const float ka = SortKey(a.minX), kb = SortKey(b.minX);
        return ka < kb || (ka == kb && a.entry < b.entry);
    });
}

}  // namespace

// Both lists keep their order from step to step, so insertion sort runs in about linear
// time. They are rebuilt (and fully sorted) when colliders come or go or gain or lose a body.
void PhysicsWorld::RefreshSweep() {
    auto fill = [this](SweepItem& item, uint32_t index) {
        const Entry& e = entries_[index];
        item = {e.shape.minX, e.shape.maxX, e.shape.minZ, e.shape.maxZ,
                e.shape.yMin, e.shape.yMax, index,        e.serial,
                e.bodySlot,   e.trigger,    e.dynamic,    e.ignoresTriggers};
    };
    bool moved = false;  // an entry changed lists
    if (!sweepDirty_) {
        for (SweepItem& item : movingSweep_) {
            fill(item, item.entry);
            moved |= item.bodySlot < 0;
        }
        for (SweepItem& item : staticSweep_) {
            fill(item, item.entry);
            moved |= item.bodySlot >= 0;
        }
    }
    if (sweepDirty_ || moved) {
        movingSweep_.clear();
        staticSweep_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) {
            SweepItem item;
            fill(item, static_cast<uint32_t>(i));
            (item.bodySlot >= 0 ? movingSweep_ : staticSweep_).push_back(item);
        }
        sweepDirty_ = false;
        SortByMinX(movingSweep_);
        SortByMinX(staticSweep_);
        return;
    }
    InsertionSortByMinX(movingSweep_);
    InsertionSortByMinX(staticSweep_);
}

void PhysicsWorld::Consider(const SweepItem& a, const SweepItem& b, float margin) {
    if (a.bodySlot >= 0 && a.bodySlot == b.bodySlot) return;  // one body
    const bool trigger = a.trigger || b.trigger;
    if (!trigger && !a.dynamic && !b.dynamic) return;  // contacts need a dynamic body
    if (trigger && (a.ignoresTriggers || b.ignoresTriggers)) return;
    if (a.minZ > b.maxZ + margin || b.minZ > a.maxZ + margin) return;
    if (std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) <= kHeightSlop) return;
    const bool aFirst = a.serial < b.serial;
    candidates_.push_back(
        {PairKey(a.serial, b.serial), aFirst ? a.entry : b.entry, aFirst ? b.entry : a.entry, 0});
}

// Sort-and-sweep along x with bounds widened by `margin`: moving against moving, then box
// pruning of moving against static (each pair found from whichever of the two starts
// first). Candidates are then put in key order, which alone decides what follows, so ties
// in the sweep do not matter.
void PhysicsWorld::FindCandidates(float margin) {
    RefreshSweep();
    candidates_.clear();
    const std::vector<SweepItem>& moving = movingSweep_;
    const std::vector<SweepItem>& fixed = staticSweep_;
    for (size_t i = 0; i < moving.size(); ++i) {
        const SweepItem& a = moving[i];
        const float reach = a.maxX + margin;
        for (size_t j = i + 1; j < moving.size() && moving[j].minX <= reach; ++j)
            Consider(a, moving[j], margin);
    }
    size_t p = 0;
    for (const SweepItem& a : moving) {  // static ones starting at or after a moving one
        while (p < fixed.size() && fixed[p].minX < a.minX) ++p;
        const float reach = a.maxX + margin;
        for (size_t q = p; q < fixed.size() && fixed[q].minX <= reach; ++q)
            Consider(a, fixed[q], margin);
    }
    p = 0;
    for (const SweepItem& b : fixed) {  // moving ones starting after a static one
        while (p < moving.size() && moving[p].minX <= b.minX) ++p;
        const float reach = b.maxX + margin;
        for (size_t q = p; q < moving.size() && moving[q].minX <= reach; ++q)
            Consider(moving[q], b, margin);
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
}

// Deepest overlap first: a body sliding along a row of wall boxes would otherwise catch on
// the seam, where the next box's shallowest way out points back along the wall.
void PhysicsWorld::ResolvePenetrations() {
    if (candidates_.empty()) return;
    for (int pass = 0; pass < kResolvePasses; ++pass) {
        penetrating_.clear();
        for (const Candidate& c : candidates_) {
            if (entries_[c.a].trigger || entries_[c.b].trigger) continue;  // stops nothing
            const Contact hit = Test(Moved(entries_[c.a]), Moved(entries_[c.b]));
            if (hit.separation < 0) penetrating_.push_back({c.key, c.a, c.b, -hit.separation});
        }
        if (penetrating_.empty()) return;
        std::sort(penetrating_.begin(), penetrating_.end(),
                  [](const Candidate& x, const Candidate& y) {
                      return x.depth > y.depth || (x.depth == y.depth && x.key < y.key);
                  });
        for (const Candidate& c : penetrating_) {
            const Entry& a = entries_[c.a];
            const Entry& b = entries_[c.b];
            const Contact hit = Test(Moved(a), Moved(b));  // earlier pushes may have cleared it
            if (hit.separation >= 0) continue;
            const float depth = -hit.separation;
            const Vector3 n3(hit.normal.x, 0.0f, hit.normal.y);
            // Two dynamic bodies share the way out; otherwise the dynamic one takes all of it.
            const float shareA = a.dynamic ? (b.dynamic ? 0.5f : 1.0f) : 0.0f;
            const float shareB = b.dynamic ? (a.dynamic ? 0.5f : 1.0f) : 0.0f;
            if (shareA > 0) {
                bodies_[a.bodySlot].delta += n3 * (depth * shareA);
                RemoveApproach(*bodies_[a.bodySlot].body, hit.normal);
            }
            if (shareB > 0) {
                bodies_[b.bodySlot].delta -= n3 * (depth * shareB);
                RemoveApproach(*bodies_[b.bodySlot].body, -hit.normal);
            }
        }
    }
}

// Moves the pushed bodies; returns the longest push.
float PhysicsWorld::ApplyPushes() {
    float longest = 0;
    for (Body& b : bodies_) {
        if (b.delta == Vector3(0.0f)) continue;
        longest = std::max(longest, glm::length(b.delta));
        Transform& t = b.body->transform();
        if (t.Parent())
            t.SetPosition(t.Position() + b.delta);
        else
            t.SetLocalPosition(t.LocalPosition() + b.delta);
    }
    if (longest == 0) return 0;
    for (Entry& e : entries_) {
        if (e.bodySlot < 0 || bodies_[e.bodySlot].delta == Vector3(0.0f)) continue;
        e.shape = Shifted(e.shape, bodies_[e.bodySlot].delta);
        e.shapeValid = false;  // no longer what its recorded matrix gives
    }
    return longest;
}

PhysicsWorld::Side PhysicsWorld::MakeSide(const Entry& e) const {
    Side s;
    s.collider = e.collider;
    s.colliderId = e.id;
    if (e.bodySlot >= 0) {
        s.body = e.body;
        s.bodyId = e.body->Id();
    }
    return s;
}

void PhysicsWorld::GatherPairs() {
    nextPairs_.clear();
    for (const Candidate& c : candidates_) {
        const Entry& a = entries_[c.a];
        const Entry& b = entries_[c.b];
        const Contact hit = Test(a.shape, b.shape);
        const bool trigger = a.trigger || b.trigger;
        const bool touching = trigger ? hit.separation < 0 : hit.separation <= kContactSkin;
        if (!touching) continue;
        nextPairs_.push_back({c.key, MakeSide(a), MakeSide(b), hit.normal, trigger});
    }
}

// Old and new pairs are both in key order: one merge gives every enter, stay and exit.
void PhysicsWorld::MergePairs() {
    reports_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < nextPairs_.size()) {
        if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i].key < nextPairs_[j].key)) {
            reports_.push_back({pairs_[i++], Phase::Exit});
        } else if (i == pairs_.size() || nextPairs_[j].key < pairs_[i].key) {
            reports_.push_back({nextPairs_[j++], Phase::Enter});
        } else {
            if (pairs_[i].trigger == nextPairs_[j].trigger) {
                reports_.push_back({nextPairs_[j], Phase::Stay});
            } else {  // switched between solid and trigger: one kind ends, the other begins
                reports_.push_back({pairs_[i], Phase::Exit});
                reports_.push_back({nextPairs_[j], Phase::Enter});
            }
            ++i;
            ++j;
        }
    }
    pairs_.swap(nextPairs_);
    nextPairs_.clear();
}

// ---------------------------------------------------------------- reporting

Collider* PhysicsWorld::Resolve(const Side& s) const {
    return s.collider && world_.Registry().Resolve(s.colliderId) == s.collider ? s.collider
                                                                               : nullptr;
}

Rigidbody* PhysicsWorld::ResolveBody(const Side& s) const {
    return s.body && world_.Registry().Resolve(s.bodyId) == s.body ? s.body : nullptr;
}

void PhysicsWorld::Dispatch(const Report& r, bool skipDestroyed) {
    Deliver(r.pair.a, r.pair.b, r.phase, r.pair.trigger, r.pair.normal, skipDestroyed);
    Deliver(r.pair.b, r.pair.a, r.phase, r.pair.trigger, -r.pair.normal, skipDestroyed);
}

namespace {

void SendTo(GameObject& go, bool trigger, int phase, Collider& other, const Collision& collision,
            bool skipDestroyed) {
    if (skipDestroyed && go.IsDestroyed()) return;
    const auto& components = go.Components();
    // By index, re-checking each time: a callback may add components or switch the object off.
    for (size_t i = 0; i < components.size(); ++i) {
        if (!go.ActiveInHierarchy()) return;
        Component& c = *components[i];
        if (!c.enabled()) continue;
        if (trigger) {
            if (phase == 0)
                c.OnTriggerEnter(other);
            else if (phase == 1)
                c.OnTriggerStay(other);
            else
                c.OnTriggerExit(other);
        } else {
            Collision copy = collision;  // each listener gets its own
            if (phase == 0)
                c.OnCollisionEnter(copy);
            else if (phase == 1)
                c.OnCollisionStay(copy);
            else
                c.OnCollisionExit(copy);
        }
    }
}

}  // namespace

void PhysicsWorld::Deliver(const Side& self, const Side& other, Phase phase, bool trigger,
                           const Vector2& normal, bool skipDestroyed) {
    Collider* me = Resolve(self);
    Collider* them = Resolve(other);
    if (!me || !them) return;
    GameObject* go = me->gameObject;
    Rigidbody* body = ResolveBody(self);
    GameObject* bodyGo = body ? body->gameObject : nullptr;
    Collision collision;
    collision.collider = them;
    collision.gameObject = them->gameObject;
    collision.rigidbody = ResolveBody(other);
    collision.normal = Vector3(normal.x, 0.0f, normal.y);
    const int p = static_cast<int>(phase);
    SendTo(*go, trigger, p, *them, collision, skipDestroyed);
    if (bodyGo && bodyGo != go) SendTo(*bodyGo, trigger, p, *them, collision, skipDestroyed);
}

// ---------------------------------------------------------------- queries

size_t PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                   std::vector<Collider*>& results, uint32_t layerMask,
                                   bool includeTriggers) {
    results.clear();
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
        LogLine("physics", "OverlapSphere needs a finite centre and a radius >= 0");
        return 0;
    }
    Shape q;
    q.kind = ColliderShape::Sphere;
    q.c = Vector2(center.x, center.z);
    q.radius = radius;
    q.yMin = center.y - radius;
    q.yMax = center.y + radius;
    q.minX = q.c.x - radius;
    q.maxX = q.c.x + radius;
    q.minZ = q.c.y - radius;
    q.maxZ = q.c.y + radius;
    for (const Entry& e : entries_) {
        Collider* c = e.collider;
        if (!c || (!includeTriggers && c->isTrigger)) continue;
        if (layerMask != kAllLayers && !(LayerMaskOf(c->gameObject->layer) & layerMask)) continue;
        // The shape made at the last step still holds for a collider that has not moved
        // since, which is most of them; the door asks this every frame.
        const Matrix4& m = c->transform().LocalToWorld();
        bool bad = false;
        const Shape s =
            ShapeStillHolds(e, m, c->transform().WorldVersion()) ? e.shape : MakeShape(*c, m, &bad);
        if (!BoundsNear(q, s, 0) || !HeightsOverlap(q, s)) continue;
        if (Test(s, q).separation <= 0) results.push_back(c);
    }
    return results.size();
}

}  // namespace sf
