// The key table's ranges at work: every saved number is read through them, so a damaged save
// (negative money, counts past their shelves, infinite times) starts a sound shop, with one
// line per key naming the value and what is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "core/DataManager.h"
#include "core/Keys.h"
#include "customers/CustomerSpawner.h"
#include "money/CashManager.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "player/PlayerManager.h"
#include "scenes/Scenes.h"
#include "staff/AssistantUpdateManager.h"
#include "tests/services/ServicesFixture.h"

namespace sf {
namespace {

// Walks kAllKeys and holds each entry to its own range: the fallback must lie between lowest and
// highest, or a missing value would itself count as damaged. The limits are compared first because
// a reversed range could hold no fallback.
TEST(SavedRanges, EveryEntryHasARangeThatHoldsItsDefaultAndIsFoundForEachArea) {
    for (const KeySpec* spec : kAllKeys) {
        const std::string name(spec->stem);
        EXPECT_LE(spec->lowest, spec->highest) << name;
        EXPECT_GE(spec->fallback, spec->lowest) << name;
        EXPECT_LE(spec->fallback, spec->highest) << name;
        // The lookup follows the entry's store, and the other one must refuse the same key, so a
        // save key can't be given a range through the preferences or the other way round.
        auto lookup = spec->store == KeyStore::Save ? &SavedRange : &PreferenceRange;
        auto other = spec->store == KeyStore::Save ? &PreferenceRange : &SavedRange;
        ValueRange r;
        for (int area = 1; area <= 3; ++area) {
            // A per-area entry is spelled with its area number, a plain one keeps its bare name,
            // so plain keys are simply looked up three times.
            const std::string key = spec->perArea ? spec->For(area) : name;
            ASSERT_TRUE(lookup(key, r)) << key;
            EXPECT_EQ(r.highest, spec->highest) << key;
            EXPECT_FALSE(other(key, r)) << key << " belongs to one store";
        }
        // Area 4 lies one past the last shop. The lookup must match the stem with areas 1 to 3
        // only, not with whatever digit follows it.
        if (spec->perArea) {
            EXPECT_FALSE(lookup(spec->For(4), r)) << name << "4";
        }
    }
}

// Starts the shop once, writes bad values straight into the save store, then loads the scene again
// so that the second start has to read them.
TEST(SavedRanges, ADamagedSaveStartsASoundShopWithOneLinePerKey) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(1);
    for (int i = 0; i < 3; ++i) world.Tick(kTicksPerSecond / 60);
    SaveStore& saves = world.GetServices().Saves();
    const float inf = std::numeric_limits<float>::infinity();
    saves.SetInt(Keys::Money.Name(), -1000);
    saves.SetInt(Keys::ShelvesBought.For(1), 1'000'000);
    saves.SetInt(Keys::AssistantsUnlocked.For(1), 2'147'483'647);
    saves.SetFloat(Keys::SpawnTime1.For(1), inf);
    saves.SetFloat(Keys::SpawnTime2.For(1), -inf);
    for (const KeySpec* f :
         {&Keys::PlayerPickUp, &Keys::PlayerReach, &Keys::AssistantRadius, &Keys::AssistantSpeed})
        saves.SetFloat(f->Name(), inf);

    // Capture begins after the bad values are written and before the reload, so the lines counted
    // below come from the second start.
    ScopedLogCapture log;
    world.LoadSceneNow(1);
    world.Tick(kTicksPerSecond / 60);
    const DataManager& data = *DataManager::Instance;
    EXPECT_EQ(CashManager::instance->money, 0);
    // A finite number past its range takes the nearest limit: 1000000 becomes 7, the highest of 0
    // to 7.
    EXPECT_EQ(data.shelfUnlockNumber, kProductCount - 1);
    EXPECT_EQ(data.numOfAssitantUnlocked, kProductCount);
    // An infinite time takes the key's default instead of a limit: both inf and -inf give 11, not
    // 600 or 0.5.
    EXPECT_EQ(data.c1->spawnTime, 11.0f);
    EXPECT_EQ(data.c2->spawnTime, 11.0f);
    EXPECT_EQ(data.assistantUpdateManager->currentSpeed, Keys::AssistantSpeed.Float());
    EXPECT_EQ(data.player->pickUpTime, Keys::PlayerPickUp.Float());
    const char* const lines[] = {
        "save: key 'money' holds -1000, outside 0 to 2147483647; using 0",
        "save: key 'unlockNum1' holds 1000000, outside 0 to 7; using 7",
        "save: key 'numberOfAssitantUnlocked1' holds 2147483647, outside 0 to 8; using 8",
        "save: key 'c11' holds inf, outside 0.5 to 600; using 11",
        "save: key 'c21' holds -inf, outside 0.5 to 600; using 11",
        "save: key 'PP' holds inf, outside 0.01 to 10; using 0.65",
        "save: key 'hs1' holds inf, outside 0.1 to 50; using 3",
    };
    // The count must be exactly 1, so both a missing line and a repeated one fail.
    for (const char* line : lines) {
        int seen = 0;
        for (const std::string& l : log.lines) seen += l == line;
        EXPECT_EQ(seen, 1) << line;
    }
}

// The services read their preferences through the table too: a damaged play time starts from
// nothing, and a consent flag past 1 still counts as settled, each with one line.
TEST(SavedRanges, TheServicesDamagedPreferencesReadSoundWithOneLineEach) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float playTime;
        const char* line;
    };
    const Case cases[] = {
        {-40, "prefs: key 'LevelPlayTime' holds -40, outside 0 to 1000000000; using 0"},
        {inf, "prefs: key 'LevelPlayTime' holds inf, outside 0 to 1000000000; using 0"},
    };
    // The capture is made before the world, so lines logged while the services start are caught.
    // Each case gets a new pair, which keeps the counts apart.
    for (const Case& c : cases) {
        ScopedLogCapture log;
        testing::ServicesWorld w(
            [&c](Services& s) {
                // The ranges are installed in the setup callback, together with the damaged values
                // that the services are to read through them.
                s.Prefs().UseRanges(&PreferenceRange);
                s.Prefs().SetFloat(Keys::LevelPlayTime.Name(), c.playTime);
                s.Prefs().SetInt(Keys::GDPRAccepted.Name(), 7);
            },
            false);
        EXPECT_EQ(TimerManager::instance->LevelPlayTime, 0) << c.playTime;
        // The stored 7 is brought down to 1, the top of 0 to 1, and that still reads as consent
        // given.
        EXPECT_TRUE(GDPRControl::Instance->GDPRApplied)
            << "settled before: no wait for the service";
        int seen = 0;
        for (const std::string& l : log.lines) seen += l == c.line;
        EXPECT_EQ(seen, 1) << c.line;
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(),
                             "prefs: key 'GDPRAccepted' holds 7, outside 0 to 1; using 1"),
                  1);
    }
}

}  // namespace
}  // namespace sf
