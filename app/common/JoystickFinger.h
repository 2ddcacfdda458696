// The one simulated finger on the floating joystick, under every front end that steers
// without a real touch: the desktop's and the page's keys and gamepad (VirtualFinger) and
// shop-sim's walks and bot (Finger). It goes down at a fixed anchor in the lower part of the
// screen, then is held at an offset from it. Like a real finger it goes down, then moves:
// the character takes the finger's position at the first physics step after the press as its
// reference, so the finger holds still at the anchor until the world has run a physics step
// since the press. It only hands out pointer events; the caller queues them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Input.h"

namespace sf {

class JoystickFinger {
public:
    // Where the finger goes down, as fractions of the screen from its lower-left corner.
    static constexpr float kAnchorX = 0.5f, kAnchorY = 0.3f;
    // How far it is held from the anchor at full tilt, in shorter screen sides: 80 of 720
    // reference pixels, inside the rim of the joystick's pad (220 across). Only the knob shows
    // it: any displacement runs at full speed.
    static constexpr float kReach = 1.0f / 9.0f;

    int pointerId = 0;  // the mouse's and first finger's id: one pointer at a time

    static Vector2 Anchor(const Screen& screen);  // screen pixels
    static float Reach(const Screen& screen);     // screen pixels

    // Holds the finger `offset` pixels from the anchor this frame, appending the events: a
    // press at the anchor if it is up, nothing until a physics step has seen the press (see
    // Ready), then a move whenever the place changes. `physicsSteps` is the world's count of
    // physics steps so far.
    void Hold(const Vector2& offset, const Screen& screen, uint64_t physicsSteps,
              std::vector<PointerEvent>& out);
    // Lifts the finger where it is, if it is down.
    void Lift(std::vector<PointerEvent>& out);

    bool IsDown() const { return down_; }
    // Down, and a physics step has run since the press: the finger may move.
    bool Ready(uint64_t physicsSteps) const { return down_ && physicsSteps != downAtStep_; }
    Vector2 Position() const { return position_; }  // screen pixels, origin lower-left

private:
    bool down_ = false;
    Vector2 position_{0.0f};
    uint64_t downAtStep_ = 0;  // the physics step count when it went down
};

}  // namespace sf
