// The character's movement under one finger: it runs at MainSpeed from the touch-down point
// towards the finger, turns smoothly towards that direction and coasts to a stop when the
// finger lifts. Bumping the area boundary, the staff desk and the shop door gives feedback.
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class Animator;
class DataManager;
class GeneralNotificationControl;
class Rigidbody;
class StaffPanelControl;

class PlayerController : public Component {
public:
    static inline PlayerController* Instance = nullptr;

    float MainSpeed = 7;         // world units per second
    float speed = 0;             // the speed of the last moving step
    float rotationOffset = -90;  // degrees added to the screen angle: screen right runs +x
    Vector2 lastMousePos{0.0f};  // the touch anchor; zero means none
    Animator* anim = nullptr;
    bool ismove = false;  // set before the first frame; while false "speed" stays 0
    bool canMove = true;  // the character obeys the joystick
    GeneralNotificationControl* generalNotification = nullptr;
    DataManager* data = nullptr;  // absent on the map
    StaffPanelControl* StaffPanelArea01 = nullptr;
    Vector2 deltaPos{0.0f};  // the last finger displacement from the anchor

    void Awake() override;
    void OnEnable() override;  // also listens to the walk animation's footsteps
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(Collision& collision) override;
    void OnCollisionStay(Collision& collision) override;
    void OnCollisionExit(Collision& collision) override;

    // True while the body runs: squared speed above 2, read from the body after the physics
    // step has resolved its contacts, so pushing against something reads as standing still.
    bool isPlayerMoving() const;
    // A footstep, called by the walk animation (as is the footstep manager's).
    void PlayWalkingSound();

    bool CanOpenStaffPanel() const { return CanOpenStaffPanel_; }
    void Inspect(Inspector& v) override;

private:
    Rigidbody* body_ = nullptr;
    bool CanOpenStaffPanel_ = true;
    bool permitDoorSound = true;
    Handle<Animator> footsteps_;  // the animation listened to, if it still exists
};

}  // namespace sf
