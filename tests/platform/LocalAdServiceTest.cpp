// The house-ad service: a start and loads that take their time, the fill rate, the close
// button's delay, the rewarded bar, taps as clicks, and the game held still under an ad.
#include <gtest/gtest.h>

#include <vector>

#include "platform/HouseAdScreen.h"
#include "platform/LocalAdService.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/null/NullAudio.h"
#include "platform/ui/Button.h"

namespace sf {
namespace {

// Runs a LocalAdService inside a World at 60 frames a second and collects its events in seen.
// Tests ask the service for something, let frames pass, then count the events by type and format.
class HouseAds : public ::testing::Test {
protected:
    void Use(ServiceSettings s) {
        settings = s;
        auto owned = std::make_unique<LocalAdService>(world, settings);
        // The raw pointer is taken before the move, after which the world's services own the
        // object. Calling Use again installs a new service, so the subscription has to be made
        // anew as well; seen is not cleared here.
        ads = owned.get();
        world.GetServices().UseAds(std::move(owned));
        ads->callbacks.Subscribe(this, [this](const AdEvent& e) { seen.push_back(e); });
    }
    void SetUp() override {
        ServiceSettings s;
        s.startDelaySeconds = 0.5f;
        s.loadDelaySeconds = 1.0f;
        Use(s);
    }
    void Frame() { world.Tick(kTicksPerSecond / 60); }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so that a product such as 65.999 still
        // gives 66 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Frame();
    }
    // AdFormat::Count serves as the default and means any format.
    int Count(AdEventType type, AdFormat format = AdFormat::Count) const {
        int n = 0;
        for (const AdEvent& e : seen)
            n += e.type == type && (format == AdFormat::Count || e.format == format);
        return n;
    }
    // Starts the service and waits for a loaded ad of `format`.
    void Ready(AdFormat format) {
        ads->Initialise("key");
        // Each wait is a tenth of a second longer than the delay set in SetUp: 0.5 s for the start
        // and 1 s for the load.
        Run(0.6);
        ads->Load(format);
        Run(1.1);
        ASSERT_TRUE(ads->IsReady(format));
    }
    // Returns false when the object is missing, inactive or its button refuses the press. A path
    // that exists must lead to an object with a Button, since the component is not checked for
    // null.
    bool Press(const char* path) {
        GameObject* go = world.Find(path);
        return go && go->ActiveInHierarchy() && go->GetComponent<Button>()->Press();
    }

    World world;
    ServiceSettings settings;
    LocalAdService* ads = nullptr;
    std::vector<AdEvent> seen;
};

TEST_F(HouseAds, ItStartsAfterItsDelayWithTheConsentStateOfItsSettingsAndLoadsTakeTime) {
    ads->Initialise("key");
    Run(0.4);
    EXPECT_FALSE(ads->IsInitialised());
    EXPECT_EQ(Count(AdEventType::Started), 0);
    // Together the waits make 1.0 s, past the 0.5 s delay. The load below is probed likewise, at
    // 0.9 s and at 1.1 s around its delay of 1 s.
    Run(0.2);
    ASSERT_EQ(Count(AdEventType::Started), 1);
    EXPECT_EQ(seen[0].consentDialog, ConsentDialogState::Applies);
    ads->Load(AdFormat::Interstitial);
    Run(0.9);
    EXPECT_FALSE(ads->IsReady(AdFormat::Interstitial));
    Run(0.2);
    EXPECT_TRUE(ads->IsReady(AdFormat::Interstitial));
    EXPECT_EQ(Count(AdEventType::Loaded, AdFormat::Interstitial), 1);
}

TEST_F(HouseAds, AServiceSetNeverToStartNeverAnswersAndLoadsBeforeTheStartFail) {
    ServiceSettings s;
    // A negative delay means the service never starts. The load is then answered with a failure
    // instead of being kept for later, and only once in the 30 seconds.
    s.startDelaySeconds = -1;
    Use(s);
    ads->Initialise("key");
    ads->Load(AdFormat::Rewarded);
    Run(30);
    EXPECT_EQ(Count(AdEventType::Started), 0);
    EXPECT_EQ(Count(AdEventType::LoadFailed, AdFormat::Rewarded), 1);
}

TEST_F(HouseAds, TheFillRateDecidesHowManyLoadsFindAnAd) {
    struct Case {
        float fill;
        int low, high;  // loads that found an ad, out of 200
    };
    // For 200 independent even draws the standard deviation is about 7, so the range 70 to 130
    // leaves more than four of them on each side of 100. Rates 0 and 1 must be exact.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 200, 200}, Case{0.5f, 70, 130}}) {
        ServiceSettings s;
        s.startDelaySeconds = 0;
        s.loadDelaySeconds = 0;
        s.fillRate = c.fill;
        seen.clear();
        Use(s);
        ads->Initialise("key");
        Frame();
        for (int i = 0; i < 200; ++i) {
            ads->Load(AdFormat::Rewarded);
            Frame();
            if (ads->IsReady(AdFormat::Rewarded)) {  // used up, so that the next load loads
                ads->Show(AdFormat::Rewarded, "cash_reward");
                // This works at once because a rewarded ad may be closed at any time; an
                // interstitial would first need its two seconds.
                ads->Close();
                Frame();
            }
        }
        const int loaded = Count(AdEventType::Loaded);
        // Each load must end in exactly one answer, found or failed.
        EXPECT_EQ(loaded + Count(AdEventType::LoadFailed), 200) << c.fill;
        EXPECT_GE(loaded, c.low) << c.fill;
        EXPECT_LE(loaded, c.high) << c.fill;
    }
}

