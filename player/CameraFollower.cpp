/*
 * Glides its component after a target in physics steps; on start it also limits input to one
 * touch, asks for 60 frames a second and eases the main camera's field of view to 60.
 */
#include "player/CameraFollower.h"

#include "platform/Camera.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace sf {

void CameraFollower::Start() {
    Device& device = GetWorld().GetServices().GetDevice();
    device.multiTouchEnabled = false;  // one finger drives the game; a second would jerk it
    device.SetTargetFrameRate(60);
    if (Camera* cam = Camera::Main(GetWorld()))
        GetWorld().Tweens().Float(cam, &cam->fieldOfView, 60.0f, 0.75f);
}

void CameraFollower::FixedUpdate() {
    if (!target) return;
    const Vector3 goal = target->Position() + offset;
    // SmoothDamp reads and updates velocity, so it must survive between steps; clearing it would
    // restart the glide from rest.
    transform().SetPosition(SmoothDamp(transform().Position(), goal, velocity, smoothSpeed,
                                       GetWorld().time.fixedDeltaTime));
}

void CameraFollower::Inspect(Inspector& v) {
    v.Field("target", target);
    v.Field("smoothSpeed", smoothSpeed);
    v.Field("offset", offset);
    v.Field("velocity", velocity);
}

}  // namespace sf
