/*
 * Draws the reward amount and the ad picture from what RewardedAds reports, and hands a press on
 * to it. UpdateButton runs when the wallet's money event fires or a rewarded ad loads. No separate
 * ready flag is kept: AdReady reads the picture back, while a press asks RewardedAds again.
 */
#include "upgrades/RewardedButtonControl.h"

#include <string>

#include "money/CashManager.h"
#include "platform/Ads.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "upgrades/RewardedAds.h"

namespace sf {

void RewardedButtonControl::OnEnable() {
    CashManager::OnMoneyIncreased.Subscribe(this, [this] { OnMoneyIncreased(); });
    GetWorld().GetServices().Ads().callbacks.Subscribe(this,
                                                       [this](const AdEvent& e) { OnAdEvent(e); });
}

// Both handlers capture this, so each subscription made in OnEnable is dropped here under the same
// key.
void RewardedButtonControl::OnDisable() {
    CashManager::OnMoneyIncreased.Unsubscribe(this);
    GetWorld().GetServices().Ads().callbacks.Unsubscribe(this);
}

void RewardedButtonControl::OnAdEvent(const AdEvent& e) {
    if (e.format != AdFormat::Rewarded) return;
    // Displayed switches the picture directly, without asking about availability; event types
    // other than these two leave the button as it was.
    if (e.type == AdEventType::Loaded)
        UpdateButton();
    else if (e.type == AdEventType::Displayed)
        ShowPicture(ButtonImage, NoAdsSprite);  // the ad now playing is no longer available
}

void RewardedButtonControl::OnMoneyIncreased() {
    UpdateButton();
}

void RewardedButtonControl::UpdateButton() {
    World& world = GetWorld();
    // A missing label skips only the text; the picture is still updated. A reward of 250 reads
    // "+$250".
    if (RewardText) {
        RewardText->text = "+$";
        RewardText->text += std::to_string(RewardedAds::CashRewardAmount(world));
    }
    ShowPicture(ButtonImage, RewardedAds::isRewardedAvailable(world) ? HasAdsSprite : NoAdsSprite);
}

void RewardedButtonControl::ShowRewardedVideo() {
    World& world = GetWorld();
    // Checked at press time because the picture dates from the last redraw. When no ad is
    // available, the press is reported and ends before the click sound and haptic.
    if (!RewardedAds::isRewardedAvailable(world)) {
        RewardedAds::rewardedVideoNotAvailable(world, adPlacements::cash_reward);
        return;
    }
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::ButtonSound, 1);
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::LightImpact);
    RewardedAds::ShowRewardedVideo(world, adPlacements::cash_reward,
                                   gameObject);  // the burst starts here
}

bool RewardedButtonControl::AdReady() const {
    return Shows(ButtonImage, HasAdsSprite);
}

void RewardedButtonControl::Inspect(Inspector& v) {
    v.Field("adReady", AdReady());
}

}  // namespace sf
