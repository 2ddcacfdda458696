/*
 * Drives the character's rigidbody from the finger in physics steps and turns its collisions into
 * notices, the staff panel and door effects. While the joystick is touched, FixedUpdate measures
 * the finger from an anchor and sets velocity and facing; otherwise it drops the anchor and lets
 * the body slow down. The collision callbacks share a latch that keeps the staff panel from
 * opening again until the character has been away from the desk for a moment. Other classes stop
 * the steering by clearing canMove.
 */
#include "player/PlayerController.h"

#include <cmath>

#include "core/DataManager.h"
#include "core/Tags.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Inspector.h"
#include "platform/Rigidbody.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "player/JoyStickController.h"
#include "progression/GeneralNotificationControl.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "staff/StaffPanelControl.h"

namespace sf {

namespace {
constexpr float kTurnRate = 9;         // slerp factor per second of physics time
constexpr float kCoastDivisor = 1.5f;  // velocity divided by this each step without a finger
constexpr float kNoteHeight = 3.5f;
constexpr float kDoorCreakPause = 0.75f;  // seconds before the door creaks again
constexpr float kDeskAwayTime = 0.5f;     // away from the desk this long before it opens again
}  // namespace

void PlayerController::Awake() {
    Instance = this;
    body_ = GetComponent<Rigidbody>();
}

void PlayerController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Without a consent control (it comes later) consent counts as settled.
void PlayerController::OnEnable() {
    canMove = true;
    // The animator actually subscribed to is remembered, so OnDisable unsubscribes from that one
    // even if anim has been pointed elsewhere since.
    Animator* walk = anim ? anim : gameObject->GetComponentInChildren<Animator>();
    footsteps_ = walk;
    if (walk) walk->onFootstep.Subscribe(this, [this] { PlayWalkingSound(); });
}

void PlayerController::OnDisable() {
    if (Animator* walk = footsteps_.Get()) walk->onFootstep.Unsubscribe(this);
    footsteps_ = {};
}

void PlayerController::Start() {
    ismove = true;
}

void PlayerController::FixedUpdate() {
    if (!body_) return;
    const JoyStickController* joystick = JoyStickController::Instance;
    const float dt = GetWorld().time.fixedDeltaTime;
    Vector3 velocity = body_->velocity;
    if (joystick && joystick->Touched && canMove) {
        const Vector2 m = GetWorld().input.PointerPosition();
        // A near-zero anchor means the touch has just begun, so the finger's present place becomes
        // the anchor. It then stays put until the joystick is released or canMove goes false.
        if (SqrMagnitude(lastMousePos) < 1e-10f) lastMousePos = m;
        deltaPos = m - lastMousePos;
        const float angle = std::atan2(deltaPos.y, deltaPos.x) * kRad2Deg;
        // With the offset of -90, a finger to the right (0 degrees) gives a yaw of 90 and a finger
        // straight up (90 degrees) gives 0.
        const Quaternion target = AngleAxisDegrees(-(angle + rotationOffset), {0, 1, 0});
        transform().SetRotation(Slerp(transform().Rotation(), target, dt * kTurnRate));
        // Only the direction of the drag counts: a short drag runs as fast as a long one. The
        // vertical velocity is kept, so gravity goes on working.
        const Vector2 d = Normalized(deltaPos);
        speed = MainSpeed;
        velocity = {d.x * speed, velocity.y, d.y * speed};
    } else {
        lastMousePos = Vector2(0.0f);
        // The division is per physics step, not per second, so another step length changes the
        // coasting distance. From 7 the speed falls to 4.67, 3.11, 2.07 and 1.38; the last,
        // squared, is about 1.9, which isPlayerMoving reads as standing.
        velocity /= kCoastDivisor;
    }
    body_->velocity = velocity;
    if (anim) anim->SetFloat("speed", ismove ? std::sqrt(SqrMagnitude(velocity)) : 0.0f);
}

bool PlayerController::isPlayerMoving() const {
    // The body's velocity as the physics step left it: running head-on into the desk has had
    // its part into the desk removed, running past it has not.
    return body_ && SqrMagnitude(body_->velocity) > 2;
}

void PlayerController::OnCollisionEnter(Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag(Tags::AreaBoundary)) {
        if (generalNotification)
            generalNotification->EnableNotification(
                transform().Position() + Vector3(0, kNoteHeight, 0), "UNLOCK ALL SHELVES", false);
    } else if (other->CompareTag(Tags::Staff) && data) {
        // The first area wants one shelf unlocked before the desk responds; elsewhere none is
        // needed.
        const int needed = data->areaNumber == 1 ? 1 : 0;
        if (canMove && data->shelfUnlockNumber >= needed && CanOpenStaffPanel_ &&
            !isPlayerMoving()) {
            CanOpenStaffPanel_ = false;
            if (StaffPanelArea01) StaffPanelArea01->OpenPanel();
        }
    } else if (other->CompareTag(Tags::Door) && canMove) {
        if (permitDoorSound) {
            if (HapticManager::instance)
                HapticManager::instance->PlayHaptic(HapticType::LightImpact);
            if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::DoorCreak, 1);
            permitDoorSound = false;
            GetWorld()
                .Tweens()
                .DelayedCall(kDoorCreakPause, [this] { permitDoorSound = true; })
                .SetLink(this);
        }
        // Outside the creak's pause on purpose of order: a door contact with canMove set reaches
        // this call even while the sound is held back.
        if (data) data->ActivateFirstCustomer();
    }
}

void PlayerController::OnCollisionStay(Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(Tags::Staff)) return;
    // Contact with the desk cancels a reopening scheduled by OnCollisionExit. Without this, a
    // brief bounce off the desk would let the timer raise the latch while the character still
    // stands there.
    GetWorld().Tweens().Kill("AssitantPanelOpen");
    CanOpenStaffPanel_ = false;
}

void PlayerController::OnCollisionExit(Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag(Tags::AreaBoundary)) {
        if (generalNotification) generalNotification->DisableNotification();
    } else if (other->CompareTag(Tags::Staff)) {
        GetWorld()
            .Tweens()
            .DelayedCall(kDeskAwayTime, [this] { CanOpenStaffPanel_ = true; })
            .SetId("AssitantPanelOpen")
            .SetLink(this);
    }
}

void PlayerController::PlayWalkingSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::FootStep, 1);
}

void PlayerController::Inspect(Inspector& v) {
    v.Field("MainSpeed", MainSpeed);
    v.Field("speed", speed);
    v.Field("rotationOffset", rotationOffset);
    v.Field("lastMousePos", lastMousePos);
    v.Field("ismove", ismove);
    v.Field("canMove", canMove);
    v.Field("deltaPos", deltaPos);
    v.Field("CanOpenStaffPanel", CanOpenStaffPanel_);
    v.Field("velocity", body_ ? body_->velocity : Vector3(0.0f));
}

}  // namespace sf
