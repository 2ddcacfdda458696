// Colliders: box and sphere volumes on scene objects, solid or trigger. Everything lives on
// a flat floor, so shapes are tested in the ground plane (x, z) with a height interval in y;
// boxes may be turned about the vertical axis only.
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;    // a trigger reports overlaps and stops nothing
    Vector3 center{0.0f};      // local offset of the shape from the object's origin

    // The body that moves this collider: the nearest Rigidbody on this object or above.
    Rigidbody* AttachedRigidbody() const;
    // World-space centre of the shape.
    Vector3 WorldCenter() const { return transform().TransformPoint(center); }

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& v) override;
};

class BoxCollider : public Collider {
public:
    Vector3 size{1.0f};  // local size; scaled by the object's world scale
    // Half extents in world units along the box's own axes.
    Vector3 WorldHalfExtents() const;
    void Inspect(Inspector& v) override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // local radius; scaled by the largest world scale axis
    float WorldRadius() const;
    void Inspect(Inspector& v) override;
};

// What a solid contact reports to each side.
struct Collision {
    Collider* collider = nullptr;  // the other object's collider
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 normal{0.0f};  // points from the other object towards this one
};

}  // namespace sf
