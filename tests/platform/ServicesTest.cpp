// The services a world starts with, and their null backends: the device's address check,
// the recording audio, counting haptics, the scripted ad service and recording analytics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/null/MemoryBackend.h"
#include "platform/null/NullAudio.h"
#include "platform/null/NullHaptics.h"
#include "platform/null/RecordingAnalytics.h"
#include "platform/null/ScriptedAdService.h"

namespace sf {
namespace {

TEST(Services, AWorldStartsWithWorkingStoresAndNullBackends) {
    World world;
    Services& s = world.GetServices();
    s.Saves().SetInt("money", 12);
    s.Prefs().SetInt("Sound", 1);
    EXPECT_EQ(s.Saves().GetInt("money"), 12);
    EXPECT_EQ(s.Prefs().GetInt("Sound"), 1);
    EXPECT_TRUE(s.GetDevice().IsInternetReachable());
    // A cast of the address gives null for another type, where a cast to a reference would throw,
    // so a different default shows up as a failed check.
    EXPECT_NE(dynamic_cast<NullAudio*>(&s.Audio()), nullptr);
    EXPECT_NE(dynamic_cast<NullHaptics*>(&s.Haptics()), nullptr);
    EXPECT_NE(dynamic_cast<ScriptedAdService*>(&s.Ads()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingAnalytics*>(&s.Analytics()), nullptr);
}

TEST(Services, NewStoreBackendsAreReadFromAndWrittenTo) {
    Services s;
    s.Saves().SetInt("money", 1);  // in the default memory backend, gone after the swap
    // The test keeps its own hold on the map behind each backend, so it can put values in before
    // the store sees them and read afterwards what the store wrote. The value is spelled int32_t
    // because the stored type has to match the one GetInt asks for.
    auto saved = std::make_shared<MemoryStorage>();
    (*saved)["money"] = int32_t{900};
    auto prefs = std::make_shared<MemoryStorage>();
    s.UseStoreBackends(std::make_unique<MemoryBackend>(saved),
                       std::make_unique<MemoryBackend>(prefs));
    EXPECT_EQ(s.Saves().GetInt("money"), 900);
    s.Prefs().SetInt("CurrentArea", 2);
    // Both steps throw if they do not fit, at() on a missing key and std::get on another type, so
    // this checks the stored type along with the value.
    EXPECT_EQ(std::get<int32_t>(prefs->at("CurrentArea")), 2);
}

TEST(Services, AMissingReplacementIsRefusedAndTheCurrentBackendKept) {
    Services s;
    // The address is kept to show that the very same device is still in place after the refusal.
    Device* device = &s.GetDevice();
    s.Saves().SetInt("money", 5);
    ScopedLogCapture log;
    s.UseDevice(nullptr);
    // One of the two backends is usable, yet the pair is refused as a whole. The 5 written above
    // is still readable, which it would not be from a fresh memory backend.
    s.UseStoreBackends(std::make_unique<MemoryBackend>(), nullptr);
    EXPECT_EQ(&s.GetDevice(), device);
    EXPECT_EQ(s.Saves().GetInt("money"), 5);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "services: no device given; keeping the current one",
                  "services: store backends must come as a pair; keeping the current ones",
              }));
}

// --- Device ---

TEST(Device, OpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        std::string address;
        bool opens;
    };
    // The scheme is accepted in any letter case, and a path, query and fragment may follow the
    // host. A missing host, a single slash, or a space or line break anywhere in the address is
    // enough to have it refused, even when the rest is in order.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/privacy?lang=en#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"", false},
        {"http://", false},
        {"https:/example.com", false},
        {"ftp://example.com", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n", false},
    };
    Device device;
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        ScopedLogCapture log;
        EXPECT_EQ(device.OpenURL(c.address), c.opens) << c.address;
        // A refusal writes exactly one line and an opened address none.
        EXPECT_EQ(log.lines.size(), c.opens ? 0u : 1u) << c.address;
        // Collected in the order of the table, so the comparison after the loop also covers the
        // order and the unchanged text of what was opened.
        if (c.opens) opened.push_back(c.address);
    }
    EXPECT_EQ(device.OpenedURLs(), opened);
}

