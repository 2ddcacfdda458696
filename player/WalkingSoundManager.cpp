/*
 * Plays a footstep sound each time the figure's Animator raises onFootstep, for as long as the
 * component is enabled. The joystick and isPlayer are tested at every step rather than when
 * subscribing, so either may change while it listens.
 */
#include "player/WalkingSoundManager.h"

#include "platform/Animator.h"
#include "platform/Inspector.h"
#include "player/JoyStickController.h"
#include "services/AudioManager.h"

namespace sf {

void WalkingSoundManager::OnEnable() {
    if (auto* anim = gameObject->GetComponentInChildren<Animator>())
        anim->onFootstep.Subscribe(this, [this] { PlayWalkingSound(); });
}

void WalkingSoundManager::OnDisable() {
    if (auto* anim = gameObject->GetComponentInChildren<Animator>(true))
        anim->onFootstep.Unsubscribe(this);
}

void WalkingSoundManager::PlayWalkingSound() {
    const JoyStickController* joystick = JoyStickController::Instance;
    if (!joystick || !joystick->Touched || !isPlayer) return;
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::FootStep, 0.5f);
}

void WalkingSoundManager::Inspect(Inspector& v) {
    v.Field("isPlayer", isPlayer);
}

}  // namespace sf
