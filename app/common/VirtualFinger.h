// Keys and a gamepad stick driving the floating joystick the way a finger does: while a
// direction is held, the joystick finger (JoystickFinger) is down and held the direction times
// its reach from the anchor; it is lifted when the direction is let go. The game cannot tell
// it from a finger, so there is one input path. The mouse wins: while it is down no virtual
// finger is made, and a held one is lifted first.
#pragma once

#include <cstdint>
#include <vector>

#include "app/common/JoystickFinger.h"
#include "platform/Input.h"

namespace sf {

// What the front end reads each frame.
struct DirectionInput {
    bool left = false, right = false, up = false, down = false;  // WASD or arrows
    Vector2 stick{0.0f};  // a gamepad's left stick, x right and y up, each −1 … 1
};

class VirtualFinger {
public:
    float deadZone = 0.2f;  // stick tilt below this counts as none

    // The direction asked for: keys give unit length (diagonals too), a stick outside the
    // dead zone its own tilt (up to 1), rescaled to start from 0 at the dead zone's edge.
    Vector2 Direction(const DirectionInput& input) const;
    // Appends this frame's pointer events for `direction`; none while the mouse is down.
    // `physicsSteps` is the world's count of physics steps so far.
    void Update(const Vector2& direction, bool mouseDown, const Screen& screen,
                uint64_t physicsSteps, std::vector<PointerEvent>& out);
    // Lifts a held finger at once (the mouse is going down, the window lost focus).
    void Release(std::vector<PointerEvent>& out) { finger_.Lift(out); }
    bool IsDown() const { return finger_.IsDown(); }
    Vector2 Position() const { return finger_.Position(); }  // screen pixels, origin lower-left

private:
    JoystickFinger finger_;
};

}  // namespace sf
