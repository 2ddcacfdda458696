/*
 * Pointer events wait in a queue until BeginFrame hands them to the game as one batch. Key state
 * changes at once, and EndFrame closes the frame by forgetting fresh presses.
 */
#include "platform/Input.h"

namespace sf {

void Input::SetKey(Key k, bool down) {
    const auto i = static_cast<size_t>(k);
    // Latched until EndFrame, so a tap released within the frame still counts; a repeated down
    // while held does not.
    if (down && !keys_[i]) pressed_[i] = true;
    keys_[i] = down;
}

const std::vector<PointerEvent>& Input::BeginFrame() {
    frame_.clear();
    for (const PointerEvent& e : queue_) {
        // With multi-touch off, fingers after the first are ignored.
        if (e.pointerId != 0 && !multiTouchEnabled) continue;
        frame_.push_back(e);
        if (e.pointerId == 0) {
            pointerPosition_ = e.position;
            if (e.phase == PointerPhase::Down) pointerHeld_ = true;
            if (e.phase == PointerPhase::Up) pointerHeld_ = false;
        }
    }
    queue_.clear();
    return frame_;
}

void Input::EndFrame() {
    pressed_.fill(false);
}

}  // namespace sf
