// The game's events as the analytics service receives them, and the services' own files:
// the event log and the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "money/CashManager.h"
#include "platform/EventLogAnalytics.h"
#include "platform/Log.h"
#include "platform/ServiceSettings.h"
#include "platform/null/RecordingAnalytics.h"
#include "services/AnalyticsManager.h"
#include "store/ShelfUnlockManager.h"
#include "tests/player/PlayerFixture.h"
#include "tests/services/ServicesFixture.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using testing::ServicesWorld;

// Adds shelf buying to the player fixture. The cast in Events() relies on the test world's
// analytics service being the recording one.
class ShopEvents : public PlayerFixture {
protected:
    RecordingAnalytics& Events() {
        return static_cast<RecordingAnalytics&>(world.GetServices().Analytics());
    }
    // Buys a shelf the way a player does: receive the price, stand just in front of the spot, wait
    // for the payment, then walk off. Leaving matters because the next purchase should start with
    // the player away from any spot.
    void Buy(ShelfUnlockManager& spot) {
        CashManager::instance->UpdateMoney(spot.price);
        Place(spot.transform().Position() + Vector3(0, 0, -0.3f));
        Seconds(2.5);
        Place({0, 0, -4});
    }
};

TEST_F(ShopEvents, TheFirstShelfBoughtCarriesIndexOneBecauseThePurchaseIsSavedFirst) {
    ShelfUnlockManager& spot = *Data().unlockers[0];
    // Taken from the data table before buying, so the expected price does not depend on what the
    // spot holds after it has been paid.
    const int price = Data().unlockPrice[0];
    Buy(spot);
    ASSERT_EQ(Events().Count("shelf_unlock"), 1);
    const RecordedEvent& e = *Events().Last("shelf_unlock");
    EXPECT_EQ(e.Find("shop_number")->intValue, 1);
    EXPECT_EQ(e.Find("shelf_type")->intValue, static_cast<int>(spot.shelfType));
    // The index is the saved shelf count at the time of sending. Sending before saving would
    // report 0 for the first shelf.
    EXPECT_EQ(e.Find("shelf_unlock_index")->intValue, 1);
    EXPECT_EQ(e.Find("shelf_unlock_price")->intValue, price);
    // The index counts every shop's shelves: two bought in shop 2 add two.
    world.GetServices().Saves().SetInt(Constants::AreaKey(Constants::unlockNum, 2), 2);
    Buy(*Data().unlockers[1]);
    // Two shelves bought here plus the two saved for shop 2 make 4.
    EXPECT_EQ(Events().Last("shelf_unlock")->Find("shelf_unlock_index")->intValue, 4);
}

TEST(Events, EachSenderBuildsItsNameAndParametersAsTheTableSays) {
    ServicesWorld w({}, false);
    w.Run(0.2);  // consent settled at the service's start: analytics are on
    AnalyticsManager& a = *AnalyticsManager::instance;
    Services& s = w.world.GetServices();
    // Two assistants in shop 1 and one in shop 3 make the total of 3 expected below, both as the
    // hire's index and in the area event. A sender that looked only at its own shop would report
    // 2.
    s.Saves().SetInt(Constants::AreaKey(Constants::numberOfAssitantUnlocked, 1), 2);
    s.Saves().SetInt(Constants::AreaKey(Constants::numberOfAssitantUnlocked, 3), 1);
    a.SendTutorialComplete(1);
    a.SendAssitantUnlock(1, ShelfType::Water, 150);
    a.SendShopUnlock(2);
    // Going offline before the two ad events lets the same calls check that "connection" is false.
    s.GetDevice().internetReachability = Reachability::NotReachable;
    a.SendVideoAdsAvailable("interstitial", "ad_on_door");
    // The banner is a kind for which the sender has no availability answer, so its result must be
    // "not_mentioned" and not a guess.
    a.SendVideoAdsAvailable("banner", "ad_on_door");
    auto& ev = w.Events();
    EXPECT_EQ(ev.Last("tutorial")->Find("step_name")->text, "tutorial_step_1");
    const RecordedEvent& hire = *ev.Last("assitant_unlock");
    EXPECT_EQ(hire.Find("shelf_type")->intValue, 3);
    EXPECT_EQ(hire.Find("assistant_unlock_index")->intValue, 3);
    EXPECT_EQ(hire.Find("assistant_unlock_price")->intValue, 150);
    EXPECT_EQ(ev.Last("area_unlock")->Find("shop_number")->intValue, 2);
    EXPECT_EQ(ev.Last("area_unlock")->Find("assistant_unlocked")->intValue, 3);
    // Both ad events have the same name, so Last() could reach only the newer one. The banner's is
    // at the back and the interstitial's is just before it.
    const RecordedEvent& other = ev.Events().back();
    EXPECT_EQ(other.Find("result")->text, "not_mentioned");
    EXPECT_FALSE(other.Find("connection")->boolValue);
    const RecordedEvent& door = ev.Events()[ev.Events().size() - 2];
    EXPECT_EQ(door.Find("result")->text, "not_available") << "nothing loaded yet";
    // The type is checked as well as the value, because a flag sent as a number or as text would
    // reach the service as a different kind of parameter.
    EXPECT_EQ(door.Find("connection")->type, AnalyticsValue::Type::Bool);
}