TEST(Device, ARefusedAddressIsNamedInOneLine) {
    Device device;
    ScopedLogCapture log;
    device.OpenURL("javascript:alert(1)");
    device.OpenURL("https://a\nb");
    // The line break inside the second address comes out as '?', so one refusal cannot spread over
    // two log lines.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "device: refusing to open 'javascript:alert(1)': only http and https addresses",
                  "device: refusing to open 'https://a?b': only http and https addresses",
              }));
}

TEST(Device, AFrontEndsBrowserIsHandedOnlyCheckedAddresses) {
    // A front end replaces OpenInBrowser and leaves OpenURL alone. OpenURL does the checking and
    // then calls the override, so the intent address never gets to it.
    struct Browser : Device {
        std::vector<std::string> shown;
        void OpenInBrowser(const std::string& address) override { shown.push_back(address); }
    };
    Browser browser;
    ScopedLogCapture quiet;
    browser.OpenURL("intent://x");
    browser.OpenURL("https://example.com");
    EXPECT_EQ(browser.shown, std::vector<std::string>{"https://example.com"});
}

TEST(Device, KeepsItsSettingsAndRefusesAFrameRateOfZero) {
    Device device;
    // -1 is the value before anyone sets a rate.
    EXPECT_EQ(device.TargetFrameRate(), -1);
    device.SetTargetFrameRate(60);
    ScopedLogCapture log;
    device.SetTargetFrameRate(0);
    EXPECT_EQ(device.TargetFrameRate(), 60);
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"device: target frame rate 0 is not a rate; keeping 60"});
    device.internetReachability = Reachability::NotReachable;
    EXPECT_FALSE(device.IsInternetReachable());
    // Carrier data counts as reachable as well. The answer follows the field at once, with no
    // other call in between.
    device.internetReachability = Reachability::ViaCarrierData;
    EXPECT_TRUE(device.IsInternetReachable());
    // Real time depends on the machine, so nothing more than its lower bound can be checked.
    EXPECT_GE(device.RealtimeSinceStartup(), 0.0);
}

// --- Audio and haptics ---

TEST(NullAudio, RecordsEveryPlayWithItsClipAndClampedVolume) {
    NullAudio audio;
    // The samples themselves are not looked at here; the clip just must not be empty, or
    // RegisterClip would refuse it.
    const std::vector<float> beep(441, 0.5f);
    const ClipId step = audio.RegisterClip("FootStep", beep, 44100);
    const ClipId horn = audio.RegisterClip("TruckHorn", beep, 22050);
    EXPECT_NE(step, horn);
    // The name decides: a different sample rate does not make a second clip.
    EXPECT_EQ(audio.RegisterClip("FootStep", beep, 48000), step);  // same name, same id
    audio.Play(step, 0.3f);
    audio.Play(horn, 0.75f);
    // This volume and the next lie outside 0 to 1. They are recorded as 1.0 and 0.0 rather than
    // refused, as entries 2 and 3 show below.
    audio.Play(step, 2.0f);
    audio.Play(step, -1.0f);
    ASSERT_EQ(audio.Plays().size(), 4u);
    EXPECT_EQ(audio.ClipName(audio.Plays()[1].clip), "TruckHorn");
    EXPECT_FLOAT_EQ(audio.Plays()[1].volume, 0.75f);
    EXPECT_FLOAT_EQ(audio.Plays()[2].volume, 1.0f);
    EXPECT_FLOAT_EQ(audio.Plays()[3].volume, 0.0f);
    // The play at volume 0 counts too: steps were played at 0.3, 2.0 and -1.0, which makes 3.
    EXPECT_EQ(audio.PlayCount("FootStep"), 3);
    // Asking for a name that was never registered gives 0 and is no error.
    EXPECT_EQ(audio.PlayCount("DoorCreak"), 0);
}

