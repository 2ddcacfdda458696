/*
 * Runs a looping tilt on a tick object, with the caller's id as the only link between starting and
 * stopping it, so both calls must pass the same id.
 */
#include "upgrades/TickWobble.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace sf {

void StartTickWobble(GameObject* tick, std::string_view id) {
    if (!tick) return;
    TweenManager& tweens = tick->GetWorld().Tweens();
    if (tweens.IsTweening(id)) return;
    tweens.Kill(id);
    tick->transform.SetRotation(EulerDegrees(0, 0, 0));
    TweenSequence wobble = tweens.Sequence();
    // Six turns of 0.07 seconds take 0.42, so with the rest one cycle lasts 1.42 seconds.
    constexpr float kSwing = 0.07f;
    for (float z : {20.0f, 0.0f, -20.0f, 0.0f, 20.0f, 0.0f})
        wobble.Append(tweens.Rotate(tick, {0, 0, z}, kSwing));
    wobble.AppendInterval(1.0f);
    wobble.SetLoops(-1, LoopType::Restart).SetId(id).SetLink(tick);
    tick->SetActive(true);
}

void StopTickWobble(GameObject* tick, std::string_view id) {
    if (!tick) return;
    TweenManager& tweens = tick->GetWorld().Tweens();
    tick->SetActive(false);
    if (tweens.IsTweening(id)) tweens.Kill(id);
    // The kill can land mid-swing, say at 20 degrees, so the rotation is reset.
    tick->transform.SetRotation(EulerDegrees(0, 0, 0));
}

}  // namespace sf
