// Physics world: moves bodies, stops them at solid colliders and reports trigger overlaps and
// solid contacts, on a flat floor. World::Tick calls Step once per physics step, after the
// FixedUpdate callbacks and the routines waiting for a physics step.
//
// One step, in this order:
//   1. dynamic bodies move by velocity × dt;
//   2. penetrations of solid colliders are resolved along the contact normal, deepest first,
//      and the velocity into the surface is removed, so a body slides along walls;
//   3. every pair's state is gathered (sort-and-sweep on x, then exact tests);
//   4. enter/stay/exit callbacks run, after the world is fully stepped.
//
// Pairs: only pairs with a Rigidbody on at least one side count, and never two colliders of
// the same body. A pair with a trigger is a trigger overlap (OnTrigger*); two solid colliders
// that overlap or lie within kContactSkin of each other, with a dynamic body on one side, are
// a contact (OnCollision*). Each side's callbacks go to the collider's object and, when it
// differs, to the attached body's object; only enabled components of active objects hear.
//
// Ending pairs: when a collider leaves (disabled, or its object switched off) its pairs end
// and Exit is reported at the next step. When it is destroyed, its pairs end at once, inside
// its OnDestroy, while it is still valid to pass as the other side; objects being destroyed
// themselves (and every object of an unloading scene) hear nothing.
//
// Deterministic: pairs are ordered by the registration order of their colliders, nothing
// depends on addresses, and nothing allocates per step once the lists have grown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Collider.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace sf {

class World;
class Rigidbody;

// A collider's shape for one step: a box or circle in the ground plane (x, z) with a height
// interval, and its bounds in the plane.
struct PlaneShape {
    ColliderShape kind = ColliderShape::Box;
    Vector2 c{0.0f};             // centre (x, z)
    Vector2 ax{1, 0}, az{0, 1};  // box axes
    Vector2 half{0.0f};          // box half extents along ax, az
    float radius = 0;            // sphere
    float yMin = 0, yMax = 0;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// The mask bit of one layer (0 … 31); other layers match only kAllLayers.
constexpr uint32_t LayerMaskOf(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

class PhysicsWorld {
public:
    // Solid colliders this close still touch, so a body pressed against a wall stays in
    // contact after it has been pushed out (world units).
    static constexpr float kContactSkin = 0.01f;
    // Height intervals must overlap by more than this: a walker standing on a floor slab
    // (touching it at y = 0) is not stopped by it (world units).
    static constexpr float kHeightSlop = 0.001f;
    // Bounds are widened by this for the sweep, so one sweep serves the whole step unless a
    // push moves bodies further (then it runs again); larger than a walker's usual push of
    // speed × step (world units).
    static constexpr float kSweepMargin = 0.25f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step of dt seconds (> 0).
    void Step(float dt);

    // Colliders touching the sphere, by their current placement, in registration order;
    // `results` is cleared first. Returns the number found.
    size_t OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                         uint32_t layerMask = kAllLayers, bool includeTriggers = true);
    // Whether the last step found a trigger overlap or contact between the two.
    bool IsTouching(const Collider& a, const Collider& b) const;

    size_t ColliderCount() const { return colliderCount_; }
    size_t BodyCount() const { return bodyCount_; }
    size_t PairCount() const { return pairs_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    struct Entry {
        Collider* collider = nullptr;  // null once it has left (until the list is compacted)
        ObjectId id;
        uint32_t serial = 0;
        Rigidbody* body = nullptr;  // cached AttachedRigidbody
        uint64_t chainKey = 0;      // the transform chain the cache was made for
        uint32_t attachVersion = 0;
        int32_t bodySlot = -1;
        bool dynamic = false;
        bool trigger = false;
        bool ignoresTriggers = false;
        bool warned = false;  // a bad size was reported once
        bool shapeValid = false;
        PlaneShape shape;
        // What the shape was made from: a collider that did not move or change keeps it.
        Matrix4 madeFrom{0.0f};
        uint64_t madeVersion = 0;  // the transform's WorldVersion that madeFrom was seen at
        Vector3 madeCenter{0.0f};
        Vector3 madeSize{0.0f};  // box size, or the radius in x
    };
    struct Body {
        Rigidbody* body = nullptr;
        Vector3 delta{0.0f};  // this step's push out of solid colliders
    };
    struct Side {
        Collider* collider = nullptr;
        ObjectId colliderId;
        Rigidbody* body = nullptr;
        ObjectId bodyId;
    };
    struct Pair {
        uint64_t key = 0;  // serials of a (lower) and b
        Side a, b;
        Vector2 normal{0.0f};  // from b towards a
        bool trigger = false;
    };
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct Report {
        Pair pair;
        Phase phase;
    };
    struct SweepItem {  // what the sweep reads, packed so that it runs through memory once
        float minX, maxX, minZ, maxZ, yMin, yMax;
        uint32_t entry;
        uint32_t serial;
        int32_t bodySlot;
        bool trigger;
        bool dynamic;
        bool ignoresTriggers;
    };
    struct Candidate {
        uint64_t key;
        uint32_t a, b;  // entry indices
        float depth;
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void EndPairsNow(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);

    void Compact();
    void Integrate(float dt);
    void RefreshEntry(Entry& e);
    // The entry's shape was made from this matrix and the collider as it is now.
    static bool ShapeStillHolds(const Entry& e, const Matrix4& m, uint64_t version);
    void FindCandidates(float margin);
    void RefreshSweep();
    void Consider(const SweepItem& a, const SweepItem& b, float margin);
    void ResolvePenetrations();
    float ApplyPushes();
    void GatherPairs();
    void MergePairs();
    void Dispatch(const Report& r, bool skipDestroyed);
    void Deliver(const Side& self, const Side& other, Phase phase, bool trigger,
                 const Vector2& normal, bool skipDestroyed);
    Side MakeSide(const Entry& e) const;
    PlaneShape Moved(const Entry& e) const;
    Collider* Resolve(const Side& s) const;
    Rigidbody* ResolveBody(const Side& s) const;

    World& world_;
    std::vector<Entry> entries_;  // registration order
    std::vector<Body> bodies_;    // registration order
    // Colliders with and without a body, each sorted by minX and kept from step to step:
    // static colliders are never paired with each other, so they are never swept together.
    std::vector<SweepItem> movingSweep_;
    std::vector<SweepItem> staticSweep_;
    std::vector<Candidate> candidates_;
    std::vector<Candidate> penetrating_;
    std::vector<Pair> pairs_;      // by key
    std::vector<Pair> nextPairs_;  // by key
    std::vector<Report> reports_;
    std::vector<Report> ended_;  // pairs of a collider being destroyed
    size_t colliderCount_ = 0;
    size_t bodyCount_ = 0;
    uint32_t nextSerial_ = 1;
    uint32_t attachVersion_ = 1;  // bumped when any body joins or leaves
    bool entriesDirty_ = false;
    bool bodiesDirty_ = false;
    bool sweepDirty_ = true;  // entries came or went: rebuild the sweep list
    bool stepping_ = false;
};

}  // namespace sf
