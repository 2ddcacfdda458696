/*
 * Buys player upgrades and level-ups in a game scene and compares the wallet, the player's values,
 * the saved data and what the panels show. After writing values or counters directly, a test calls
 * upgrades->Start() where it needs the rows redrawn; Money() sets the wallet, which also refreshes
 * the price buttons and the tick. Level-ups take another path: products fill a counter, a full
 * counter waits for the bonus panel, and claiming there raises the level. The clamp test builds
 * its own worlds, because its saves must exist before the scene loads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/Constants.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/TimerManager.h"
#include "tests/upgrades/UpgradeFixture.h"

namespace sf {
namespace {

using PlayerUpgrades = UpgradeFixture;

// One upgrade row as functions, because the three differ in the fields, buttons and number types
// they use; the same test body can then run them all.
struct Row {
    const char* name;
    std::function<void(PlayerUpgradeManager&)> buy;
    std::function<float(const PlayerManager&)> value;
    std::function<void(PlayerManager&, float)> set;
    std::function<UpdateButtonControl*(PlayerUpgradeManager&)> priceButton;
    std::function<GameObject*(PlayerUpgradeManager&)> maxMark;
    std::function<Image*(PlayerUpgradeManager&)> bar;
    // Prefs key holding how many steps were bought, not a price, in spite of its spelling.
    const char* counter;
    float from, to;
    int purchases;
    float barAtStart;
};

const Row kRows[] = {
    {"magnet", [](PlayerUpgradeManager& m) { m.UpdateRadius(); },
     [](const PlayerManager& p) { return p.currentRadius; },
     [](PlayerManager& p, float v) { p.currentRadius = v; },
     [](PlayerUpgradeManager& m) { return m.magnetButton; },
     [](PlayerUpgradeManager& m) { return m.magnetMaxImage; },
     [](PlayerUpgradeManager& m) { return m.magnetprogress; }, "PRPrice", 3.0f, 8.0f, 15, 0.375f},
    {"pick-up", [](PlayerUpgradeManager& m) { m.UpdatePickUpSpeed(); },
     [](const PlayerManager& p) { return p.pickUpTime; },
     [](PlayerManager& p, float v) { p.pickUpTime = v; },
     [](PlayerUpgradeManager& m) { return m.pickupButton; },
     [](PlayerUpgradeManager& m) { return m.pickupMaxImage; },
     [](PlayerUpgradeManager& m) { return m.pickupProgress; }, "PPPrice", 0.65f, 0.51f, 7, 0.7f},
    {"capacity", [](PlayerUpgradeManager& m) { m.UpdateCapacity(); },
     [](const PlayerManager& p) { return static_cast<float>(p.capacity); },
     [](PlayerManager& p, float v) { p.capacity = static_cast<int>(v); },
     [](PlayerUpgradeManager& m) { return m.capacityButton; },
     [](PlayerUpgradeManager& m) { return m.capacityMaxImage; },
     [](PlayerUpgradeManager& m) { return m.capacityprogress; }, "PCPrice", 19, 20, 1, 0.95f},
};

TEST_F(PlayerUpgrades, EachRowClimbsItsStepsToItsLimitAndThenShowsItsMaxMark) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        r.set(*player, r.from);
        Prefs().SetInt(r.counter, 0);
        upgrades->Start();  // the rows at start
        EXPECT_NEAR(r.bar(*upgrades)->fillAmount, r.barAtStart, 1e-4f);
        EXPECT_TRUE(r.priceButton(*upgrades)->gameObject->ActiveSelf());
        EXPECT_FALSE(r.maxMark(*upgrades)->ActiveSelf());
        for (int i = 0; i < r.purchases; ++i) {
            EXPECT_FALSE(r.maxMark(*upgrades)->ActiveSelf()) << "before purchase " << i + 1;
            // Refilled for each purchase, so the difference from 100000 is that one price.
            Money(100000);
            // Read before buying, because a purchase moves the button on to the next step's price.
            const int price = r.priceButton(*upgrades)->Price;
            r.buy(*upgrades);
            EXPECT_EQ(Wallet(), 100000 - price) << "purchase " << i + 1;
        }
        EXPECT_NEAR(r.value(*player), r.to, 1e-4f);
        EXPECT_TRUE(r.maxMark(*upgrades)->ActiveSelf());
        EXPECT_FALSE(r.priceButton(*upgrades)->gameObject->ActiveSelf());
        EXPECT_EQ(Prefs().GetInt(r.counter), r.purchases);
        // At the limit a press buys nothing, whatever the money.
        Money(100000);
        r.buy(*upgrades);
        EXPECT_EQ(Wallet(), 100000);
        EXPECT_NEAR(r.value(*player), r.to, 1e-4f);
        // A fresh scene shows the max mark from the start.
        upgrades->Start();
        EXPECT_TRUE(r.maxMark(*upgrades)->ActiveSelf());
    }
    EXPECT_NEAR(Saves().GetFloat("PR", 0), 8.0f, 1e-4f);
    EXPECT_NEAR(Saves().GetFloat("PP", 0), 0.51f, 1e-4f);
    EXPECT_EQ(Saves().GetInt("PC", 0), 20);
}

// Three wallets around one price P: P - 1 buys nothing, P makes the button affordable but leaves
// the tick off, and P + 1 turns the tick on. Counter 0 makes P the first price of the magnet row.
TEST_F(PlayerUpgrades, AStepNeedsThePriceAndTheTickNeedsMoreThanIt) {
    Prefs().SetInt("PRPrice", 0);
    upgrades->Start();
    const int price = upgrades->magnetButton->Price;
    Money(price - 1);
    const float before = player->currentRadius;
    upgrades->UpdateRadius();
    EXPECT_EQ(player->currentRadius, before);
    EXPECT_FALSE(upgrades->magnetButton->Affordable());
    // Exactly the price: the button says affordable, the tick does not wobble (the cheapest
    // row decides; the others cost more).
    Money(price);
    EXPECT_TRUE(upgrades->magnetButton->Affordable());
    EXPECT_FALSE(button->AvailabilityTick->ActiveSelf());
    Money(price + 1);
    EXPECT_TRUE(button->AvailabilityTick->ActiveSelf());
    EXPECT_TRUE(world.Tweens().IsTweening("tickAnimation"));
    Money(0);
    EXPECT_FALSE(button->AvailabilityTick->ActiveSelf());
}

TEST_F(PlayerUpgrades, ARowAtItsLimitNeverStartsTheTick) {
    // All three rows have to be at their limits: with 1000000 in the wallet, a single row still
    // open would start the tick.
    player->currentRadius = 8.0f;
    player->pickUpTime = 0.5f;
    player->capacity = 20;
    Money(1000000);
    EXPECT_FALSE(button->AvailabilityTick->ActiveSelf());
}

TEST_F(PlayerUpgrades, AShortLadderShowsItsMaxStateAndSaysWhichLadderOnce) {
    ScopedLogCapture log;
    upgrades->unlockCapacityPrice = {50};  // one step bought, nothing after it
    player->capacity = 10;
    // Counter 1 points one past the ladder's single entry, while capacity 10 is still under the
    // limit of 20, so the max mark can come only from the ladder running out.
    Prefs().SetInt("PCPrice", 1);
    upgrades->Start();
    EXPECT_TRUE(upgrades->capacityMaxImage->ActiveSelf());
    Money(1000);
    upgrades->UpdateCapacity();
    upgrades->UpdateCapacity();
    EXPECT_EQ(player->capacity, 10);
    EXPECT_EQ(Wallet(), 1000);
    int lines = 0;
    for (const std::string& line : log.lines)
        lines += line.find("capacity ladder") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(PlayerUpgradeSaves, AnUpgradedValueOutsideItsRangeIsClampedWithALine) {
    struct Case {
        const char* key;
        bool isInt;
        float saved, expected;
    };
    // Capacity is held to 8 to 20, pick-up time to 0.5 to 0.65 and the radius to at most 8. The
    // 5.5 lies inside its range and must come through unchanged with no line logged.
    const Case cases[] = {
        {"PC", true, -5, 8},     {"PC", true, 500, 20},     {"PP", false, 0, 0.5f},
        {"PP", false, 9, 0.65f}, {"PR", false, 1e9f, 8.0f}, {"PR", false, 5.5f, 5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        World world;
        RegisterGameScenes(world);
        if (c.isInt)
            world.GetServices().Saves().SetInt(c.key, static_cast<int>(c.saved));
        else
            world.GetServices().Saves().SetFloat(c.key, c.saved);
        ScopedLogCapture log;
        world.LoadSceneNow(1);
        for (int i = 0; i < 3; ++i) world.Tick(kTicksPerSecond / 50);
        const PlayerManager* p = world.FindObjectOfType<PlayerManager>();
        // The second letter of the key picks the field: C for capacity, P for pick-up time,
        // otherwise the radius.
        const float value = c.key[1] == 'C'   ? static_cast<float>(p->capacity)
                            : c.key[1] == 'P' ? p->pickUpTime
                                              : p->currentRadius;
        EXPECT_NEAR(value, c.expected, 1e-4f);
        EXPECT_EQ(log.Contains(std::string("saved '") + c.key + "'"), c.saved != c.expected);
    }
}

TEST_F(PlayerUpgrades, TheLevelCounterWaitsForTheBonusAndTheBonusRaisesTheLevel) {
    upgrades->currentLevel = 3;
    upgrades->currentProductNumber = 0;
    // Level 3 goes with 3 * 25 = 75 products. Claiming the bonus pays 3 * 25 dollars, raises the
    // level to 4 and the number needed to 100.
    upgrades->maxProductNumber = 75;
    for (int i = 0; i < 74; ++i) upgrades->LevelUpgrade();
    EXPECT_FALSE(upgrades->ShouldUpdateLevel);
    upgrades->LevelUpgrade();  // the 75th
    EXPECT_TRUE(upgrades->ShouldUpdateLevel);
    EXPECT_TRUE(button->Glow->ActiveSelf());
    EXPECT_TRUE(world.Tweens().IsTweening(button->playerUpdateButton->name));
    upgrades->LevelUpgrade();  // not counted while the level-up waits
    EXPECT_EQ(upgrades->currentProductNumber, 75);
    EXPECT_NEAR(button->ProgressFillBar->fillAmount, 1, 1e-6f);
    // Opening the panel shows the bonus instead: 25 per level.
    upgrades->OpenPanel();
    Seconds(0.5);
    EXPECT_TRUE(bonus->IsOpen());
    EXPECT_FALSE(upgrades->IsOpen());
    EXPECT_EQ(bonus->BonusText->text, "$75");
    Money(0);
    TimerManager& timer = *TimerManager::instance;
    timer.LevelPlayTime = 40;
    // The money, level and new maximum change within the claim itself; the text, glow and panels
    // follow later, so they are checked after waiting.
    bonus->OnClaimButtonPressed();
    bonus->OnClaimButtonPressed();  // twice in one frame pays once
    EXPECT_EQ(Wallet(), 75);
    EXPECT_EQ(upgrades->currentLevel, 4);
    EXPECT_EQ(timer.LevelPlayTime, 0) << "the new level's play time starts from nothing";
    EXPECT_EQ(upgrades->maxProductNumber, 100);
    EXPECT_EQ(button->levelText->text, "LVL 3");  // the display follows 1.25 s later
    Seconds(1.3);
    EXPECT_EQ(button->levelText->text, "LVL 4");
    EXPECT_FALSE(button->Glow->ActiveSelf());
    EXPECT_FALSE(bonus->IsOpen());
    Seconds(0.3);
    EXPECT_TRUE(upgrades->IsOpen()) << "the upgrade panel opens at the new level";
    EXPECT_EQ(upgrades->currentProductNumber, 0);
    EXPECT_NEAR(button->ProgressFillBar->fillAmount, 0, 1e-6f);
}

TEST_F(PlayerUpgrades, TheDoubledBonusComesWithTheRewardedAd) {
    upgrades->currentLevel = 4;
    // Set directly instead of counting products; with this flag on, OpenPanel shows the bonus
    // rather than the upgrades.
    upgrades->ShouldUpdateLevel = true;
    upgrades->OpenPanel();
    Money(0);
    bonus->OnClaim2XButtonPressed();  // no ad ready: nothing but the report
    Frames(2);
    EXPECT_EQ(Wallet(), 0);
    EXPECT_TRUE(upgrades->ShouldUpdateLevel);
    // Called in place of a finished ad. Level 4 pays 4 * 25 = 100, doubled to 200, and the level
    // goes up as with the plain claim.
    bonus->GiveClaim2X();  // the reward's receiver
    EXPECT_EQ(Wallet(), 200);
    EXPECT_EQ(upgrades->currentLevel, 5);
    bonus->GiveClaim2X();  // a second reward for the same opening pays nothing
    EXPECT_EQ(Wallet(), 200);
}

TEST_F(PlayerUpgrades, TheLevelButtonShowsFromTutorialStepTwoOnce) {
    button->buttonDisplayed = false;
    for (int step : {0, 1}) {
        Saves().SetInt(Constants::TutorialIndex, step);
        button->ShowButton();
        EXPECT_EQ(button->playerUpdateButton->transform.LocalScale().x, 0) << step;
    }
    Saves().SetInt(Constants::TutorialIndex, 2);
    Frames(1);  // the button sees the step counter pass 2
    EXPECT_TRUE(button->buttonDisplayed);
    Seconds(0.3);
    EXPECT_NEAR(button->playerUpdateButton->transform.LocalScale().x, 1, 1e-4f);
}

TEST_F(PlayerUpgrades, EveryProductPutOnAShelfCountsTowardTheLevel) {
    const int before = upgrades->currentProductNumber;
    // Two products in hand must count as 2, one for each item placed and not one for the visit.
    player->Spawn(ProductType::Type01);
    player->Spawn(ProductType::Type01);
    ShelfManager& apples = *Data().AppleList;
    apples.count = apples.Capacity() - 2;  // room for both (the shelf's own items stay)
    // The list is shortened to fit the count just set, so that no surplus items stand in the two
    // places left free.
    while (static_cast<int>(apples.Inventory.size()) > apples.count) {
        apples.Inventory.pop_back();
    }
    Place(apples.transform().Position() + Vector3(0, 0, -1.5f));
    Seconds(0.5);
    EXPECT_EQ(upgrades->currentProductNumber, before + 2);
}

}  // namespace
}  // namespace sf
