// The rewarded-ad calls that the game's buttons make, and the fixed receiver of each
// placement's reward. These go to the engine's ad service directly until the game has its
// ads wrapper; the callers keep the wrapper's names so that switching over is one include.
#pragma once

#include "core/Enums.h"

namespace sf {

class World;

namespace RewardedAds {

// A rewarded ad can be shown now.
bool isRewardedAvailable(World& world);
// A press without an ad: reported, nothing shown.
void rewardedVideoNotAvailable(World& world, adPlacements placement);
// Shows a rewarded ad for `placement`; when the service grants the reward, the placement's
// receiver is called once (cash_reward: the cash reward into the wallet; cash_multiplier:
// the level-up panel's doubled bonus). An ad closed early gives nothing.
void ShowRewardedVideo(World& world, adPlacements placement);

// The cash reward: 50 per shelf open in the first shop and in each opened shop, at least 100.
int CashRewardAmount(World& world);

}  // namespace RewardedAds

}  // namespace sf
