// The rewarded-ad calls that the game's buttons make, and the fixed receiver of each
// placement's reward. They go through the ads wrapper when the start-up scene has made one,
// and straight to the engine's ad service for a shop started on its own (tests, --scene).
#pragma once

#include "core/Enums.h"

namespace sf {

class GameObject;
class World;

namespace RewardedAds {

// A rewarded ad can be shown now.
bool isRewardedAvailable(World& world);
// A press without an ad: reported, nothing shown.
void rewardedVideoNotAvailable(World& world, adPlacements placement);
// Shows a rewarded ad for `placement`; when the service grants the reward, the placement's
// receiver is called once (cash_reward: the cash reward into the wallet; cash_multiplier:
// the level-up panel's doubled bonus; rush_hour: a rush). An ad closed early gives nothing.
// `target`: the asking button, where a cash reward's burst starts.
void ShowRewardedVideo(World& world, adPlacements placement, GameObject* target = nullptr);

// The cash reward: 50 per shelf open in the first shop and in each opened shop, at least 100.
int CashRewardAmount(World& world);

}  // namespace RewardedAds

}  // namespace sf
