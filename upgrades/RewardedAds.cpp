#include "upgrades/RewardedAds.h"

#include "core/Keys.h"

#include "core/Constants.h"
#include "money/CashManager.h"
#include "platform/Ads.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "progression/LevelUpBonusPanelControl.h"
#include "rush/RushManager.h"
#include "services/AdsManager.h"

namespace sf::RewardedAds {

namespace {

// Owner key of the one reward listener per ad service.
const int kRewardListener = 0;

void GiveReward(World& world, const AdEvent& e) {
    if (e.placement == AdPlacementName(adPlacements::cash_reward)) {
        if (CashManager::instance) CashManager::instance->UpdateMoney(CashRewardAmount(world));
    } else if (e.placement == AdPlacementName(adPlacements::cash_multiplier)) {
        if (LevelUpBonusPanelControl::Instance) LevelUpBonusPanelControl::Instance->GiveClaim2X();
    } else if (e.placement == AdPlacementName(adPlacements::rush_hour)) {
        if (RushManager::instance) RushManager::instance->GiveRush();
    }
}

}  // namespace

// With the start-up scene's ads wrapper every call goes through it (it pays the rewards);
// a shop started on its own, without the wrapper, talks to the ad service itself.
bool isRewardedAvailable(World& world) {
    if (AdsManager::instance) return AdsManager::instance->isRewardedAvailable();
    const AdService& ads = world.GetServices().Ads();
    return ads.IsInitialised() && ads.IsReady(AdFormat::Rewarded);
}

void rewardedVideoNotAvailable(World& /*world*/, adPlacements placement) {
    if (AdsManager::instance) {
        AdsManager::instance->rewardedVideoNotAvailable(placement);
        return;
    }
    LogLine("ads",
            std::string("no rewarded ad ready for ") + std::string(AdPlacementName(placement)));
}

void ShowRewardedVideo(World& world, adPlacements placement, GameObject* target) {
    if (AdsManager::instance) {
        AdsManager::instance->ShowRewardedVideo(placement, target);
        return;
    }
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
    return AdsManager::CashRewardAmount(world);  // the one rule, as the wrapper pays it
}

}  // namespace sf::RewardedAds
