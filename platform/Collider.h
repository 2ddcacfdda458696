// Colliders: box and sphere volumes on scene objects, solid or trigger. Everything lives on
// a flat floor, so shapes are tested in the ground plane (x, z) with a height interval in y;
// boxes may be turned about the vertical axis only (other turns are ignored).
//
// A collider takes part while it is switched on: it joins the physics world in OnEnable and
// leaves in OnDisable. Field changes (isTrigger, center, size, radius) and moves of its
// object are picked up at the next physics step.
#pragma once

#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class Rigidbody;
class PhysicsWorld;

enum class ColliderShape : uint8_t { Box, Sphere };

class Collider : public Component {
public:
    bool isTrigger = false;  // a trigger reports overlaps and stops nothing
    Vector3 center{0.0f};    // local offset of the shape from the object's origin
    // A solid that walkers may still path through (a door that swings open for them).
    bool blocksNavigation = true;
    // A solid that passes through trigger volumes unreported: a character's body, when a
    // separate trigger of its own is what meets piles and shelves.
    bool ignoresTriggers = false;

    // The body that moves this collider: the nearest enabled Rigidbody on this object or
    // above; null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // World-space centre of the shape.
    Vector3 WorldCenter() const { return transform().TransformPoint(center); }
    ColliderShape Shape() const { return shape_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& v) override;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

private:
    friend class PhysicsWorld;
    ColliderShape shape_;
    int32_t slot_ = -1;    // index in the physics world's list while registered
    uint32_t serial_ = 0;  // registration number; orders pairs, never reused
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vector3 size{1.0f};  // local size; scaled by the object's world scale
    // Half extents in world units along the box's own axes.
    Vector3 WorldHalfExtents() const;
    void Inspect(Inspector& v) override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius = 0.5f;  // local radius, >= 0; scaled by the largest world scale axis
    float WorldRadius() const;
    void Inspect(Inspector& v) override;
};

// What a solid contact reports to each side.
struct Collision {
    Collider* collider = nullptr;      // the other object's collider
    GameObject* gameObject = nullptr;  // the other collider's object (its tag and layer)
    Rigidbody* rigidbody = nullptr;    // the other side's body, null for a static collider
    Vector3 normal{0.0f};              // points from the other object towards this one
};

}  // namespace sf