TEST(NullAudio, RefusesBadClipsAndUnknownIdsWithALine) {
    NullAudio audio;
    const std::vector<float> beep(10, 0.1f);
    ScopedLogCapture log;
    EXPECT_EQ(audio.RegisterClip("", beep, 44100), kNoClip);
    EXPECT_EQ(audio.RegisterClip("Silent", {}, 44100), kNoClip);
    EXPECT_EQ(audio.RegisterClip("Rateless", beep, 0), kNoClip);
    audio.Play(kNoClip, 1.0f);
    // Nothing was registered, so 42 is an id this object never handed out.
    audio.Play(42, 1.0f);
    EXPECT_EQ(audio.ClipCount(), 0u);
    EXPECT_TRUE(audio.Plays().empty());
    // One line for each refused call: three registrations and two plays.
    EXPECT_EQ(log.lines.size(), 5u);
    EXPECT_TRUE(log.Contains("audio: no clip with id 42; nothing played"));
}

TEST(NullAudio, KeepsALongRunsMemoryFlatByCountingPlaysBeyondItsRecord) {
    NullAudio audio;
    const std::vector<float> beep(10, 0.1f);
    const ClipId step = audio.RegisterClip("FootStep", beep, 44100);
    // Goes 10 plays past the limit. The list stops growing at kMaxRecordedPlays while the total
    // goes on, so count with TotalPlays, not with the size of the list, in a long run.
    for (size_t i = 0; i < NullAudio::kMaxRecordedPlays + 10; ++i) audio.Play(step, 0.3f);
    EXPECT_EQ(audio.Plays().size(), NullAudio::kMaxRecordedPlays);
    EXPECT_EQ(audio.TotalPlays(), NullAudio::kMaxRecordedPlays + 10);
}

TEST(NullHaptics, CountsEachPattern) {
    NullHaptics haptics;
    haptics.Play(HapticPattern::Light);
    haptics.Play(HapticPattern::Light);
    haptics.Play(HapticPattern::Failure);
    ScopedLogCapture log;
    // The cast makes a value that matches none of the patterns. It is logged and left out of the
    // total, which stays at 2 + 1 = 3.
    haptics.Play(static_cast<HapticPattern>(9));
    EXPECT_EQ(haptics.Count(HapticPattern::Light), 2);
    EXPECT_EQ(haptics.Count(HapticPattern::Medium), 0);
    EXPECT_EQ(haptics.Count(HapticPattern::Failure), 1);
    EXPECT_EQ(haptics.Total(), 3);
    EXPECT_EQ(log.lines, std::vector<std::string>{"haptics: no pattern 9; nothing played"});
}

// --- Ads ---

class ScriptedAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps a copy of each event in the order of delivery, so a test can look at the events
        // after the pump that brought them.
        ads.callbacks.Subscribe(this, [this](const AdEvent& e) { seen.push_back(e); });
    }
    void Pump(int frames = 1) {
        for (int i = 0; i < frames; ++i) ads.Pump();
    }
    // Brings the service to the point where an ad is ready. The first pump delivers the start and
    // the second the load, since loadFrames is 0; clearing seen afterwards lets tests count from
    // zero. loadFrames stays 0 for the rest of the test.
    void StartAndLoad(AdFormat format) {
        ads.loadFrames = 0;
        ads.Initialise("key");
        Pump();
        ads.Load(format);
        Pump();
        seen.clear();
    }

    ScriptedAdService ads;
    std::vector<AdEvent> seen;
};

TEST_F(ScriptedAdsTest, StartsAndLoadsAfterItsFrameDelaysWithCallbacksOnlyFromPump) {
    // The delays are counted in pumps: the start is reported on the second pump after Initialise,
    // and the load on the third pump after Load.
    ads.startFrames = 2;
    ads.loadFrames = 3;
    // Set before the start because the Started event carries it to the listener.
    ads.consentDialog = ConsentDialogState::Applies;
    ads.Initialise("key");
    EXPECT_FALSE(ads.IsInitialised());
    Pump();
    EXPECT_TRUE(seen.empty());
    Pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, AdEventType::Started);
    EXPECT_EQ(seen[0].consentDialog, ConsentDialogState::Applies);

    ads.Load(AdFormat::Rewarded);
    Pump(2);
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded));
    Pump();
    EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, AdEventType::Loaded);
    EXPECT_EQ(seen[1].format, AdFormat::Rewarded);
}

