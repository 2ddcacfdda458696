// Rigidbody: makes its object's colliders (and those of children without a body of their
// own) take part in physics. A dynamic body is moved by the physics world by its velocity
// each step and is stopped by solid colliders; a kinematic body is moved by its owner
// (navigation, tweens), is never pushed, blocks dynamic bodies and still reports triggers.
#pragma once

#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    Vector3 velocity{0.0f};  // world units per second; the part into a wall is removed
    bool isKinematic = false;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& v) override;

private:
    friend class PhysicsWorld;
    int32_t slot_ = -1;  // index in the physics world's list while registered
};

}  // namespace sf
