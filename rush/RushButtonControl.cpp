/*
 * Turns a press on the rush button into a free or ad-paid rush, and redraws the button when it is
 * given a new state. The press handler doesn't change the look itself: it calls RushManager, whose
 * Rush calls back into RushButtonState with Running. The saved FirstRushTaken flag links both
 * halves, choosing the free path on a press and hiding the ad sign on a free offer.
 */
#include "rush/RushButtonControl.h"

#include "core/Constants.h"
#include "core/Keys.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rush/RushManager.h"

namespace sf {

namespace {
constexpr float kScaleTime = 0.25f;  // the button pops in and out this fast
}

void RushButtonControl::Awake() {
    if (auto* button = GetComponent<Button>())
        button->onClick.Subscribe(this, [this] { OnRushButtonPressed(); });
}

void RushButtonControl::OnRushButtonPressed() {
    if (rushState == RushState::Running) return;
    RushManager* rush = RushManager::instance;
    if (!rush) return;
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    // The flag is set before the rush starts, so the free path is taken once; a missing value
    // reads as 0 and counts as not taken.
    if (prefs.GetInt(Keys::FirstRushTaken.Name(), 0) == 0) {
        prefs.SetInt(Keys::FirstRushTaken.Name(), 1);  // the first rush is on the house
        rush->Rush(false);
        return;
    }
    if (rush->RewardedReady())
        rush->ShowRewarded();  // the rush comes with the reward (RushManager::GiveRush)
    else
        rush->RewardedNotAvailable();
}

void RushButtonControl::RushButtonState(RushState state) {
    rushState = state;
    TweenManager& tweens = GetWorld().Tweens();
    switch (state) {
        case RushState::Running:
            if (videoIcon) videoIcon->SetActive(false);
            if (Glow) Glow->SetActive(false);
            if (RushButton) {
                // A killed tween can leave the scale partway, so the body and then the whole
                // button are set back to full size.
                tweens.Kill(RushButton->name);
                RushButton->transform.SetLocalScale(Vector3(1.0f));
            }
            tweens.Kill(gameObject);
            transform().SetLocalScale(Vector3(1.0f));
            if (timerText) timerText->gameObject->SetActive(true);
            break;
        case RushState::Offered:
            // A repeated offer leaves a body that is already animating alone instead of starting
            // the pop-in again.
            if (RushButton && tweens.IsTweening(RushButton)) break;
            if (Glow) Glow->SetActive(true);
            // Stops a shrink begun by NotOffered, which would pull against the pop-in; the body's
            // pulse waits until that pop-in completes.
            tweens.Kill(gameObject);
            tweens.Scale(gameObject, 1.0f, kScaleTime).SetEase(Ease::OutBack).OnComplete([this] {
                Constants::EnticingAnimation(RushButton, 1, 0);
            });
            if (timerText) timerText->gameObject->SetActive(false);
            if (videoIcon)
                videoIcon->SetActive(
                    GetWorld().GetServices().Prefs().GetInt(Keys::FirstRushTaken.Name(), 0) != 0);
            break;
        case RushState::NotOffered:
            if (timerText) timerText->gameObject->SetActive(false);
            if (RushButton) tweens.Kill(RushButton->name);
            tweens.Kill(gameObject);
            tweens.Scale(gameObject, 0.0f, kScaleTime).SetEase(Ease::InBack);
            if (RushButton) RushButton->transform.SetLocalScale(Vector3(1.0f));
            break;
    }
}

void RushButtonControl::Inspect(Inspector& v) {
    v.Field("rushState", rushState);
    v.Field("Glow", Glow);
    v.Field("RushButton", RushButton);
    v.Field("timerText", timerText);
    v.Field("videoIcon", videoIcon);
}

}  // namespace sf
