/*
 * Plays whole stretches of the game with a bot and checks the resulting report, then tests the
 * tools that watch such runs. Play builds a fresh Simulator for a run and returns its JSON report;
 * other tests drive a Simulator frame by frame to look at the live world. The money tests compare
 * independent totals, so a sum booked in one place and forgotten in another shows up. The checker
 * tests plant one fault at a time in a running shop, and the meter test feeds in frame times with
 * known answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/sim/AutoPlayer.h"
#include "app/sim/Autoplay.h"
#include "app/sim/CostMeter.h"
#include "app/sim/Sim.h"
#include "app/sim/SoakChecker.h"
#include "core/DataManager.h"
#include "customers/CashCounterManager.h"
#include "customers/CashierUnlockPanelControl.h"
#include "money/CashManager.h"
#include "platform/Routine.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "player/PlayerManager.h"
#include "store/ItemPoolControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {
namespace {

// A failed run is recorded by EXPECT, not thrown, so the report still comes back and the caller's
// own checks run on it. The plot is copied out only when svg is given.
nlohmann::json Play(const AutoplayOptions& o, uint64_t seed = 1, std::string* svg = nullptr) {
    SimOptions s;
    s.seed = seed;
    s.shippingServices = true;  // as shop-sim plays: consent, house ads and the event log
    Simulator sim(s);
    nlohmann::json report;
    std::string plot;
    std::ostringstream err;
    EXPECT_EQ(RunAutoplay(sim, o, report, plot, err), 0) << err.str();
    if (svg) *svg = plot;
    return report;
}

TEST(Autoplay, TheBotBuildsUpAFreshFirstShopAndBreaksNoInvariant) {
    AutoplayOptions o;
    o.seconds = 6 * 60;
    o.soak = true;
    std::string svg;
    const nlohmann::json r = Play(o, 1, &svg);
    const auto& e = r["economy"];
    EXPECT_LT(e["timeToSecondShelf"].get<double>(), 60) << "the $80 milk shelf within a minute";
    EXPECT_GE(e["purchases"].size(), 4u);
    EXPECT_GT(e["customersServed"].get<int>(), 50);
    // Money in is counted two ways. Each collected bill is worth $10, so 12 bills explain 120;
    // bonuses are already in dollars and are added as they are.
    EXPECT_EQ(e["billsCollected"].get<long long>() * 10 + e["bonusesCredited"].get<long long>() +
                  e["rushBonusCredited"].get<long long>(),
              e["moneyCredited"].get<long long>());
    EXPECT_EQ(e["moneyCredited"].get<long long>() - e["moneySpent"].get<long long>(),
              e["finalMoney"].get<long long>());
    EXPECT_EQ(r["soak"]["violations"], 0);
    // One check for each game second plus one at the start: 361 for six minutes. A smaller number
    // would mean that the clean result covers less than the whole run.
    EXPECT_EQ(r["soak"]["checks"], 6 * 60 + 1);
    EXPECT_EQ(r["bot"]["walksGivenUp"], 0);
    // Through the screen only: the staff desk's panel for the cashier and an assistant, the
    // level button for the bonus and the player's upgrades.
    EXPECT_LT(e["timeToCashier"].get<double>(), 6 * 60);
    EXPECT_LT(e["timeToFirstAssistant"].get<double>(), 6 * 60);
    EXPECT_LT(e["timeToFirstUpgrade"].get<double>(), 6 * 60);
    EXPECT_GE(e["levels"].size(), 1u);
    const std::string skipped = r["bot"]["skipped"].dump();
    // The bot lists what it could not do; an entry with this prefix would mean that it missed out
    // on hiring assistants.
    EXPECT_EQ(skipped.find("assistants:"), std::string::npos) << skipped;
    EXPECT_NE(svg.find("MilkShelf $80"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    // The tutorial's steps in order, each closed after it appeared (the map step, after the
    // seventh shelf, comes later than six minutes).
    const auto& steps = r["bot"]["tutorial"];
    // ASSERT rather than EXPECT, because the loop's ordering checks make sense only for the full
    // set of steps, 0 to 6.
    ASSERT_EQ(steps.size(), 7u) << steps.dump();
    double last = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i]["step"], static_cast<int>(i));
        // last holds the previous step's closing time, so two steps may not overlap. The next
        // check wants each to stay up for more than one second.
        EXPECT_GE(steps[i]["shownAt"].get<double>(), last);
        EXPECT_GT(steps[i]["closedAt"].get<double>(), steps[i]["shownAt"].get<double>() + 1);
        last = steps[i]["closedAt"].get<double>();
    }
}

TEST(Autoplay, InABuiltShopTheBotFillsTruckOrdersAndTakesRushesIncludingARewardedOne) {
    AutoplayOptions o;
    o.seconds = 12 * 60;
    o.built = true;
    o.soak = true;
    const nlohmann::json r = Play(o);
    const auto& orders = r["orders"];
    EXPECT_GE(orders["ordersFilled"].get<int>(), 3) << orders.dump();
    EXPECT_GT(orders["orderMoney"].get<long long>(), 0);
    // The free rush two minutes in, a rewarded one five minutes after it ended.
    EXPECT_GE(orders["rushesTaken"].get<int>(), 2) << orders.dump();
    // Strictly greater, since the bonus is only a part of what comes in during a rush.
    EXPECT_GT(orders["moneyDuringRushes"].get<long long>(), orders["rushBonus"].get<long long>());
    const auto& shares = orders["incomeShares"];
    // The three sources must account for all income; the tiny tolerance only absorbs
    // floating-point rounding.
    EXPECT_NEAR(shares["trucks"].get<double>() + shares["rushBonus"].get<double>() +
                    shares["walkInCustomers"].get<double>(),
                1.0, 1e-9);
    EXPECT_EQ(r["soak"]["violations"], 0);
}

TEST(Autoplay, TheBotBuysTheCashierAtTheStaffDesk) {
    Simulator sim(SimOptions{});
    ASSERT_TRUE(sim.Load(1));
    sim.RunFrames(2);
    World& w = sim.GetWorld();
    AutoPlayer bot(w);
    const CashCounterManager& counter = *DataManager::Instance->cashCounterManager;
    // Stops as soon as the cashier is hired, or after 14,400 frames, which is four minutes at 60
    // frames a second. The bot acts before each frame so that the frame already sees its input.
    for (int i = 0; i < 60 * 240 && !counter.isCashier; ++i) {
        bot.BeforeFrame(sim.FrameSeconds());
        sim.Frame();
    }
    EXPECT_TRUE(counter.isCashier);
    // Also makes sure that the bot did not note the cashier as something it had to skip.
    for (const std::string& line : bot.Skipped())
        EXPECT_EQ(line.find("cashier"), std::string::npos) << line;
}

TEST(Autoplay, TheBotAcceptsConsentAndClosesEveryInterstitialOnceItCanAndTheReportCountsThem) {
    AutoplayOptions o;
    o.seconds = 6 * 60;
    const nlohmann::json r = Play(o);
    const auto& ads = r["ads"];
    EXPECT_EQ(ads["consentAccepted"], 1);
    // One a minute after the first 60.65 s; the game stands still while each is up.
    EXPECT_GE(ads["interstitialsShown"].get<int>(), 5);
    EXPECT_EQ(ads["interstitialsClosed"], ads["interstitialsShown"]);
    // Six minutes are a tenth of an hour, so the hourly rate is ten times the count: 5 shown give
    // 50 per hour.
    EXPECT_NEAR(ads["interstitialsPerGameHour"].get<double>(),
                ads["interstitialsShown"].get<double>() * 10, 1e-6);
    EXPECT_EQ(ads["rewardedWatched"], 0) << "no rewarded button to tap yet";
}

TEST(Autoplay, TheWholeGameGoesFromTheFirstShopOverTheMapIntoTheSecond) {
    AutoplayOptions o;
    o.seconds = 36 * 60;  // the bot hires everyone in shop 1 first: shop 2 at about 32 min
    o.wholeGame = true;
    const nlohmann::json r = Play(o);
    const auto& e = r["economy"];
    // Stops the test here if shop 2 was never reached, as the times and incomes below would have
    // nothing to compare.
    ASSERT_FALSE(e["timeToShop2"].is_null()) << e["purchases"].dump();
    EXPECT_GT(e["timeToShop2"].get<double>(), e["timeToAllShelves"].get<double>())
        << "the first shop is bought out first";
    EXPECT_TRUE(e["timeToShop3"].is_null());
    const auto& income = e["incomeBySource"];
    EXPECT_GT(income["shop2"]["walkIns"].get<long long>(), 0) << "it plays the new shop";
    // Adds up every source in every scene. Income booked to no scene, or booked twice, makes this
    // differ from the total credited.
    long long credited = 0;
    for (const char* scene : {"shop1", "shop2", "shop3", "map"})
        for (const auto& [source, amount] : income[scene].items())
            credited += amount.get<long long>();
    EXPECT_EQ(credited, e["moneyCredited"].get<long long>());
    EXPECT_EQ(e["moneyCredited"].get<long long>() - e["moneySpent"].get<long long>(),
              e["finalMoney"].get<long long>())
        << "no money made or lost across the scene changes";
}

// Both runs start from a new Simulator with seed 7, so a difference means that something outside
// the seed, such as state left by the first run, affects play.
TEST(Autoplay, ARunRepeatsExactlyWithItsSeed) {
    AutoplayOptions o;
    o.seconds = 150;
    const nlohmann::json a = Play(o, 7), b = Play(o, 7);
    EXPECT_EQ(a["economy"], b["economy"]);
    EXPECT_EQ(a["bot"], b["bot"]);
}

TEST(Autoplay, AFullyBuiltShopStartsWithEveryShelfAndTheCashier) {
    Simulator sim(SimOptions{});
    ASSERT_TRUE(BuildAreaBySave(sim, 1));
    const DataManager& data = *DataManager::Instance;
    EXPECT_EQ(data.shelfUnlockNumber, 7);
    EXPECT_EQ(data.numOfAssitantUnlocked, kProductCount) << "every assistant is bought";
    // Goes through the products one by one because the two totals above would not show which shelf
    // or assistant is absent.
    for (int i = 0; i < kProductCount; ++i) {
        EXPECT_TRUE(data.ShelfObject(static_cast<ProductType>(i))->ActiveInHierarchy()) << i;
        EXPECT_TRUE(DataManager::Instance->AssistantHired(static_cast<ProductType>(i))) << i;
    }
    EXPECT_TRUE(data.cashCounterManager->isCashier);
    EXPECT_TRUE(data.cashCounterManager->canCollectMoney);
}

TEST(Autoplay, ASoakShorterThanOneFrameFindsNoFalseViolation) {
    // The first two lengths are shorter than a frame at 60 frames a second (about 0.0167 s). Even
    // then the checker must look at least once and must not take a barely started shop for a
    // broken one.
    for (double seconds : {3.6e-6, 0.01, 1.0}) {
        AutoplayOptions o;
        o.built = true;
        o.soak = true;
        o.seconds = seconds;
        const nlohmann::json report = Play(o);
        EXPECT_EQ(report["soak"]["violations"], 0) << seconds;
        EXPECT_GE(report["soak"]["checks"], 1) << seconds;
    }
}

// A built shop in play for 20 s, with a checker that has taken its first look.
struct CheckedShop {
    // The first check gives later ones something to compare with, such as the pool size of 30 in
    // the shrinking case. It has to come before the fault is planted.
    CheckedShop() {
        EXPECT_TRUE(BuildAreaBySave(sim, 1));
        sim.RunSeconds(20);
        checker.Check(sim.GetWorld());
        checker.EndWarmUp();
    }
    // Declaration order matters: the checker is built with a reference to out, so out must be
    // constructed before it and destroyed after it.
    Simulator sim{SimOptions{}};
    std::ostringstream out;
    SoakChecker checker{out};
};

// Waits a billion seconds, so each routine started is still running when the checker counts them.
Routine Forever() {
    co_await WaitForSeconds{1e9f};
}

TEST(SoakChecker, ReportsEachBrokenInvariant) {
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* expected;
    };
    // Looks the shelf up when called, not when the table is built: no shop exists at that point,
    // and each case gets its own.
    auto apples = [] { return DataManager::Instance->AppleList; };
    // A shelf holding items; which ones customers emptied by now depends on the seed.
    auto stocked = [] {
        for (int i = 0; i < kProductCount; ++i)
            if (ShelfManager* s = DataManager::Instance->ShelfList(static_cast<ProductType>(i));
                s && !s->Inventory.empty())
                return s;
        return DataManager::Instance->AppleList;
    };
    // Each plant breaks one rule and leaves the others alone where it can. Adding 5 straight to
    // the money field bypasses the wallet's bookkeeping, while UpdateMoney(5) goes through it and
    // so fails only as half of a $10 bill. The expected text shows that the right rule fired, not
    // just any.
    const Case cases[] = {
        {"count off by one", [&] { apples()->count += 1; }, "Shelves/AppleShelf/Shelf: count "},
        {"an item in two places",
         [&] { DataManager::Instance->player->Inventory.push_back(stocked()->Inventory.back()); },
         " is in 2 places"},
        {"an item lost", [] { ItemPoolControl::Instance->PoolAItem(ProductType::Type02); },
         "is taken from its pool but in no place"},
        {"a shelved item marked free", [&] { stocked()->Inventory.back()->inUse = false; },
         "/Shelf but free in its pool"},
        {"money written past the wallet", [] { CashManager::instance->money += 5; },
         "the wallet holds"},
        {"money spent on nothing", [] { CashManager::instance->UpdateMoney(-10); },
         "the wallet spent 10 but the purchases seen cost 0"},
        {"half a bill", [] { CashManager::instance->UpdateMoney(5); },
         "not a whole number of $10 bills"},
        {"a pool shrinking",
         [] { ObjectPoolerControl::Instance->moneyPooler->SpawnedItems.pop_back(); },
         "the bill pool shrank from 30 to 29"},
        {"routines left running",
         [] {
             for (int i = 0; i < 300; ++i) DataManager::Instance->StartRoutine(Forever());
         },
         "running routines reached"},
    };
    for (const Case& c : cases) {
        // A new shop for each case, so one planted fault cannot count towards the next. It must be
        // free of violations before planting, or the result would prove nothing.
        CheckedShop shop;
        ASSERT_EQ(shop.checker.Violations(), 0u) << c.name << ": " << shop.out.str();
        c.plant();
        shop.checker.Check(shop.sim.GetWorld());
        EXPECT_GE(shop.checker.Violations(), 1u) << c.name;
        EXPECT_NE(shop.out.str().find(c.expected), std::string::npos)
            << c.name << ": " << shop.out.str();
    }
}

TEST(SoakChecker, FindsNothingWrongWithAHealthyShop) {
    CheckedShop shop;
    for (int s = 0; s < 60; ++s) {
        shop.sim.RunSeconds(1);
        shop.checker.Check(shop.sim.GetWorld());
    }
    EXPECT_EQ(shop.checker.Violations(), 0u) << shop.out.str();
    // Sixty checks here plus the one made in the CheckedShop constructor.
    EXPECT_EQ(shop.checker.Checks(), 61u);
}

TEST(CostMeter, TheFrameTimeFiguresComeFromTheHistogramWithinTwoPercent) {
    uint64_t allocations = 0;
    // Static so that the lambda can read the count without capturing anything.
    static uint64_t* counter = &allocations;
    CostMeter meter([] { return *counter; });
    meter.Start();
    // A full second would dominate the figures if it were counted, so a leak from the warm-up
    // cannot go unnoticed.
    meter.Frame(1.0);  // before the warm-up ends: not counted
    meter.EndWarmUp(0);
    for (int i = 0; i < 98; ++i) meter.Frame(20e-6);
    // The count rises between two frames, so all 3 allocations fall to the 30 µs frame.
    allocations += 3;
    meter.Frame(30e-6);
    meter.Frame(5e-3);
    meter.Stop(2);
    // Of 100 counted frames, 98 take 20 µs, one 30 µs and one 5 ms. In sorted order the middle is
    // 20 and the 99th is 30, so the 5 ms frame must not show. The margins, 0.44 and 0.66 µs, leave
    // a little over two percent for the histogram's steps.
    EXPECT_NEAR(meter.MedianFrameMicroseconds(), 20, 20 * 0.022);
    EXPECT_NEAR(meter.P99FrameMicroseconds(), 30, 30 * 0.022);
    // The 3 allocations are spread over all 100 counted frames, giving 0.03, although just one
    // frame made them.
    EXPECT_DOUBLE_EQ(meter.AllocationsPerFrame(), 3.0 / 100);
    const nlohmann::json j = meter.Json();
    EXPECT_EQ(j["afterWarmUp"]["framesThatAllocated"], 1);
    EXPECT_EQ(j["afterWarmUp"]["mostAllocationsInAFrame"], 3);
    EXPECT_TRUE(CostMeter().Json()["afterWarmUp"]["allocationsPerFrame"].is_null())
        << "no counter, no figure";
}

}  // namespace
}  // namespace sf