TEST(Events, BeforeConsentEventsAreDroppedAndAfterItTheyAreSent) {
    ServicesWorld w(
        [](Services& s) {
            static_cast<ScriptedAdService&>(s.Ads()).consentDialog = ConsentDialogState::Applies;
        },
        false);
    w.Run(0.5);
    AnalyticsManager::instance->SendTutorialComplete(1);
    EXPECT_EQ(w.Events().Count("tutorial"), 0);
    GDPRControl::Instance->OnGDPRAcceptButtonPressed();
    AnalyticsManager::instance->SendTutorialComplete(2);
    // Exactly one: the event sent before consent was dropped for good, not held back and delivered
    // after the acceptance.
    EXPECT_EQ(w.Events().Count("tutorial"), 1);
    // Pause and quit ask the service to send what it holds.
    const int flushes = w.Events().FlushCount();
    w.world.SendApplicationPause(true);
    w.world.SendApplicationQuit();
    EXPECT_EQ(w.Events().FlushCount(), flushes + 2);
}

// The process id in the folder name keeps test runs at the same time apart. The folder outlives a
// test, so callers must clear any file they expect to be absent.
fs::path Scratch(const char* name) {
    const fs::path dir =
        fs::temp_directory_path() / ("shopfloor-services-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

TEST(EventLog, LinesAreBufferedUntilAFlushThenAppendedAsJsonLines) {
    const fs::path file = Scratch("events.jsonl");
    // The log appends, so a file left over from before would add lines and break both the
    // existence check and the count at the end.
    fs::remove(file);
    {
        // The 3 limits how many recent lines stay in memory. It does not limit what reaches the
        // file, which gets all five.
        EventLogAnalytics log(file.string(), 3);
        double now = 1.5;
        log.SetClock([&now] { return now; });
        log.Start("analytics");
        log.LogEvent("tutorial", {{"step_name", "tutorial_step_1"}});
        now = 2;
        log.LogEvent("shelf_unlock", {{"shop_number", 1}, {"paid", true}, {"rate", 0.5f}});
        EXPECT_FALSE(fs::exists(file)) << "nothing written during play";
        // The start record is buffered like an event: one start plus two events.
        EXPECT_EQ(log.Buffered(), 3u);
        log.Flush();
        EXPECT_EQ(log.Buffered(), 0u);
        log.LogEvent("area_unlock", {{"shop_number", 2}});
        log.LogEvent("tutorial", {{"step_name", "a \"quoted\"\nstep\\"}});
        EXPECT_EQ(log.RecentCount(), 3u) << "only the last three kept in memory";
        EXPECT_NE(log.Recent().back().find("quoted"), std::string::npos);
    }  // the last lines go when the service does
    // Read only after the block has ended, because the last two lines are written when the log is
    // destroyed: three from the flush plus two make five.
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    // Each record must fill exactly one line. An unescaped line break in the last event's text
    // would split it in two, and parsing the first half would throw.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["start"], "analytics");
    EXPECT_EQ(lines[1]["event"], "tutorial");
    // The time is the one at which the event was logged. The clock already stood at 2 when the
    // buffer was flushed.
    EXPECT_EQ(lines[1]["time"], 1.5);
    EXPECT_EQ(lines[2]["params"]["shop_number"], 1);
    EXPECT_EQ(lines[2]["params"]["paid"], true);
    // Numbering includes the start record and carries on across the flush, so the fifth line has
    // number 5.
    EXPECT_EQ(lines[4]["seq"], 5);
    EXPECT_EQ(lines[4]["params"]["step_name"], "a \"quoted\"\nstep\\")
        << "escaped, read back whole";
}

TEST(EventLog, ALogThatCannotBeWrittenSaysSoOnceAndKeepsTheEventsInMemory) {
    const fs::path dir = Scratch("read-only");
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path file = dir / "events.jsonl";
    // Whether the permission change has any effect is found out by trying a write. If the write
    // succeeds, the test aims at a folder that does not exist, so opening the log fails either
    // way.
    const bool root = std::ofstream(file).good();  // root writes anywhere: use a missing folder
    const fs::path target = root ? dir / "no-such-folder" / "events.jsonl" : file;
    // Removes the file that the trial write made when it succeeded; otherwise there is nothing to
    // remove.
    fs::remove(file);
    ScopedLogCapture capture;
    EventLogAnalytics log(target.string());
    // Every round fails to write, yet only the first may log a line. A message for each flush
    // would give three.
    for (int round = 0; round < 3; ++round) {
        log.LogEvent("tutorial", {{"step_name", "tutorial_step_1"}});
        log.Flush();
    }
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_TRUE(capture.Contains("cannot write the event log"));
    EXPECT_TRUE(log.WriteFailed());
    EXPECT_EQ(log.RecentCount(), 3u);
    // Write permission is restored so that a later run or a cleanup can change the folder again.
    fs::permissions(dir, fs::perms::owner_all);
}

// Bad input never leaves a setting half changed: the result is compared in its full written form,
// so a side effect on another field would show too. Each bad value costs one line, and two in the
// same object cost two. Input that is not an object, or is cut short, costs one line in total.
TEST(Settings, EveryDamagedOrUnknownValueKeepsItsDefaultWithOneLine) {
    const ServiceSettings defaults;
    struct Case {
        const char* json;
        int lines;
    };
    const Case cases[] = {
        {R"({"fillRate": 1.5})", 1},
        {R"({"fillRate": "half"})", 1},
        {R"({"loadDelaySeconds": -2})", 1},
        {R"({"sdkKey": "short"})", 1},
        {R"({"bannerAdUnitId": "zzzzzzzzzzzzzzzz"})", 1},
        {R"({"consentDialog": "maybe"})", 1},
        {R"({"reachability": 3})", 1},
        {R"({"fillrate": 0.5})", 1},  // misspelt
        {R"({"fillRate": 1.5, "reachability": "sometimes"})", 2},
        {R"([1, 2])", 1},
        {R"({"fillRate": )", 1},
    };
    for (const Case& c : cases) {
        ScopedLogCapture capture;
        ServiceSettings s;
        ReadServiceSettings(c.json, s);
        EXPECT_EQ(ServiceSettingsJson(s), ServiceSettingsJson(defaults)) << c.json;
        EXPECT_EQ(static_cast<int>(capture.lines.size()), c.lines) << c.json;
    }
}

TEST(Settings, GoodValuesAreTakenAndAMissingFileIsTheDefaults) {
    ServiceSettings s;
    ScopedLogCapture capture;
    ASSERT_TRUE(ReadServiceSettings(
        R"({"fillRate": 0.25, "loadDelaySeconds": 3, "startDelaySeconds": -1,
            "consentDialog": "does_not_apply", "reachability": "none",
            "interstitialAdUnitId": "0123456789abcdef"})",
        s));
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_FLOAT_EQ(s.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(s.loadDelaySeconds, 3);
    EXPECT_FLOAT_EQ(s.startDelaySeconds, -1);
    EXPECT_EQ(s.consentDialog, ConsentDialogState::DoesNotApply);
    EXPECT_EQ(s.reachability, Reachability::NotReachable);
    EXPECT_EQ(s.interstitialAdUnitId, "0123456789abcdef");
    // The settings' own form reads back as itself.
    ServiceSettings again;
    // Writing and reading must agree on every key and on the words used for the enum values, or
    // the second form would differ from the first.
    ReadServiceSettings(ServiceSettingsJson(s), again);
    EXPECT_EQ(ServiceSettingsJson(again), ServiceSettingsJson(s));
    // A missing file is a normal case: defaults, and no log line, which the check on the capture
    // below confirms.
    const ServiceSettings none = LoadServiceSettings("/no/such/services.json");
    EXPECT_EQ(ServiceSettingsJson(none), ServiceSettingsJson(ServiceSettings{}));
    EXPECT_TRUE(capture.lines.empty());
    // The built-in key and ids have the forms the service expects.
    EXPECT_EQ(ServiceSettings{}.sdkKey.size(), 86u);
    EXPECT_EQ(ServiceSettings{}.rewardedAdUnitId.size(), 16u);
}

}  // namespace
}  // namespace sf
