/*
 * Shows a floating message with two tweens that start together, a climb of the object and a
 * delayed fade of its text. inUse is the gate: EnableNotification sets it and DisableNotification,
 * run by the fade's end or by a caller, clears it and kills both tweens by id.
 */
#include "progression/GeneralNotificationControl.h"

#include "platform/Inspector.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Text.h"

namespace sf {

namespace {
constexpr float kRise = 2.75f;  // world units the message climbs
constexpr float kRiseSeconds = 0.5f;
// The climb ends at 0.5 s and the fade runs from 0.75 s to 0.95 s, so the message hangs still for
// a quarter of a second first.
constexpr float kFadeDelay = 0.75f;  // the message is readable this long before it fades
constexpr float kFadeSeconds = 0.2f;
}  // namespace

// Slot numbers are reused as objects come and go, so the set of ids stays small over a
// long run.
void GeneralNotificationControl::NameTweens() {
    // Both ids are built together, so one test covers the pair; slot 12 gives
    // "notificationMovement#12" and "notificationfade#12".
    if (!movementId_.empty()) return;
    const std::string own = "#" + std::to_string(gameObject->Id().index);
    movementId_ = "notificationMovement" + own;
    fadeId_ = "notificationfade" + own;
}

const std::string& GeneralNotificationControl::MovementId() {
    NameTweens();
    return movementId_;
}

const std::string& GeneralNotificationControl::FadeId() {
    NameTweens();
    return fadeId_;
}

void GeneralNotificationControl::Prepare() {
    if (notificationText) notificationText->text.reserve(64);  // the messages are short
    NameTweens();
}

void GeneralNotificationControl::Awake() {
    Prepare();
}

void GeneralNotificationControl::EnableNotification(const Vector3& position, std::string_view text,
                                                    bool disbleAfterUse) {
    if (inUse) return;
    NameTweens();
    inUse = true;
    transform().SetPosition(position);
    if (notificationText) notificationText->text.assign(text);
    TweenManager& tweens = GetWorld().Tweens();
    // The target height is absolute: a message placed at y = 1 climbs to 3.75.
    tweens.MoveY(gameObject, position.y + kRise, kRiseSeconds)
        .SetEase(Ease::Linear)
        .SetId(movementId_);
    if (notificationText) {
        tweens.Fade(notificationText, &notificationText->color, 0.0f, kFadeSeconds)
            .SetDelay(kFadeDelay)
            .SetId(fadeId_)
            .OnComplete([this, disbleAfterUse] {
                if (disbleAfterUse) DisableNotification();
            });
    }
    gameObject->SetActive(true);
}

void GeneralNotificationControl::DisableNotification() {
    NameTweens();
    inUse = false;
    gameObject->SetActive(false);
    TweenManager& tweens = GetWorld().Tweens();
    tweens.Kill(movementId_);
    tweens.Kill(fadeId_);
    // The fade leaves the alpha at 0, or part way when cut short, so it is restored for the next
    // message, after the kill so that the tween cannot lower it again.
    if (notificationText) notificationText->color.a = 1.0f;
}

void GeneralNotificationControl::Inspect(Inspector& v) {
    v.Field("inUse", inUse);
    v.Field("text", notificationText ? notificationText->text : std::string());
    v.Field("alpha", notificationText ? notificationText->color.a : 0.0f);
}

}  // namespace sf
