/*
 * Turns a wanted offset into Down, Move and Up events for one pointer. Hold presses at the anchor
 * on its first call and moves only on later calls, once the physics step count has changed; Lift
 * ends the press and makes the next Hold start again at the anchor.
 */
#include "app/common/JoystickFinger.h"

#include <algorithm>

namespace sf {

namespace {
Vector2 Size(const Screen& screen) {
    // At least one pixel a side, so a screen without a size still gives a positive reach.
    return {static_cast<float>(std::max(1, screen.width)),
            static_cast<float>(std::max(1, screen.height))};
}
}  // namespace

// On a 720 × 1280 screen this is (360, 384).
Vector2 JoystickFinger::Anchor(const Screen& screen) {
    const Vector2 size = Size(screen);
    return {size.x * kAnchorX, size.y * kAnchorY};
}

float JoystickFinger::Reach(const Screen& screen) {
    const Vector2 size = Size(screen);
    return kReach * std::min(size.x, size.y);
}

void JoystickFinger::Hold(const Vector2& offset, const Screen& screen, uint64_t physicsSteps,
                          std::vector<PointerEvent>& out) {
    const Vector2 anchor = Anchor(screen);
    if (!down_) {
        out.push_back({PointerPhase::Down, anchor, pointerId});
        down_ = true;
        position_ = anchor;
        downAtStep_ = physicsSteps;
        return;
    }
    if (!Ready(physicsSteps)) return;
    const Vector2 target = anchor + offset;
    // A finger held steady adds no events.
    if (target != position_) {
        out.push_back({PointerPhase::Move, target, pointerId});
        position_ = target;
    }
}

void JoystickFinger::Lift(std::vector<PointerEvent>& out) {
    if (!down_) return;
    out.push_back({PointerPhase::Up, position_, pointerId});
    down_ = false;
}

}  // namespace sf
