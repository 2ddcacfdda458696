#include <gtest/gtest.h>

#include "core/Constants.h"
#include "platform/Ads.h"
#include "platform/null/ScriptedAdService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/upgrades/UpgradeFixture.h"
#include "upgrades/RewardedAds.h"

namespace sf {
namespace {

using Buttons = UpgradeFixture;

TEST_F(Buttons, APriceButtonIsAffordableFromExactlyItsPriceAndFollowsTheWallet) {
    UpdateButtonControl& b = *upgrades->magnetButton;
    b.Price = 120;
    Money(120);
    b.UpdateButton();
    EXPECT_EQ(b.PriceText->text, "$120");
    EXPECT_TRUE(b.Affordable());
    Money(119);  // the wallet's change redraws it
    EXPECT_FALSE(b.Affordable());
    // Switched off, it misses the wallet's changes until it is refreshed.
    b.gameObject->SetActive(false);
    Money(500);
    b.gameObject->SetActive(true);
    EXPECT_FALSE(b.Affordable());
    Money(501);
    EXPECT_TRUE(b.Affordable());
}

TEST_F(Buttons, TheCashRewardCountsTheOpenShelvesOfTheOpenedShops) {
    struct Case {
        int bought1, bought2, bought3;
        bool open2, open3;
        int amount;
    };
    const Case cases[] = {
        {0, 0, 0, false, false, 100},                               // S = 1: the floor, not 50
        {1, 0, 0, false, false, 100},                               // S = 2
        {2, 0, 0, false, false, 150}, {4, 2, 0, true, false, 400},  // 5 + 3
        {4, 2, 6, true, true, 750},                                 // 5 + 3 + 7
        {4, 2, 6, false, true, 600},  // shop 2 not opened: its shelves do not count
    };
    for (const Case& c : cases) {
        Saves().SetInt("unlockNum1", c.bought1);
        Saves().SetInt("unlockNum2", c.bought2);
        Saves().SetInt("unlockNum3", c.bought3);
        Prefs().SetInt("Area2", c.open2 ? 1 : 0);
        Prefs().SetInt("Area3", c.open3 ? 1 : 0);
        EXPECT_EQ(RewardedAds::CashRewardAmount(world), c.amount) << c.bought1 << c.bought2;
        RewardedButtonControl& r = *upgrades->magnetAdbutton;
        r.UpdateButton();
        EXPECT_EQ(r.RewardText->text, "+$" + std::to_string(c.amount));
    }
}

TEST_F(Buttons, ARewardedButtonShowsTheAdStateAndPaysOnlyThroughTheReward) {
    auto& ads = static_cast<ScriptedAdService&>(world.GetServices().Ads());
    RewardedButtonControl& a = *upgrades->magnetAdbutton;
    RewardedButtonControl& b = *upgrades->capacityAdbutton;
    Saves().SetInt("unlockNum1", 3);  // 4 shelves: $200
    Money(0);
    ads.SetNoFill(AdFormat::Rewarded, true);
    Frames(2);
    a.ShowRewardedVideo();  // no ad: nothing happens
    Frames(2);
    EXPECT_EQ(Wallet(), 0);
    EXPECT_FALSE(a.AdReady());
    // The ads wrapper tries again 2 s after a failed load; the scripted load takes 30 pumps.
    ads.SetNoFill(AdFormat::Rewarded, false);
    Frames(140);  // loaded: every switched-on button shows it
    EXPECT_TRUE(a.AdReady());
    EXPECT_TRUE(b.AdReady());
    a.ShowRewardedVideo();
    Frames(2);  // displayed: no button offers the ad that now plays
    EXPECT_FALSE(a.AdReady());
    EXPECT_FALSE(b.AdReady());
    ads.Close(true);
    Frames(2);
    EXPECT_EQ(Wallet(), 200);
    // An ad closed early gives nothing. The wrapper loaded the next one when the last closed.
    Frames(40);
    ASSERT_TRUE(ads.IsReady(AdFormat::Rewarded));
    b.ShowRewardedVideo();
    Frames(2);
    ads.Close(false);
    Frames(2);
    EXPECT_EQ(Wallet(), 200);
}

}  // namespace
}  // namespace sf
