#include "upgrades/RewardedAds.h"

#include "core/Keys.h"

#include "core/Constants.h"
#include "money/CashManager.h"
#include "platform/Ads.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "progression/LevelUpBonusPanelControl.h"

namespace sf::RewardedAds {

namespace {

// Owner key of the one reward listener per ad service.
const int kRewardListener = 0;

void GiveReward(World& world, const AdEvent& e) {
    if (e.placement == AdPlacementName(adPlacements::cash_reward)) {
        if (CashManager::instance) CashManager::instance->UpdateMoney(CashRewardAmount(world));
    } else if (e.placement == AdPlacementName(adPlacements::cash_multiplier)) {
        if (LevelUpBonusPanelControl::Instance) LevelUpBonusPanelControl::Instance->GiveClaim2X();
    }
}

}  // namespace

bool isRewardedAvailable(World& world) {
    const AdService& ads = world.GetServices().Ads();
    return ads.IsInitialised() && ads.IsReady(AdFormat::Rewarded);
}

void rewardedVideoNotAvailable(World& /*world*/, adPlacements placement) {
    LogLine("ads",
            std::string("no rewarded ad ready for ") + std::string(AdPlacementName(placement)));
}

void ShowRewardedVideo(World& world, adPlacements placement) {
    AdService& ads = world.GetServices().Ads();
    if (!ads.IsReady(AdFormat::Rewarded)) {
        rewardedVideoNotAvailable(world, placement);
        return;
    }
    if (!ads.callbacks.IsSubscribed(&kRewardListener))
        ads.callbacks.Subscribe(&kRewardListener, [&world](const AdEvent& e) {
            if (e.type == AdEventType::RewardReceived && e.format == AdFormat::Rewarded)
                GiveReward(world, e);
            else if (e.type == AdEventType::Hidden && e.format == AdFormat::Rewarded)
                world.GetServices().Ads().Load(AdFormat::Rewarded);  // the next one
        });
    ads.Show(AdFormat::Rewarded, AdPlacementName(placement));
}

int CashRewardAmount(World& world) {
    const SaveStore& saves = world.GetServices().Saves();
    const PrefStore& prefs = world.GetServices().Prefs();
    auto open = [&](int area) { return saves.GetInt(Keys::ShelvesBought.For(area), 0) + 1; };
    int shelves = open(1);
    for (int area = 2; area <= 3; ++area)
        if (prefs.GetInt(Keys::AreaOpened.For(area), 0) == 1) shelves += open(area);
    // In single precision, as the payment computes it.
    const int amount = static_cast<int>(static_cast<float>(shelves) * 0.5f * 100.0f);
    return amount < 100 ? 100 : amount;
}

}  // namespace sf::RewardedAds
