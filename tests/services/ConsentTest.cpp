// Consent on the first and later runs, with the ad service answering, offline, or never; the
// loading screen waiting for it; the panel opened again from the settings.
#include <gtest/gtest.h>

#include "core/AreaLoader.h"
#include "core/Constants.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"
#include "services/AttributionManager.h"
#include "tests/services/ServicesFixture.h"

namespace sf {
namespace {

using testing::ServicesWorld;

// One start of the game: what the ad service and the device report, whether an earlier run stored
// an answer, and what must follow.
struct ConsentCase {
    const char* name;
    ConsentDialogState dialog;
    Reachability reach;
    bool settledBefore;
    int startFrames;  // pumps until the ad service reports its start; huge: never
    bool panel;       // the panel comes up
    bool appliesAfter;
};

// At 60 frames a second this is over 200 days, so no test reaches it, and it still fits in an int.
constexpr int kNever = 1 << 30;

// Rules are assumed to apply unless the service has said otherwise, so being offline or getting no
// answer ends the same way as "applies". A stored answer keeps the panel away in every case.
TEST(Consent, TheFirstRunAsksWhenRulesApplyOrTheDeviceIsOfflineOrTheServiceNeverAnswers) {
    const ConsentCase cases[] = {
        {"first run, rules apply", ConsentDialogState::Applies, Reachability::ViaLocalAreaNetwork,
         false, 1, true, true},
        {"first run, rules do not apply", ConsentDialogState::DoesNotApply,
         Reachability::ViaCarrierData, false, 1, false, false},
        {"first run offline", ConsentDialogState::DoesNotApply, Reachability::NotReachable, false,
         1, true, true},
        {"first run, never answers", ConsentDialogState::DoesNotApply,
         Reachability::ViaLocalAreaNetwork, false, kNever, true, true},
        {"later run, rules apply", ConsentDialogState::Applies, Reachability::ViaLocalAreaNetwork,
         true, 1, false, true},
        {"later run offline", ConsentDialogState::Applies, Reachability::NotReachable, true, 1,
         false, true},
        {"later run, never answers", ConsentDialogState::Applies, Reachability::ViaLocalAreaNetwork,
         true, kNever, false, true},
    };
    for (const ConsentCase& c : cases) {
        // Declared before the world so that it also catches lines logged while the world is being
        // set up.
        ScopedLogCapture log;  // the never-answering service is reported
        ServicesWorld w(
            [&](Services& s) {
                auto& ads = static_cast<ScriptedAdService&>(s.Ads());
                ads.consentDialog = c.dialog;
                ads.startFrames = c.startFrames;
                s.GetDevice().internetReachability = c.reach;
                if (c.settledBefore) s.Prefs().SetInt(Constants::GDPRAccepted, 1);
            },
            false);
        GDPRControl& gdpr = *GDPRControl::Instance;
        // One frame is enough for a stored answer to count as applied, while a first run must
        // still be undecided about it.
        w.Frame();
        // A later run's loading screen need not wait for the service.
        EXPECT_EQ(gdpr.GDPRApplied, c.settledBefore) << c.name;
        // The wait for the service lasts 8 s. Stopping at 7.9 s shows that it is not cut short,
        // and the 0.2 s added below takes the clock past its end. A service that answers does so
        // on the first pump, so 1 s is plenty.
        w.Run(c.startFrames == kNever ? 7.9 : 1);
        EXPECT_EQ(gdpr.Decided(), c.startFrames != kNever) << c.name;
        w.Run(c.startFrames == kNever ? 0.2 : 0);
        EXPECT_TRUE(gdpr.Decided()) << c.name;
        EXPECT_EQ(gdpr.GDPRPanel->ActiveSelf(), c.panel) << c.name;
        EXPECT_EQ(gdpr.IsGDPRApplies, c.appliesAfter) << c.name;
        EXPECT_EQ(log.Contains("has not started after 8 s"), c.startFrames == kNever) << c.name;
        if (c.panel) {
            EXPECT_FALSE(gdpr.GDPRApplied) << c.name;
            EXPECT_FALSE(w.Events().IsStarted("analytics")) << c.name << ": nothing before";
            // Until the player accepts, no ad may even be requested, so the count must be zero and
            // not just the number of ads shown.
            EXPECT_EQ(w.Ads().LoadRequests(AdFormat::Interstitial), 0) << c.name;
            gdpr.OnGDPRAcceptButtonPressed();
            EXPECT_FALSE(gdpr.GDPRPanel->ActiveSelf()) << c.name;
            EXPECT_TRUE(w.Ads().HasUserConsent()) << c.name << ": the service is told";
        } else {
            EXPECT_FALSE(w.Ads().HasUserConsent()) << c.name << ": the flag is not touched";
        }
        EXPECT_TRUE(gdpr.GDPRApplied) << c.name;
        // The answer is stored even when no panel came up, so the next start counts as a later
        // run.
        EXPECT_EQ(w.world.GetServices().Prefs().GetInt(Constants::GDPRAccepted), 1) << c.name;
        // Settled: analytics, attribution and the three ads start.
        EXPECT_TRUE(w.Events().IsStarted("analytics")) << c.name;
        EXPECT_TRUE(w.Events().IsStarted("game_analytics")) << c.name;
        EXPECT_TRUE(w.Events().IsStarted("social")) << c.name;
        EXPECT_TRUE(AttributionManager::instance->Started()) << c.name;
        // Exactly one request for each format, with or without the panel. A service that never
        // started also counts its request, although it cannot serve it.
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
            EXPECT_EQ(w.Ads().LoadRequests(f), 1) << c.name << " " << AdFormatName(f);
    }
}

TEST(Consent, AServiceThatStartsAfterTheWaitRanOutStillGetsItsBanner) {
    ServicesWorld w(
        [](Services& s) {
            s.Prefs().SetInt(Constants::GDPRAccepted, 1);
            // The service starts after 720 frames, about 12 s, which is 4 s after the wait has run
            // out. The stored answer above keeps the panel away, so the end of the wait alone sets
            // off the first loads.
            static_cast<ScriptedAdService&>(s.Ads()).startFrames = 60 * 12;
        },
        false);
    ScopedLogCapture log;
    w.Run(8.5);
    ASSERT_TRUE(GDPRControl::Instance->Decided());
    EXPECT_EQ(w.Ads().LoadRequests(AdFormat::Banner), 1) << "asked, and failed: not started";
    // This takes the clock to 13.5 s, past the service's start at about 12 s, and leaves time for
    // the second banner request to load.
    w.Run(5);
    EXPECT_EQ(w.Ads().LoadRequests(AdFormat::Banner), 2) << "asked again once it started";
    EXPECT_TRUE(w.Wrapper().bannerAdLoaded);
}

TEST(Consent, AcceptingAgainFromTheSettingsStartsAdsAndAnalyticsOnceMore) {
    ServicesWorld w(
        [](Services& s) {
            static_cast<ScriptedAdService&>(s.Ads()).consentDialog = ConsentDialogState::Applies;
        },
        false);
    w.Run(0.5);
    GDPRControl& gdpr = *GDPRControl::Instance;
    gdpr.OnGDPRAcceptButtonPressed();
    w.Run(1);
    EXPECT_EQ(w.Ads().LoadRequests(AdFormat::Banner), 1);
    // Saved now because the next line overwrites the flag. It is checked further down to show that
    // the first acceptance did tell the service.
    const bool consentBefore = w.Ads().HasUserConsent();
    w.Ads().SetHasUserConsent(false);  // to see that the second accept does not tell it again
    gdpr.EnablePanel();
    EXPECT_TRUE(gdpr.GDPRPanel->ActiveSelf());
    gdpr.OnGDPRAcceptButtonPressed();
    EXPECT_TRUE(consentBefore);
    EXPECT_FALSE(w.Ads().HasUserConsent()) << "the stored answer stands; the service is not told";
    // All three counts rise within the button press itself, with no frame in between.
    EXPECT_EQ(w.Ads().LoadRequests(AdFormat::Banner), 2) << "the banner is created again";
    EXPECT_EQ(w.Ads().LoadRequests(AdFormat::Interstitial), 2);
    EXPECT_EQ(w.Ads().LoadRequests(AdFormat::Rewarded), 2);
}

TEST(Consent, TheLinkButtonsOpenOnlyHttpAndHttpsAddresses) {
    ServicesWorld w({}, false);
    GDPRControl& gdpr = *GDPRControl::Instance;
    ScopedLogCapture log;
    gdpr.OnLinkButtonPressed(kPrivacyAddress);
    gdpr.OnLinkButtonPressed(kTermsAddress);
    // Other schemes, an empty string and an address with nothing after the scheme must all be
    // refused.
    for (const char* bad :
         {"javascript:alert(1)", "file:///etc/passwd", "intent://x", "", "http://"})
        gdpr.OnLinkButtonPressed(bad);
    const auto& opened = w.world.GetServices().GetDevice().OpenedURLs();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], kPrivacyAddress);
    EXPECT_EQ(opened[1], kTermsAddress);
    // One line for each of the five refused addresses, which also means that the two opened ones
    // logged nothing.
    EXPECT_EQ(log.lines.size(), 5u);
}