TEST_F(HouseAds, AnInterstitialClosesOnlyAfterTwoSecondsAndHoldsTheGameStillAndSilent) {
    Ready(AdFormat::Interstitial);
    world.time.timeScale = 1;
    ads->Show(AdFormat::Interstitial, "ad_on_door");
    Frame();
    EXPECT_EQ(Count(AdEventType::Displayed), 1);
    EXPECT_EQ(world.time.timeScale, 0) << "the game stands still";
    EXPECT_TRUE(world.GetServices().Audio().Muted());
    // Taken with the ad already up, to compare with the game time after closing.
    const double gameTime = world.time.time;
    EXPECT_FALSE(Press("HouseAds/Ad/Close")) << "no close button yet";
    EXPECT_FALSE(ads->Close());
    // With the frame above this makes about 1.52 s, still under two seconds, and the next wait
    // brings it to 2.12 s. The time scale is 0 meanwhile, so the delay has to run on real time.
    Run(1.5);
    EXPECT_FALSE(ads->CanClose());
    Run(0.6);
    EXPECT_TRUE(ads->CanClose());
    EXPECT_TRUE(Press("HouseAds/Ad/Close"));
    Frame();
    EXPECT_EQ(Count(AdEventType::Hidden, AdFormat::Interstitial), 1);
    EXPECT_FALSE(ads->IsShowing());
    // The tolerance is three frames' worth, while more than two real seconds went by.
    EXPECT_NEAR(world.time.time, gameTime, 0.05) << "no game time passed under the ad";
    EXPECT_EQ(world.time.timeScale, 1);
    EXPECT_FALSE(world.GetServices().Audio().Muted());
    // The ad's object is switched off and kept, not destroyed.
    EXPECT_FALSE(world.PersistentScene().Find("HouseAds/Ad")->ActiveSelf());
}

TEST_F(HouseAds, ARewardedAdPaysOnlyWhenItsBarHasRunFiveSeconds) {
    // The first pass leaves early at 3 s, the second stays past the 5 s the bar needs. Both must
    // report Hidden, but only the second a reward.
    for (const double watched : {3.0, 5.2}) {
        seen.clear();
        Ready(AdFormat::Rewarded);
        ads->Show(AdFormat::Rewarded, "cash_reward");
        Frame();
        EXPECT_TRUE(ads->CanClose()) << "a rewarded ad may be left at any time";
        Run(watched);
        // The expected progress is 0.6 for 3 s and is held at 1 for 5.2 s. The single frame before
        // the wait adds only about 0.003, well within the tolerance.
        EXPECT_NEAR(ads->RewardProgress(), std::min(1.0, watched / 5), 0.02);
        EXPECT_TRUE(Press("HouseAds/Ad/Close"));
        Frame();
        EXPECT_EQ(Count(AdEventType::RewardReceived), watched >= 5 ? 1 : 0) << watched;
        EXPECT_EQ(Count(AdEventType::Hidden, AdFormat::Rewarded), 1) << watched;
    }
}

TEST_F(HouseAds, TapsOnTheCardAndTheBannerAreClicks) {
    Ready(AdFormat::Banner);
    ads->Show(AdFormat::Banner, "banner");
    Frame();
    EXPECT_TRUE(world.PersistentScene().Find("HouseBanner")->ActiveSelf());
    EXPECT_TRUE(Press("HouseBanner/Strip"));
    Frame();
    EXPECT_EQ(Count(AdEventType::Clicked, AdFormat::Banner), 1);
    // The banner stays up during this load, and filtering the clicks by format keeps its earlier
    // click out of the interstitial's count.
    ads->Load(AdFormat::Interstitial);
    Run(1.1);
    ads->Show(AdFormat::Interstitial, "ad_on_door");
    Frame();
    EXPECT_TRUE(Press("HouseAds/Ad/Card"));
    Frame();
    EXPECT_EQ(Count(AdEventType::Clicked, AdFormat::Interstitial), 1);
    // Shown over an ad already up, another full-screen ad fails to display.
    ads->Load(AdFormat::Rewarded);
    Run(1.1);
    ads->Show(AdFormat::Rewarded, "cash_reward");
    Frame();
    EXPECT_EQ(Count(AdEventType::DisplayFailed, AdFormat::Rewarded), 1);
}

}  // namespace
}  // namespace sf
