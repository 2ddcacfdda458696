/*
 * Buys assistant upgrades through the upgrade manager and checks the wallet, the progress bars,
 * the tab's buttons and the values that reach a hired assistant. The first two tests work on the
 * staff fixture's running shop, where setting the money comes before each purchase because price
 * and affordability are judged against the wallet. The last test builds its own worlds, writes
 * saved levels between two scene loads and checks what the second load makes of them.
 */
#include <gtest/gtest.h>

#include "platform/Collider.h"
#include "platform/Log.h"
#include "tests/staff/StaffFixture.h"

namespace sf {
namespace {

using AssistantUpgrades = StaffFixture;

// Takes the three upgrades one after another on the same assistant, so the values checked after
// the loop are the sum of all the purchases.
TEST_F(AssistantUpgrades, EachUpgradeClimbsToItsLimitAndEveryAssistantGetsIt) {
    struct Case {
        const char* name;
        AssitantUpdateType kind;
        float from, to;
        int purchases;
        float barAtStart;
    };
    // Speed covers 2.1 in seven purchases, 0.3 each, and the magnet 2.5 in five. The bar need not
    // start empty: a magnet level of 3.5 is measured from 2.6 over a span of 3.4, which gives
    // about 0.26.
    const Case cases[] = {
        {"speed", AssitantUpdateType::Speed, 3.0f, 5.1f, 7, 0.0f},
        {"capacity", AssitantUpdateType::Capacity, 6, 7, 1, 6.0f / 7},
        {"magnet", AssitantUpdateType::Magnet, 3.5f, 6.0f, 5, (3.5f - 2.6f) / 3.4f},
    };
    Buy(2);
    Money(1000);
    // The assistant is hired before the upgrades, so the checks on it after the loop show that
    // purchases reach one already at work.
    hire->UnlockAsst(ShelfType::Apple);
    auto* boy = Data().appleBoy->GetComponent<DeliveryBoyManager>();
    AssistantUpgradePanelControl& tab = *assistants->assistantUpgradePanelControls[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int k = static_cast<int>(c.kind);
        // Reads the manager's field at each call, so the same lambda serves before and after the
        // purchases.
        auto level = [&] {
            return c.kind == AssitantUpdateType::Speed      ? assistants->currentSpeed
                   : c.kind == AssitantUpdateType::Capacity ? float(assistants->currentCapacity)
                                                            : assistants->currentRadious;
        };
        // Starting from 6 leaves one step to the limit of 7, and the bar starts at 6/7.
        if (c.kind == AssitantUpdateType::Capacity) assistants->currentCapacity = 6;
        assistants->OnMoneyIncreased();
        EXPECT_NEAR(assistants->Fill(k), c.barAtStart, 1e-3f);
        for (int i = 0; i < c.purchases; ++i) {
            // The wallet is set afresh for each purchase and the price is read before the press,
            // so what is left must be exactly 100000 less that price.
            Money(100000);
            int price = 0;
            ASSERT_TRUE(assistants->PriceOf(k, price));
            assistants->OnUpdateButtonPressed(k);
            EXPECT_EQ(Wallet(), 100000 - price);
        }
        EXPECT_NEAR(level(), c.to, 1e-4f);
        EXPECT_TRUE(assistants->ShowsMax(k));
        Money(100000);
        assistants->OnUpdateButtonPressed(k);  // at the limit: refused
        EXPECT_EQ(Wallet(), 100000);
        EXPECT_NEAR(level(), c.to, 1e-4f);
    }
    EXPECT_TRUE(tab.SpeedMaxImage->ActiveSelf());
    EXPECT_FALSE(tab.SpeedUpdateButton->gameObject->ActiveSelf());
    EXPECT_NEAR(boy->mainSpeed, 5.1f, 1e-4f);
    EXPECT_EQ(boy->maxCap, 7);
    // The collider's radius is the magnet level times the assistant's own reachScale, so the level
    // alone is not the radius to compare with.
    EXPECT_NEAR(boy->reach->radius, 6.0f * boy->reachScale, 1e-4f) << "the magnet acts";
    // The bar is not capped at 1: speed is measured from 3.0 over a span of 2.0, so 5.1 gives 2.1
    // / 2.0 = 1.05.
    EXPECT_NEAR(assistants->Fill(0), 1.05f, 1e-3f);  // full from 5.0 on
}

TEST_F(AssistantUpgrades, ExactlyThePriceBuysAndOneLessChangesNothingButTheSound) {
    int price = 0;
    ASSERT_TRUE(assistants->PriceOf(0, price));
    Money(price - 1);
    Audio().ClearPlays();
    assistants->OnUpdateButtonPressed(0);
    EXPECT_NEAR(assistants->currentSpeed, 3.0f, 1e-5f);
    // The refused press still plays the button sound once, while speed stays at 3.0.
    EXPECT_EQ(Audio().PlayCount("ButtonSound"), 1);
    Money(price);
    assistants->OnUpdateButtonPressed(0);
    EXPECT_NEAR(assistants->currentSpeed, 3.3f, 1e-5f);
    EXPECT_EQ(Wallet(), 0);
    // DS1Price counts the speed steps bought: the refused press left it alone and the paid one
    // made it 1. An upgrade index out of range must not move it either.
    EXPECT_EQ(Prefs().GetInt("DS1Price"), 1);
    assistants->OnUpdateButtonPressed(7);  // no such upgrade
    EXPECT_EQ(Prefs().GetInt("DS1Price"), 1);
}

TEST(AssistantUpgradeSaves, LevelsAreSharedByTheShopsAndClampedToTheirLadders) {
    struct Case {
        const char* key;
        float saved, expected;
    };
    // A huge saved speed comes down to 5.3 and a negative one up to 3.0, while a magnet level of
    // 4.5 lies within its range and is kept. Note that the upper bound for a saved speed is above
    // the 5.1 at which purchases stop.
    const Case cases[] = {{"hs1", 1e9f, 5.3f}, {"hs1", -2, 3.0f}, {"hr1", 4.5f, 4.5f}};
    for (const Case& c : cases) {
        World world;
        RegisterGameScenes(world);
        world.LoadSceneNow(1);
        for (int i = 0; i < 3; ++i) world.Tick(kTicksPerSecond / 50);
        // The value is written after the first shop has loaded and before the second one does, so
        // the second load is what reads it.
        world.GetServices().Saves().SetFloat(c.key, c.saved);
        ScopedLogCapture log;
        world.LoadSceneNow(2);  // another shop reads the same keys
        for (int i = 0; i < 3; ++i) world.Tick(kTicksPerSecond / 50);
        const AssistantUpdateManager& m = *DataManager::Instance->assistantUpdateManager;
        // The key's second letter picks the field to compare: 's' for speed, otherwise the magnet
        // radius.
        const float level = c.key[1] == 's' ? m.currentSpeed : m.currentRadious;
        EXPECT_NEAR(level, c.expected, 1e-4f) << c.key << " " << c.saved;
        // The log line must appear exactly when the value was changed; 4.5 is loaded without one.
        EXPECT_EQ(log.Contains("saved assistant"), c.saved != c.expected) << c.key;
    }
    // hc1 is an integer: a negative capacity.
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(1);
    for (int i = 0; i < 3; ++i) world.Tick(kTicksPerSecond / 50);
    world.GetServices().Saves().SetInt("hc1", -4);
    ScopedLogCapture log;
    world.LoadSceneNow(1);
    for (int i = 0; i < 3; ++i) world.Tick(kTicksPerSecond / 50);
    // The saved -4 is raised to 3, the lowest capacity, when the same shop is loaded again.
    EXPECT_EQ(DataManager::Instance->assistantUpdateManager->currentCapacity, 3);
    EXPECT_TRUE(log.Contains("saved assistant capacity"));
}

}  // namespace
}  // namespace sf
