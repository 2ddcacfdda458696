/*
 * Reduces keys and stick to one direction, then holds or lifts the joystick finger by it. Call
 * Direction first and pass its result to Update once a frame.
 */
#include "app/common/VirtualFinger.h"

#include <algorithm>
#include <cmath>

namespace sf {

Vector2 VirtualFinger::Direction(const DirectionInput& in) const {
    const float tilt = glm::length(in.stick);
    if (tilt > deadZone && tilt > 1e-6f) {
        // With a dead zone of 0.2, a tilt of 0.6 gives 0.4 / 0.8 = 0.5.
        const float scaled = std::min(1.0f, (tilt - deadZone) / std::max(1e-6f, 1.0f - deadZone));
        return in.stick / tilt * scaled;
    }
    const Vector2 keys(static_cast<float>(in.right) - static_cast<float>(in.left),
                       static_cast<float>(in.up) - static_cast<float>(in.down));
    return Normalized(keys);
}

void VirtualFinger::Update(const Vector2& direction, bool mouseDown, const Screen& screen,
                           uint64_t physicsSteps, std::vector<PointerEvent>& out) {
    // Opposite keys cancel out, and a zero direction lifts the finger.
    if (mouseDown || SqrMagnitude(direction) <= 1e-8f) {
        Release(out);
        return;
    }
    finger_.Hold(direction * JoystickFinger::Reach(screen), screen, physicsSteps, out);
}

}  // namespace sf
