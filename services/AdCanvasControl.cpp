/*
 * Counts down from 5 to 0 on screen, then asks the ads manager for an interstitial. EnablePanel
 * resets the look, switches the object on and pops the box in. The end of that pop, or EnablePanel
 * itself when there is no box, starts Countdown, which finishes through DisablePanel. One instance
 * survives scene loads and is reached through the static Instance.
 */
#include "services/AdCanvasControl.h"

#include <cstdio>

#include "platform/Inspector.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/TimerManager.h"

namespace sf {

namespace {
constexpr float kPopSeconds = 0.25f;
constexpr float kGrowSeconds = 0.25f;
constexpr float kShrinkSeconds = 0.15f;
constexpr float kLastDigitSeconds = 0.4f;  // the 0 stays up this long before the ad
}  // namespace

void AdCanvasControl::Awake() {
    if (Instance && Instance != this) {  // a second start-up scene's copy goes
        GetWorld().Destroy(gameObject->Root());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(gameObject);
}

void AdCanvasControl::OnDestroy() {
    // A duplicate destroyed by Awake never became Instance, so its end must not clear the
    // survivor's pointer.
    if (Instance == this) Instance = nullptr;
}

void AdCanvasControl::ShowCounter() {
    if (!TimerText) return;
    std::snprintf(digit_, sizeof digit_, "%d", counter_);
    TimerText->text.assign(digit_);
}

void AdCanvasControl::EnablePanel() {
    if (canvasGroup) canvasGroup->alpha = 1;
    TweenManager& tweens = GetWorld().Tweens();
    if (Panel) Panel->transform.SetLocalScale(Vector3(0.0f));
    if (TimerText) {
        TimerText->text.assign("5");
        TimerText->transform().SetLocalScale(Vector3(1.0f));
    }
    // Must come before the pop ends, as the count starts only if the object is active by then.
    gameObject->SetActive(true);
    if (!Panel) {
        StartRoutine(Countdown());
        return;
    }
    tweens.Scale(Panel, 1.0f, kPopSeconds).SetEase(Ease::OutBack).SetLink(this).OnComplete([this] {
        // DisablePanel may have hidden the overlay during the pop; then no count starts.
        if (gameObject->ActiveInHierarchy()) StartRoutine(Countdown());
    });
}

Routine AdCanvasControl::Countdown() {
    counter_ = 5;
    ShowCounter();
    TweenManager& tweens = GetWorld().Tweens();
    // With the 5 already up, the 4 shows after 1 s and the 0 after 5 s; the last wait brings the
    // ad at about 5.4 s. Each pulse takes 0.25 + 0.15 = 0.4 s, so it ends before the next digit.
    while (true) {
        co_await WaitForSeconds{waitForOneSecond};
        --counter_;
        ShowCounter();
        if (TimerText) {
            GameObject* digit = TimerText->gameObject;
            tweens.Scale(digit, 1.2f, kGrowSeconds).SetLink(this).OnComplete([&tweens, digit] {
                tweens.Scale(digit, 1.0f, kShrinkSeconds).SetLink(digit);
            });
        }
        if (counter_ <= 0) break;
    }
    co_await WaitForSeconds{kLastDigitSeconds};
    AdsManager* ads = AdsManager::instance;
    if (ads && ads->isInterstitialAvailable()) {
        ads->ShowInterstitial(adPlacements::ad_on_door);
    } else {
        // The interval restarts here even without an ads manager; the branch that shows an ad
        // leaves the timer alone.
        if (TimerManager::instance) TimerManager::instance->ResetTimer();
        if (ads) ads->InterstitailAdsNotAvailable(adPlacements::ad_on_door);
    }
    DisablePanel();  // last: it switches this object off, which ends the routine
}

void AdCanvasControl::DisablePanel() {
    gameObject->SetActive(false);
    if (Panel) Panel->transform.SetLocalScale(Vector3(0.0f));
    if (canvasGroup) canvasGroup->alpha = 0;
    if (TimerText) {
        TimerText->text.assign("5");
        // Killed before the scale is reset, or a pulse still running would overwrite it.
        GetWorld().Tweens().Kill(TimerText->gameObject);
        TimerText->transform().SetLocalScale(Vector3(1.0f));
    }
}

void AdCanvasControl::Inspect(Inspector& v) {
    v.Field("counter", counter_);
}

}  // namespace sf