TEST_F(ScriptedAdsTest, ARewardedAdReportsDisplayClickRewardAndCloseInOrder) {
    StartAndLoad(AdFormat::Rewarded);
    ads.Show(AdFormat::Rewarded, "cash_reward");
    ads.Click();
    ads.Close();
    // Show, Click and Close have all been called, but their events wait for the next pump, which
    // then delivers all four together.
    EXPECT_TRUE(seen.empty());
    Pump();
    std::vector<AdEventType> types;
    for (const AdEvent& e : seen) {
        types.push_back(e.type);
        // The placement given to Show comes back on each event of that showing, the close
        // included.
        EXPECT_EQ(e.placement, "cash_reward");
    }
    // The reward comes before Hidden, so a listener that acts on the close already knows whether
    // one was earned.
    EXPECT_EQ(types, (std::vector<AdEventType>{AdEventType::Displayed, AdEventType::Clicked,
                                               AdEventType::RewardReceived, AdEventType::Hidden}));
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded));  // used up: the wrapper loads the next
}

TEST_F(ScriptedAdsTest, AnAdClosedEarlyOrByItselfGivesTheRewardOnlyWhenEarned) {
    StartAndLoad(AdFormat::Rewarded);
    ads.Show(AdFormat::Rewarded, "rush_hour");
    // With false the ad closes before the reward is earned, leaving just Displayed and Hidden, the
    // 2 events counted below.
    ads.Close(false);
    Pump();
    EXPECT_EQ(seen.back().type, AdEventType::Hidden);
    EXPECT_EQ(seen.size(), 2u);

    // From here the ad closes by itself on the second pump after Show. That counts as watched to
    // the end, so the reward is given: Displayed, RewardReceived, Hidden.
    ads.closeAfterFrames = 2;
    // The first showing used up its ad, so another has to be loaded before the next Show.
    ads.Load(AdFormat::Rewarded);
    Pump();
    seen.clear();
    ads.Show(AdFormat::Rewarded, "rush_hour");
    Pump();
    EXPECT_TRUE(ads.IsShowing());
    Pump();
    EXPECT_FALSE(ads.IsShowing());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].type, AdEventType::RewardReceived);
}

TEST_F(ScriptedAdsTest, LoadsFailBySettingAndShowsWithoutAnAdFailToDisplay) {
    ads.SetFailLoads(AdFormat::Interstitial, true);
    // Loads of this format are set to fail anyway, but the missing start is what gets reported:
    // the event carries kErrorNotStarted, not kErrorNoFill.
    ads.Load(AdFormat::Interstitial);  // before the start
    ads.loadFrames = 1;
    // With no delay, the calls after Initialise are not turned away as too early, although no pump
    // has run yet.
    ads.startFrames = 0;
    ads.Initialise("key");
    ads.Load(AdFormat::Interstitial);
    ads.Show(AdFormat::Interstitial, "ad_on_door");
    Pump();
    // One pump delivers all four: the early load's failure, the start, the failed display, and
    // last the second load, which takes its one frame.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, AdEventType::LoadFailed);
    EXPECT_EQ(seen[0].errorCode, ScriptedAdService::kErrorNotStarted);
    EXPECT_EQ(seen[1].type, AdEventType::Started);
    EXPECT_EQ(seen[2].type, AdEventType::DisplayFailed);
    EXPECT_EQ(seen[2].errorCode, ScriptedAdService::kErrorNotReady);
    EXPECT_EQ(seen[3].type, AdEventType::LoadFailed);
    EXPECT_EQ(seen[3].errorCode, ScriptedAdService::kErrorNoFill);
    // Counts requests, not successes, so the load before the start is included.
    EXPECT_EQ(ads.LoadRequests(AdFormat::Interstitial), 2);
}