// The whole game's start: the loader's screen stays until consent is settled.
TEST(Consent, TheLoadingScreenDoesNotLiftBeforeConsentAndThenTheBannerShows) {
    World world;
    auto& ads = static_cast<ScriptedAdService&>(world.GetServices().Ads());
    ads.consentDialog = ConsentDialogState::Applies;
    RegisterGameScenes(world);
    world.LoadSceneNow(0);
    auto frame = [&] { world.Tick(kTicksPerSecond / 60); };
    // Twenty seconds is well past the 8 s wait for the service, so only the unanswered panel can
    // be holding the screen.
    for (int i = 0; i < 60 * 20; ++i) frame();
    ASSERT_TRUE(AreaLoader::instance);
    EXPECT_FALSE(AreaLoader::instance->loadingCompleted) << "20 s and still asking";
    EXPECT_EQ(world.ActiveScene()->buildIndex, 1) << "the shop loads behind the screen";
    EXPECT_FALSE(ads.IsBannerShown());
    GDPRControl::Instance->OnGDPRAcceptButtonPressed();
    // A single frame after the acceptance must be enough to lift the screen; the banner gets a
    // further second below to load.
    frame();
    EXPECT_TRUE(AreaLoader::instance->loadingCompleted);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(ads.IsBannerShown()) << "loaded after the screen lifted: shown when it loads";
    EXPECT_TRUE(AdsManager::instance->bannerAdShown);
}

}  // namespace
}  // namespace sf
