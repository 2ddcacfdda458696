// Rigidbody: makes its object's colliders take part in physics. Moved by setting its
// velocity; a kinematic body is moved by its owner (navigation, tweens) and stops nothing
// by itself but still reports triggers and contacts.
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class Rigidbody : public Component {
public:
    Vector3 velocity{0.0f};  // world units per second
    bool isKinematic = false;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& v) override;
};

}  // namespace sf
