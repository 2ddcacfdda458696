// The ads wrapper with its interval, countdown and rewards, against the scripted ad service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Constants.h"
#include "money/CashManager.h"
#include "services/AnalyticsManager.h"
#include "tests/services/ServicesFixture.h"

namespace sf {
namespace {

using testing::ServicesWorld;

// An absent key yields "(none)" instead of a null dereference, so a missing parameter shows up as
// a readable mismatch in the failing comparison.
std::string Param(const RecordedEvent& e, const char* key) {
    const AnalyticsValue* v = e.Find(key);
    return v ? v->text : "(none)";
}

// The results of every "video_ads_…" event of one name, in order.
std::vector<std::string> Results(RecordingAnalytics& events, std::string_view name) {
    // An event that lacks a "result" still adds "(none)", so the list's length equals the number
    // of events with that name. Tests that compare the whole list therefore check the count as
    // well as the order.
    std::vector<std::string> out;
    for (const RecordedEvent& e : events.Events())
        if (e.name == name) out.push_back(Param(e, "result"));
    return out;
}

// The lower bound of 55 s is strict, while the upper one leaves 1.1 s of slack. The second half
// repeats the measurement from the moment the ad closes, which shows that the time on screen is
// not part of the interval.
TEST(Interval, TheCountdownComesFiftyFiveSecondsAfterStartAndAfterEachClosedAd) {
    ServicesWorld w;
    // RunUntil returns a time on the same clock as Now(), not the time elapsed in the call, which
    // is why results can be subtracted from each other below. The second argument limits the wait.
    const double first = w.RunUntil([&] { return w.CountdownUp(); }, 120);
    EXPECT_GE(first, 55.0);
    EXPECT_LT(first, 56.1);
    // The count, then the interstitial about 5.65 s after the countdown came up.
    const double shown = w.RunUntil([&] { return w.Ads().IsShowing(); }, 10);
    EXPECT_NEAR(shown - first, 5.65, 0.1);
    EXPECT_FALSE(w.CountdownUp());
    EXPECT_TRUE(w.Wrapper().displayingAds);
    // While it is up the interval does not count on.
    const float frozen = TimerManager::instance->adTimer;
    w.Run(20);
    // Exact equality is meant here: the timer must not move at all during these 20 s, not merely
    // run slowly.
    EXPECT_EQ(TimerManager::instance->adTimer, frozen);
    w.Ads().Close();
    const double closed = w.Now();
    const double second = w.RunUntil([&] { return w.CountdownUp(); }, 120);
    // The ad was up for more than 20 s, so an interval counted from its appearance would bring the
    // countdown well under 55 s after the close and fail here.
    EXPECT_GE(second - closed, 55.0);
    EXPECT_LT(second - closed, 56.1);
}

TEST(Interval, WithNoInterstitialReadyEachCountdownEndsNotAvailableAndTheNextFollows55sLater) {
    // The callback changes the services before the game objects start, so even the very first
    // interstitial load fails.
    ServicesWorld w([](Services& s) {
        static_cast<ScriptedAdService&>(s.Ads()).SetFailLoads(AdFormat::Interstitial, true);
    });
    // Zero makes the first round measure from the world's start. Later rounds measure from the end
    // of the previous countdown.
    double previousEnd = 0;
    for (int round = 0; round < 3; ++round) {
        const double up = w.RunUntil([&] { return w.CountdownUp(); }, 120);
        // Without a countdown the times computed below would mean nothing, so the test stops here
        // instead of going on to the next round.
        ASSERT_GT(up, 0) << "round " << round;
        EXPECT_GE(up - previousEnd, 55.0);
        EXPECT_LT(up - previousEnd, 56.1);
        // The limit of 10 s is longer than the count of about 5.65 s, so the countdown has time to
        // run out by itself.
        previousEnd = w.RunUntil([&] { return !w.CountdownUp(); }, 10);
        EXPECT_FALSE(w.Ads().IsShowing());
    }
    // One entry for each of the three rounds: a countdown that ends without an ad is reported
    // exactly once, and no start is reported with it.
    EXPECT_EQ(Results(w.Events(), "video_ads_available"),
              (std::vector<std::string>{"not_available", "not_available", "not_available"}));
    EXPECT_EQ(w.Events().Count("video_ads_started"), 0);
}

struct OutcomeCase {
    const char* name;
    bool click;
    const char* result;
};

TEST(Outcome, AnAdReportsOneOutcomeClickedIfClickedBeforeClosingElseWatched) {
    const OutcomeCase cases[] = {{"clicked then closed", true, "clicked"},
                                 {"closed without a click", false, "watched"}};
    for (const OutcomeCase& c : cases) {
        ServicesWorld w;
        // The ad comes from the timer, after a full interval and count, so the outcome is tested
        // on the ordinary path and not on a direct request.
        ASSERT_GT(w.RunUntil([&] { return w.Ads().IsShowing(); }, 120), 0) << c.name;
        if (c.click) {
            w.Ads().Click();
            w.Frame();
            w.Ads().Click();  // a second click changes nothing
        }
        w.Frame();
        w.Ads().Close();
        w.Run(1);
        // Comparing the whole list proves there is a single outcome. A clicked ad that also
        // reported "watched" on closing would give two entries and fail.
        EXPECT_EQ(Results(w.Events(), "video_ads_watch"), std::vector<std::string>{c.result})
            << c.name;
        EXPECT_EQ(Results(w.Events(), "video_ads_started"), std::vector<std::string>{"start"});
        EXPECT_FALSE(w.Wrapper().displayingAds) << c.name;
    }
}

TEST(Rewarded, AskingDuringACountdownRemovesItAndTheNextComes55sAfterTheAdCloses) {
    ServicesWorld w;
    ASSERT_GT(w.RunUntil([&] { return w.CountdownUp(); }, 120), 0);
    // Two seconds is well inside the count of about 5.65 s, so the interstitial is still pending
    // when the rewarded ad is requested.
    w.Run(2);
    ASSERT_TRUE(w.Wrapper().isRewardedAvailable());
    w.Wrapper().ShowRewardedVideo(adPlacements::cash_reward, nullptr);
    // The countdown has to be gone as soon as the request returns, before any frame runs.
    // Otherwise its interstitial could still come due alongside the rewarded ad.
    EXPECT_FALSE(w.CountdownUp());
    w.Frame();
    ASSERT_TRUE(w.Ads().IsShowing());
    EXPECT_EQ(w.Ads().ShowingFormat(), AdFormat::Rewarded);
    // Spent: no countdown while the rewarded ad plays, however long.
    w.Run(90);
    EXPECT_FALSE(w.CountdownUp());
    w.Ads().Close(true);
    const double closed = w.Now();
    const double next = w.RunUntil([&] { return w.CountdownUp(); }, 120);
    EXPECT_GE(next - closed, 55.0);
    EXPECT_LT(next - closed, 56.1);
}

// One rewarded ad: the placement asked for, whether it ran to its end, and the change expected in
// the wallet.
struct RewardCase {
    adPlacements placement;
    bool completed;
    int cashPaid;
};

TEST(Rewarded, ARewardGoesOnlyToItsPlacementsReceiverAndOnlyWhenTheAdRanToTheEnd) {
    const RewardCase cases[] = {
        {adPlacements::cash_reward, true, 100},   {adPlacements::cash_reward, false, 0},
        {adPlacements::cash_multiplier, true, 0}, {adPlacements::rush_hour, true, 0},
        {adPlacements::ad_on_door, true, 0},      {adPlacements::ad_on_level_up, true, 0},
    };
    for (const RewardCase& c : cases) {
        // Each case gets a new world, so money, subscriptions and loaded ads do not carry over.
        // With no shelves saved, the cash reward is its floor: 50 times 1 is 50, raised to 100.
        ServicesWorld w({}, false);
        auto* wallet = w.world.CreateObject("Wallet")->AddComponent<CashManager>();
        // The wallet must have started before its balance is read, and the first rewarded ad needs
        // time to load. The balance is kept so that only the difference is compared.
        w.Run(1);
        const int moneyBefore = wallet->money;
        int rush = 0;  // the level-up panel's doubled bonus is tested with the panel
        w.Wrapper().rushHourReward.Subscribe(&rush, [&] { ++rush; });
        ASSERT_TRUE(w.Wrapper().isRewardedAvailable());
        w.Wrapper().ShowRewardedVideo(c.placement, nullptr);
        w.Frame();
        w.Ads().Close(c.completed);
        w.Run(0.5);
        const std::string what = std::string(AdPlacementName(c.placement)) +
                                 (c.completed ? " completed" : " closed early");
        // Collecting depends only on the ad running to its end, whatever the placement. The two
        // checks that follow show who was paid.
        EXPECT_EQ(w.Wrapper().CollectedReward(), c.completed) << what;
        EXPECT_EQ(wallet->money - moneyBefore, c.cashPaid) << what;
        // The bool converts to 0 or 1, so a reward delivered twice fails just as a missing one
        // does.
        EXPECT_EQ(rush, c.completed && c.placement == adPlacements::rush_hour) << what;
        EXPECT_FALSE(w.Wrapper().displayingAds) << what;
    }
}

TEST(Rewarded, BeforeTheAdServiceHasStartedNothingIsAvailableAndTheRequestIsReported) {
    // The service needs 600 frames to start and the test runs one, so it is certainly not ready
    // when the request is made.
    ServicesWorld w([](Services& s) { static_cast<ScriptedAdService&>(s.Ads()).startFrames = 600; },
                    false);
    w.Frame();
    EXPECT_FALSE(w.Wrapper().isRewardedAvailable());
    w.Wrapper().rewardedVideoNotAvailable(adPlacements::rush_hour);
    ASSERT_EQ(w.Events().Count("video_ads_available"), 0) << "before consent nothing is sent";
    // The counter shows that the report did reach the analytics manager and was dropped there,
    // which an empty event list alone would not prove.
    EXPECT_EQ(AnalyticsManager::instance->droppedEvents, 1);
}

// Each full-screen ad that goes up first hands the memory the game has freed back to the
// system, once; a request that finds nothing ready leaves it be.
TEST(Memory, EachAdThatGoesUpFirstReleasesFreedMemoryOnce) {
    ServicesWorld w({}, false);
    w.Run(1);
    const Device& device = w.world.GetServices().GetDevice();
    EXPECT_EQ(device.MemoryReleases(), 0);
    w.Wrapper().ShowInterstitial(adPlacements::ad_on_door);
    // Checked before the next frame: the release belongs to the request itself and does not wait
    // for the ad to appear.
    EXPECT_EQ(device.MemoryReleases(), 1);
    w.Frame();
    w.Ads().Close();
    w.Wrapper().ShowRewardedVideo(adPlacements::cash_reward, nullptr);
    EXPECT_EQ(device.MemoryReleases(), 2);
    w.Frame();
    w.Ads().Close();
    // One frame is too short for the replacement ads to load, so both requests below find nothing
    // ready and the count has to stay at 2.
    w.Frame();
    ASSERT_FALSE(w.Wrapper().isRewardedAvailable()) << "its next one is still loading";
    w.Wrapper().ShowRewardedVideo(adPlacements::cash_reward, nullptr);
    w.Wrapper().ShowInterstitial(adPlacements::ad_on_door);  // nor is an interstitial ready
    EXPECT_EQ(device.MemoryReleases(), 2);
}

TEST(LoadFailures, InterstitialLoadsAreRetriedAfter2To64SecondsThenEvery64s) {
    ServicesWorld w(
        [](Services& s) {
            auto& ads = static_cast<ScriptedAdService&>(s.Ads());
            ads.SetFailLoads(AdFormat::Interstitial, true);
            // Failing after a single frame keeps the load time negligible, so the gap between two
            // requests is practically the retry delay alone.
            ads.loadFrames = 1;
        },
        false);
    std::vector<double> requests;
    int seen = 0;
    // The seven waits add up to 2+4+8+16+32+64+64 = 190 s. The limit of 300 s at 60 frames a
    // second covers that and still ends the loop if retries stop.
    for (int i = 0; i < 60 * 300 && requests.size() < 8; ++i) {
        w.Frame();
        const int n = w.Ads().LoadRequests(AdFormat::Interstitial);
        // A change in the counter marks a new request, and its time is noted in that same frame.
        // Eight requests give the seven gaps compared below.
        if (n != seen) {
            seen = n;
            requests.push_back(w.Now());
        }
    }
    ASSERT_EQ(requests.size(), 8u);
    // The delay doubles from 2 s and stays at 64 s once it gets there; the second 64 checks the
    // cap.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(requests[i + 1] - requests[i], expected[i], 0.1) << "retry " << i + 1;
    // A load that works resets the count.
    w.Ads().SetFailLoads(AdFormat::Interstitial, false);
    // Longer than the longest delay of 64 s, so the pending retry is certain to come due and
    // succeed.
    w.Run(70);
    EXPECT_EQ(w.Wrapper().InterstitialRetryAttempt(), 0);
}

TEST(LoadFailures, ARewardedLoadFailureIsRetriedEveryTwoSeconds) {
    ServicesWorld w(
        [](Services& s) {
            auto& ads = static_cast<ScriptedAdService&>(s.Ads());
            ads.SetFailLoads(AdFormat::Rewarded, true);
            ads.loadFrames = 1;
        },
        false);
    w.Run(0.5);
    const int first = w.Ads().LoadRequests(AdFormat::Rewarded);
    w.Run(10);
    // Ten seconds at one retry every 2 s gives 5, give or take one at the edges. The doubling
    // delays used for interstitials would fit only two or three retries in and fail.
    EXPECT_NEAR(w.Ads().LoadRequests(AdFormat::Rewarded) - first, 5, 1);
}

TEST(Banner, LoadedAfterTheLoadingScreenItIsShownAtOnceAndOnlyOnce) {
    ServicesWorld w({}, false);
    w.Run(2);
    EXPECT_TRUE(w.Wrapper().bannerAdLoaded);
    EXPECT_FALSE(w.Wrapper().bannerAdShown) << "no scene loader: nobody reported the screen gone";
    // The test plays the part of the loading screen here. The banner is already loaded, so it has
    // to appear within this call.
    w.Wrapper().ShowBanner();
    EXPECT_TRUE(w.Ads().IsBannerShown());
    // A count of one rules out the banner being shown once on loading and again on request.
    EXPECT_EQ(w.Ads().Shows(AdFormat::Banner), 1);
}

TEST(PlayTime, ALevelsPlayTimeAddsUpAcrossPausesAndRestartsAtEachLevelUp) {
    ServicesWorld w([](Services& s) { s.Prefs().SetFloat(Constants::LevelPlayTime, 100); }, false);
    TimerManager& timer = *TimerManager::instance;
    EXPECT_FLOAT_EQ(timer.LevelPlayTime, 100) << "read back at start";
    w.Run(30);
    w.world.SendApplicationPause(true);
    PrefStore& prefs = w.world.GetServices().Prefs();
    // The stored 100 plus the 30 s just played. Pausing is what writes the sum to the preferences.
    EXPECT_NEAR(prefs.GetFloat(Constants::LevelPlayTime), 130, 0.1);
    // Paused for a while (the front end does not tick); the pause does not count.
    prefs.SetFloat(Constants::LevelPlayTime, 131);  // as stored, read back on resume
    w.world.SendApplicationPause(false);
    // The stored value was changed to 131 on purpose: getting 131 and not 130 proves that resuming
    // reads the store again.
    EXPECT_FLOAT_EQ(timer.LevelPlayTime, 131);
    w.Run(10);
    // A level-up: add the stretch, then start the new level from zero.
    timer.IncreaseLevelPlayTime();
    // 131 read back on resume plus the 10 s played since.
    EXPECT_NEAR(timer.LevelPlayTime, 141, 0.1);
    timer.ResetLevelPlayTime();
    timer.RecordLevelStartTime();
    w.Run(5);
    w.world.SendApplicationQuit();
    // Only the 5 s after the level-up may be stored. Neither the old total of 141 nor the earlier
    // stretch may leak into the new level.
    EXPECT_NEAR(prefs.GetFloat(Constants::LevelPlayTime), 5, 0.1);
}

TEST(CashReward, IsFiftyTimesTheShelvesPlusOneOfEveryOpenedShopAndAtLeast100) {
    struct Case {
        int u1, u2, u3;
        bool shop2, shop3;
        int amount;
    };
    const Case cases[] = {
        {0, 0, 0, false, false, 100},  // S = 1: the floor
        {4, 2, 0, true, false, 400},   // S = 5 + 3
        {4, 2, 0, false, false, 250},  // shop 2 not opened: its count does not count
        {7, 7, 7, true, true, 1200},   // S = 8 + 8 + 8
        {1, 0, 0, false, false, 100},  // S = 2: 100 either way
    };
    for (const Case& c : cases) {
        World world;
        Services& s = world.GetServices();
        // Shelf counts live in the saves and the opened flags in the preferences. Shop 1 needs no
        // flag: its shelves plus one count in every case.
        s.Saves().SetInt(Constants::AreaKey(Constants::unlockNum, 1), c.u1);
        s.Saves().SetInt(Constants::AreaKey(Constants::unlockNum, 2), c.u2);
        s.Saves().SetInt(Constants::AreaKey(Constants::unlockNum, 3), c.u3);
        if (c.shop2) s.Prefs().SetInt(Constants::AreaKey(Constants::Area, 2), 1);
        if (c.shop3) s.Prefs().SetInt(Constants::AreaKey(Constants::Area, 3), 1);
        // The amount is computed from the world's stored values alone, with no ads manager
        // created. For example, 4 and 2 shelves with shop 2 open give (5 + 3) * 50 = 400.
        EXPECT_EQ(AdsManager::CashRewardAmount(world), c.amount)
            << c.u1 << " " << c.u2 << " " << c.u3;
    }
}

}  // namespace
}  // namespace sf
