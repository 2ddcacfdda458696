// The main camera's follow: a critically damped lag behind its target, stepped with physics.
// To show something, a caller points `target` at it with smoothSpeed 0.75 and back at the
// character with 0.2.
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class CameraFollower : public Component {
public:
    Transform* target = nullptr;  // what the camera follows
    float smoothSpeed = 0.2f;     // seconds of smoothing
    Vector3 offset{0, 14, -11};   // the camera's place relative to the target
    Vector3 velocity{0.0f};       // carried from step to step

    void Start() override;
    void FixedUpdate() override;
    void Inspect(Inspector& v) override;
};

}  // namespace sf
