/*
 * Direction turns keys or stick into a vector, and Update turns that into pointer events, with
 * down_ and position_ carrying the press from one call to the next until Release ends it.
 */
#include "app/desktop/VirtualFinger.h"

#include <algorithm>
#include <cmath>

namespace sf {

Vector2 VirtualFinger::Direction(const DirectionInput& in) const {
    const float tilt = glm::length(in.stick);
    if (tilt > deadZone && tilt > 1e-6f) {
        // With deadZone 0.2, a tilt of 0.6 gives 0.4 / 0.8 = 0.5; a diagonal tilt above 1 is
        // capped.
        const float scaled = std::min(1.0f, (tilt - deadZone) / std::max(1e-6f, 1.0f - deadZone));
        return in.stick / tilt * scaled;
    }
    const Vector2 keys(static_cast<float>(in.right) - static_cast<float>(in.left),
                       static_cast<float>(in.up) - static_cast<float>(in.down));
    return Normalized(keys);
}

void VirtualFinger::Update(const Vector2& direction, bool mouseDown, const Screen& screen,
                           uint64_t physicsSteps, std::vector<PointerEvent>& out) {
    if (mouseDown) {
        Release(out);
        return;
    }
    const bool wanted = SqrMagnitude(direction) > 1e-8f;
    if (!wanted) {
        Release(out);
        return;
    }
    const Vector2 size(static_cast<float>(std::max(1, screen.width)),
                       static_cast<float>(std::max(1, screen.height)));
    const Vector2 start = anchor * size;
    // On a 720 by 1280 screen the finger starts at (360, 320) and reaches 115.2 pixels.
    const float reach = radius * std::min(size.x, size.y);
    const Vector2 target = start + direction * reach;
    if (!down_) {
        out.push_back({PointerPhase::Down, start, pointerId});
        down_ = true;
        position_ = start;
        downAtStep_ = physicsSteps;
        return;
    }
    // position_ stays at the anchor here, so a later call still sees the difference and sends the
    // Move.
    if (physicsSteps == downAtStep_) return;  // the press has not been seen by a physics step yet
    if (target != position_) {
        out.push_back({PointerPhase::Move, target, pointerId});
        position_ = target;
    }
}

void VirtualFinger::Release(std::vector<PointerEvent>& out) {
    if (!down_) return;
    // Lifts where the last event left it, so the release adds no movement.
    out.push_back({PointerPhase::Up, position_, pointerId});
    down_ = false;
}

}  // namespace sf