TEST_F(ScriptedAdsTest, ACallbackThatLoadsAgainIsAnsweredOnALaterPump) {
    StartAndLoad(AdFormat::Interstitial);
    // A second listener beside the one from SetUp. It calls Load while Pump is still delivering
    // events.
    ads.callbacks.Subscribe(&ads, [this](const AdEvent& e) {
        if (e.type == AdEventType::Hidden) ads.Load(AdFormat::Interstitial);
    });
    ads.Show(AdFormat::Interstitial, "ad_on_level_up");
    ads.Close();
    Pump();
    // Hidden is still the last event although loadFrames is 0. The answer waits for the next pump,
    // so a handler that keeps asking again cannot hold a single Pump in an endless round.
    EXPECT_EQ(seen.back().type, AdEventType::Hidden);
    const size_t before = seen.size();
    Pump();
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back().type, AdEventType::Loaded);
}

TEST_F(ScriptedAdsTest, ABannerStaysLoadedWhenShownAndHidden) {
    StartAndLoad(AdFormat::Banner);
    ads.Show(AdFormat::Banner, "");
    // The banner's state changes at once, without a pump.
    EXPECT_TRUE(ads.IsBannerShown());
    ads.HideBanner();
    EXPECT_FALSE(ads.IsBannerShown());
    // A rewarded ad is used up by being shown; a banner is not and can be shown again without
    // another load.
    EXPECT_TRUE(ads.IsReady(AdFormat::Banner));
}

TEST(Services, PumpDeliversTheAdServicesCallbacks) {
    Services s;
    int started = 0;
    s.Ads().callbacks.Subscribe(
        &started, [&](const AdEvent& e) { started += e.type == AdEventType::Started; });
    s.Ads().Initialise("key");
    s.Pump();
    EXPECT_EQ(started, 1);
}

// --- Analytics ---

TEST(RecordingAnalytics, KeepsEachEventWithItsTypedParameters) {
    RecordingAnalytics analytics;
    analytics.Start("attribution");
    analytics.Start("attribution");
    // Each value keeps the type it was given with, and the checks below read it back from the
    // matching member.
    analytics.LogEvent("video_ads_available", {{"ad_type", "rewarded"},
                                               {"placement", std::string("cash_reward")},
                                               {"connection", true},
                                               {"shelf_unlock_index", 3},
                                               {"play_time", 12.5f}});
    analytics.LogEvent("level_up");
    analytics.Flush();
    // Neither the two starts nor the flush is recorded as an event.
    ASSERT_EQ(analytics.Events().size(), 2u);
    const RecordedEvent* e = analytics.Last("video_ads_available");
    ASSERT_NE(e, nullptr);
    // In C++ a string literal converts to bool more readily than to std::string, so this check
    // would catch it being stored as true instead of as text.
    EXPECT_EQ(e->Find("ad_type")->text, "rewarded");
    EXPECT_EQ(e->Find("placement")->type, AnalyticsValue::Type::String);
    EXPECT_TRUE(e->Find("connection")->boolValue);
    EXPECT_EQ(e->Find("shelf_unlock_index")->intValue, 3);
    EXPECT_FLOAT_EQ(e->Find("play_time")->floatValue, 12.5f);
    // A parameter that is not there gives null, so callers must check before they use the result.
    EXPECT_EQ(e->Find("missing"), nullptr);
    EXPECT_TRUE(analytics.IsStarted("attribution"));
    EXPECT_FALSE(analytics.IsStarted("social"));
    EXPECT_EQ(analytics.FlushCount(), 1);
}

TEST(RecordingAnalytics, RefusesAnEventWithoutAName) {
    RecordingAnalytics analytics;
    ScopedLogCapture log;
    analytics.LogEvent("", {{"x", 1}});
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_EQ(log.lines, std::vector<std::string>{"analytics: dropping an event without a name"});
}

}  // namespace
}  // namespace sf
