// Input as the front ends report it: pointer events (mouse or one finger), keys, and the
// screen's size. The game reads the primary pointer's position like a mouse position.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sf {

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vector2 position{0.0f};  // screen pixels, origin at the lower-left corner
    int pointerId = 0;       // 0 is the mouse or the first finger
};

enum class Key : uint8_t {
    None,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    Escape,
    Enter,
    F1,
    F2,
    F12,
    Count
};

struct Screen {
    int width = 720;
    int height = 1280;
    float dpi = 96.0f;
};

class Input {
public:
    Input() {
        // A frame's touches: a few fingers moving, pressing and lifting.
        queue_.reserve(32);
        frame_.reserve(32);
    }

    // Front ends.
    void QueuePointer(const PointerEvent& e) { queue_.push_back(e); }
    void SetKey(Key k, bool down);

    // The game.
    bool multiTouchEnabled = true;
    Vector2 PointerPosition() const { return pointerPosition_; }  // the primary pointer
    bool PointerHeld() const { return pointerHeld_; }
    bool GetKey(Key k) const { return keys_[static_cast<size_t>(k)]; }
    bool GetKeyDown(Key k) const { return pressed_[static_cast<size_t>(k)]; }

    // The frame loop: takes this frame's pointer events, in order.
    const std::vector<PointerEvent>& BeginFrame();
    void EndFrame();

private:
    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> frame_;
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressed_{};
    Vector2 pointerPosition_{0.0f};
    bool pointerHeld_ = false;
};

}  // namespace sf
