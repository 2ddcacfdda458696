#include "app/sim/Finger.h"

#include "platform/Navigation.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"

namespace sf {

namespace {
constexpr float kArrive = 0.35f;       // metres from a corner that count as there
constexpr float kProgress = 0.05f;     // metres a frame must gain to count as moving
constexpr double kStuckSeconds = 0.5;  // held up this long: plan again
// Held up this near the end of the path, the character is as near as it can come: the goal
// is inside something solid the floor does not know of (a stock pile brought in with its
// shelf after the floor was baked), or someone stands on it.
constexpr float kBlockedNear = 1.5f;

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}
}  // namespace

Finger::Finger(World& world) : world_(world) {
    corners_.reserve(64);
    events_.reserve(4);
}

void Finger::Queue() {
    for (const PointerEvent& e : events_) world_.input.QueuePointer(e);
    events_.clear();
}

PlayerController* Finger::Player() const {
    return PlayerController::Instance ? PlayerController::Instance
                                      : world_.FindObjectOfType<PlayerController>();
}

void Finger::WalkTo(const Vector3& goal) {
    goal_ = goal;
    state_ = WalkState::Walking;
    elapsed_ = 0;
    sinceProgress_ = 0;
    Plan();
    if (PlayerController* p = Player()) lastPlace_ = Flat(p->transform().Position());
}

void Finger::Plan() {
    corners_.clear();
    next_ = 0;
    PlayerController* p = Player();
    if (p && world_.Navigation().FindPath(p->transform().Position(), goal_, corners_).Ok() &&
        !corners_.empty())
        return;
    corners_.clear();
    corners_.push_back(goal_);
}

void Finger::Lift() {
    finger_.Lift(events_);
    Queue();
    state_ = WalkState::Idle;
}

WalkState Finger::Step(double frameSeconds) {
    if (state_ != WalkState::Walking) return state_;
    PlayerController* player = Player();
    if (!player) return state_;
    const uint64_t steps = world_.time.physicsStepCount;
    if (!finger_.Ready(steps)) {  // goes down, or rests a moment before it moves
        finger_.Hold(Vector2(0.0f), world_.screen, steps, events_);
        Queue();
        return state_;
    }
    const Vector2 here = Flat(player->transform().Position());
    while (next_ < corners_.size() && glm::distance(here, Flat(corners_[next_])) < kArrive) ++next_;
    if (next_ == corners_.size()) {
        Lift();
        state_ = WalkState::Arrived;
        return state_;
    }
    const Vector2 dir = Normalized(Flat(corners_[next_]) - here);
    finger_.Hold(dir * JoystickFinger::Reach(world_.screen), world_.screen, steps, events_);
    Queue();
    elapsed_ += frameSeconds;
    // Held up by something it did not plan for (a customer, a closed door): plan again.
    if (glm::distance(here, lastPlace_) > kProgress || !player->canMove) {
        lastPlace_ = here;
        sinceProgress_ = 0;
    } else if ((sinceProgress_ += frameSeconds) > kStuckSeconds) {
        if (glm::distance(here, Flat(corners_.back())) < kBlockedNear) {
            Lift();
            state_ = WalkState::Arrived;
            return state_;
        }
        Plan();
        sinceProgress_ = 0;
    }
    return state_;
}

float Finger::DistanceLeft() const {
    PlayerController* p = Player();
    if (!p || corners_.empty()) return 0;
    return glm::distance(Flat(p->transform().Position()), Flat(corners_.back()));
}

bool TapPoint(const World& world, const Button& button, Vector2& point) {
    const RectTransform* rect = button.GetComponent<RectTransform>();
    if (!rect || !rect->RootCanvas()) return false;
    const Rect screen = rect->ScreenRect();
    if (screen.width <= 0 || screen.height <= 0) return false;
    point = screen.Center();
    return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(world.screen.width) &&
           point.y < static_cast<float>(world.screen.height);
}

}  // namespace sf
