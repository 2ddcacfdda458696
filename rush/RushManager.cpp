/*
 * Runs a rush from offer to end. EnableRushButton offers it, or waits for OnAdEvent to report a
 * loaded ad; a press or a reward then leads to Rush, which applies the boosts and starts
 * CountDown, and EndRush takes them back at zero. The rush flag and timer are copied to
 * RushCarryOver as they change, so that the next scene's Awake can read them and its Start can
 * resume the rush. Rush and EndRush work as a pair, since the cash bonus is added by one and
 * subtracted by the other.
 */
#include "rush/RushManager.h"

#include <charconv>

#include "core/DataManager.h"
#include "core/Keys.h"
#include "money/CashManager.h"
#include "platform/Ads.h"
#include "platform/Collider.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rush/RushButtonControl.h"
#include "rush/RushCarryOver.h"
#include "services/AdsManager.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/DeliveryBoyManager.h"
#include "upgrades/RewardedAds.h"

namespace sf {

namespace {
constexpr float kRushSeconds = 60;
constexpr float kVignetteAlpha = 0.25f, kVignettePulse = 0.5f;
constexpr std::string_view kVignetteId = "goldenVig";
}  // namespace

// ---------------------------------------------------------------- lifecycle

void RushManager::Awake() {
    instance = this;
    RushCarryOver& carried = *RushCarryOver::Instance(GetWorld());
    rush = carried.rush;
    timer = carried.timer;
    if (!moneyMat) moneyMat = &GetWorld().materials.Get("money");
    reachBefore_.reserve(2 * kProductCount);  // one per assistant
}

void RushManager::Start() {
    SetMoneyTexture(normalTexture);  // undoes a rush cut short by leaving a scene
    // With 6 s left the rush goes on; with exactly 5 it is dropped, and Carry overwrites the old
    // record so that a later scene doesn't find it.
    if (rush && timer > kCarryOverMin) {
        Rush(true);
        return;
    }
    rush = false;
    timer = kRushSeconds;
    Carry();
    const DataManager* data = DataManager::Instance;
    if (rushButtonControl && (!data || data->numOfAssitantUnlocked < 2)) {
        // NotOffered starts a 0.25 s shrink, so the scale is then set to 0 to keep the button from
        // showing at full size on entry.
        rushButtonControl->RushButtonState(RushState::NotOffered);
        rushButtonControl->transform().SetLocalScale(Vector3(0.0f));  // hidden from the start
    }
}

void RushManager::OnEnable() {
    GetWorld().GetServices().Ads().callbacks.Subscribe(this,
                                                       [this](const AdEvent& e) { OnAdEvent(e); });
    // The wrapper pays the reward of "rush_hour"; without it (a shop started on its own) the
    // fallback in RewardedAds calls GiveRush.
    if (AdsManager::instance)
        AdsManager::instance->rushHourReward.Subscribe(this, [this] { GiveRush(); });
}

void RushManager::OnDisable() {
    // Both handlers capture this object, so they are removed here and bound again by the next
    // OnEnable.
    GetWorld().GetServices().Ads().callbacks.Unsubscribe(this);
    if (AdsManager::instance) AdsManager::instance->rushHourReward.Unsubscribe(this);
}

void RushManager::OnDestroy() {
    // A newer manager may already have taken instance in its own Awake, and then it must stay.
    if (instance == this) instance = nullptr;
}

void RushManager::Carry() {
    if (RushCarryOver* carried = RushCarryOver::instance) {
        carried->rush = rush;
        carried->timer = timer;
    }
}

// ---------------------------------------------------------------- offers

void RushManager::EnableRushButton() {
    if (!rushButtonControl || rush) return;
    // The free first rush needs no ad, so it is offered at once.
    const bool free = GetWorld().GetServices().Prefs().GetInt(Keys::FirstRushTaken.Name(), 0) == 0;
    if (free || RewardedReady()) {
        rushButtonControl->RushButtonState(RushState::Offered);
        return;
    }
    // No ad is ready, so the offer waits: OnAdEvent shows the button when a rewarded ad loads,
    // unless DisableRushButton clears the flag first.
    rushScheduled = true;
    AdService& ads = GetWorld().GetServices().Ads();
    if (ads.IsInitialised()) ads.Load(AdFormat::Rewarded);
}

void RushManager::DisableRushButton(float /*delay*/) {
    // Clearing the flag keeps an ad that loads later from bringing the withdrawn offer back; a
    // running rush keeps its countdown look.
    rushScheduled = false;
    if (rushButtonControl && !rush) rushButtonControl->RushButtonState(RushState::NotOffered);
}

bool RushManager::Offered() const {
    return rushScheduled ||
           (rushButtonControl && rushButtonControl->rushState == RushState::Offered);
}

void RushManager::OnAdEvent(const AdEvent& e) {
    if (e.format != AdFormat::Rewarded) return;
    if (e.type == AdEventType::Loaded && rushScheduled) {
        rushScheduled = false;
        if (rushButtonControl && !rush) rushButtonControl->RushButtonState(RushState::Offered);
    }
}

bool RushManager::RewardedReady() const {
    return RewardedAds::isRewardedAvailable(GetWorld());
}

void RushManager::ShowRewarded() {
    GameObject* at = rushButtonControl ? rushButtonControl->gameObject : nullptr;
    RewardedAds::ShowRewardedVideo(GetWorld(), adPlacements::rush_hour, at);
}

void RushManager::RewardedNotAvailable() {
    RewardedAds::rewardedVideoNotAvailable(GetWorld(), adPlacements::rush_hour);
    if (AdsManager::instance) return;  // the wrapper keeps its own loads going
    AdService& ads = GetWorld().GetServices().Ads();
    if (ads.IsInitialised()) ads.Load(AdFormat::Rewarded);
}

void RushManager::GiveRush() {
    if (rush) return;  // a second reward while one runs would stack the bonus
    Rush(false);
}

// ---------------------------------------------------------------- the rush

float RushManager::ReachOf(const DeliveryBoyManager& boy) {
    // SetReach looks in the same order, so a radius read here is given back to the same sphere.
    if (boy.reach) return boy.reach->radius;
    const Transform& t = boy.transform();
    if (t.ChildCount() == 0) return 0;
    const auto* sphere = t.GetChild(0)->gameObject->GetComponent<SphereCollider>();
    return sphere ? sphere->radius : 0;
}

void RushManager::SetReach(DeliveryBoyManager& boy, float radius) {
    if (boy.reach) {
        boy.reach->radius = radius;
        return;
    }
    Transform& t = boy.transform();
    if (t.ChildCount() == 0) return;
    if (auto* sphere = t.GetChild(0)->gameObject->GetComponent<SphereCollider>())
        sphere->radius = radius;
}

// Call this only while no rush runs in this manager: a second call would add the bonus twice and
// record the widened 6 m as each assistant's own reach. With startFromPrevious the timer keeps the
// value that Awake took from RushCarryOver.
void RushManager::Rush(bool startFromPrevious) {
    rush = true;
    if (!startFromPrevious) timer = kRushSeconds;
    // Added rather than set, so that other changes to increaseAmount during the rush survive when
    // EndRush subtracts the same 5.
    if (CashManager::instance) CashManager::instance->increaseAmount += kBonus;
    SetMoneyTexture(goldTexture);
    // Each assistant's own reach is kept, to be given back when the rush ends.
    reachBefore_.assign(alldeliveryman.size(), 0.0f);
    for (size_t i = 0; i < alldeliveryman.size(); ++i)
        if (DeliveryBoyManager* boy = alldeliveryman[i]) {
            reachBefore_[i] = ReachOf(*boy);
            SetReach(*boy, kReach);
        }
    if (rushButtonControl) rushButtonControl->RushButtonState(RushState::Running);
    if (goldenVignette) {
        TweenManager& tweens = GetWorld().Tweens();
        tweens.Kill(kVignetteId);
        goldenVignette->color.a = 0;
        // The alpha climbs from 0 to 0.25 in 0.5 s and back, endlessly, so EndRush has to kill
        // this id to stop it.
        tweens.Fade(goldenVignette, &goldenVignette->color, kVignetteAlpha, kVignettePulse)
            .SetLoops(-1, LoopType::Yoyo)
            .SetId(kVignetteId);
    }
    Carry();
    StartRoutine(CountDown());
}

void RushManager::ShowTimer() {
    if (!timerText) return;
    // The buffer has room for the colon and any int. to_chars writes no terminator, so the length
    // comes from its end pointer; a timer of 42 gives ":42".
    char text[16] = ":";
    const auto r = std::to_chars(text + 1, text + sizeof text, static_cast<int>(timer));
    const std::string_view shown(text, static_cast<size_t>(r.ptr - text));
    if (timerText->text != shown) timerText->text.assign(shown);
}

Routine RushManager::CountDown() {
    ShowTimer();
    while (timer > 0) {
        co_await WaitForSeconds{1};
        timer -= 1;
        // Copied every second because the scene can go at any moment; the carried time is then
        // about a second out at most.
        Carry();
        ShowTimer();
    }
    EndRush();
}

void RushManager::EndRush() {
    GetWorld().Tweens().Kill(kVignetteId);
    if (goldenVignette) goldenVignette->color.a = 0;
    rush = false;
    if (rushButtonControl) rushButtonControl->RushButtonState(RushState::NotOffered);
    if (CashManager::instance) CashManager::instance->increaseAmount -= kBonus;
    SetMoneyTexture(normalTexture);
    // The boost ends with the rush: every assistant gets back its own reach, the one of the
    // assistants' magnet level (bought during the rush too), else the one it had before.
    const DataManager* data = DataManager::Instance;
    const AssistantUpdateManager* magnet = data ? data->assistantUpdateManager : nullptr;
    // Assistants added to the list after the rush began have no saved reach and are skipped. A
    // saved 0, as for an assistant without a sphere, restores nothing.
    for (size_t i = 0; i < alldeliveryman.size() && i < reachBefore_.size(); ++i) {
        DeliveryBoyManager* boy = alldeliveryman[i];
        if (!boy) continue;
        if (magnet && boy->reach)
            boy->SetMagnet(magnet->currentRadious);
        else if (reachBefore_[i] > 0)
            SetReach(*boy, reachBefore_[i]);
    }
    // Reset before Carry, so that the next scene finds no running rush and a full 60 seconds.
    timer = kRushSeconds;
    Carry();
    ShowTimer();
}

void RushManager::SetMoneyTexture(const char* picture) {
    if (moneyMat) moneyMat->SetTexture("_BaseMap", picture);
}

void RushManager::Inspect(Inspector& v) {
    v.Field("rush", rush);
    v.Field("timer", timer);
    v.Field("rushScheduled", rushScheduled);
    v.Field("alldeliveryman", alldeliveryman);
    v.Field("rushButtonControl", rushButtonControl);
    v.Field("goldenVignette", goldenVignette);
    v.Field("timerText", timerText);
}

}  // namespace sf
