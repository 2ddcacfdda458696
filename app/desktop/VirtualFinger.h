// Keys and a gamepad stick driving the floating joystick the way a finger does: while a
// direction is held, a pointer is down at a fixed anchor in the lower part of the screen
// and moved to the anchor plus the direction times a radius; it is lifted when the direction
// is let go. The game cannot tell it from a finger, so there is one input path. The mouse
// wins: while it is down no virtual finger is made, and a held one is lifted first.
//
// Like a real finger it goes down, then moves: the character takes the finger's position at
// the first physics step after the press as its reference, so the finger holds still at the
// anchor until the world has run a physics step since the press.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Input.h"

namespace sf {

// What the front end reads each frame.
struct DirectionInput {
    bool left = false, right = false, up = false, down = false;  // WASD or arrows
    Vector2 stick{0.0f};  // a gamepad's left stick, x right and y up, each −1 … 1
};

class VirtualFinger {
public:
    Vector2 anchor{0.5f, 0.25f};  // where the finger goes down, as fractions of the screen
    // How far it moves at full tilt, in shorter screen sides: just past the rim of the
    // joystick's pad (220 of 720 reference pixels across), so keys give full speed.
    float radius = 0.16f;
    float deadZone = 0.2f;  // stick tilt below this counts as none
    int pointerId = 0;      // the mouse's and first finger's id: one pointer at a time

    // The direction asked for: keys give unit length (diagonals too), a stick outside the
    // dead zone its own tilt (up to 1), rescaled to start from 0 at the dead zone's edge.
    Vector2 Direction(const DirectionInput& input) const;
    // Appends this frame's pointer events for `direction`; none while the mouse is down.
    // `physicsSteps` is the world's count of physics steps so far.
    void Update(const Vector2& direction, bool mouseDown, const Screen& screen,
                uint64_t physicsSteps, std::vector<PointerEvent>& out);
    // Lifts a held finger at once (the mouse is going down, the window lost focus).
    void Release(std::vector<PointerEvent>& out);
    bool IsDown() const { return down_; }
    Vector2 Position() const { return position_; }  // screen pixels, origin lower-left

private:
    bool down_ = false;
    Vector2 position_{0.0f};
    uint64_t downAtStep_ = 0;  // the physics step count when it went down
};

}  // namespace sf
