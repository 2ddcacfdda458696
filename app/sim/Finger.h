// A finger on the floating joystick, for `walk to` and the autoplay bot: pressed below the
// middle of the screen and held towards the next corner of a walkable path to a goal, the
// way a player steers, until the character is there (or as near as the floor lets it come,
// or held up within 1.5 m of it). Held up further away, it plans the path again.
// It presses and holds through the joystick finger every front end shares (JoystickFinger) and
// only queues pointer events; it never moves the character itself.
#pragma once

#include <cstdint>
#include <vector>

#include "app/common/JoystickFinger.h"
#include "platform/Math.h"

namespace sf {

class World;
class PlayerController;
class Button;

enum class WalkState { Idle, Walking, Arrived };

class Finger {
public:
    explicit Finger(World& world);

    // Plans a walk to `goal`; the finger goes down at the next Step.
    void WalkTo(const Vector3& goal);
    // Queues this frame's pointer event; call once before each frame. Walking turns into
    // Arrived (the finger lifted) when the last corner is reached.
    WalkState Step(double frameSeconds);
    // Lifts the finger now if it is down and forgets the walk.
    void Lift();

    WalkState State() const { return state_; }
    bool IsDown() const { return finger_.IsDown(); }
    double WalkSeconds() const { return elapsed_; }  // since the finger started moving
    // Metres on the floor from the character to the goal's end of the path.
    float DistanceLeft() const;
    Vector3 Goal() const { return goal_; }

private:
    void Plan();
    PlayerController* Player() const;
    void Queue();  // hands this frame's events to the world

    World& world_;
    JoystickFinger finger_;
    std::vector<PointerEvent> events_;
    std::vector<Vector3> corners_;
    Vector3 goal_{0.0f};
    WalkState state_ = WalkState::Idle;
    size_t next_ = 0;
    double elapsed_ = 0, sinceProgress_ = 0;
    Vector2 lastPlace_{0.0f};
};

// Where a finger taps the button: the centre of its rectangle on screen. False when it has
// none there (no rectangle or canvas, zero size, off screen): then only Press() reaches it.
bool TapPoint(const World& world, const Button& button, Vector2& point);

}  // namespace sf
