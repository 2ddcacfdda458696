// Validation of stored numbers against the game's ranges: on load, with the value on disk put
// right, and on each read, with one line naming the key, the value and what is used.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/null/MemoryBackend.h"

namespace sf {
namespace {

// Runs stores over in-memory storage and checks what a read gives when a held number lies outside
// the range this lookup supplies. The lookup fills `out` with minimum, maximum and default, and
// returns false for a key that has no range. Values get in either by seeding the shared storage
// before the store is built or through a setter. Each log capture must be alive before the step
// that reports, or its line is not counted.
bool TestRanges(std::string_view key, ValueRange& out) {
    if (key == "money")
        out = {0, 2147483647, 0};
    else if (key == "c11")
        out = {0.5, 600, 11};
    else if (key == "price1")
        out = {0, 1000000, 0};
    else if (key == "unlockNum1")
        out = {0, 7, 0};
    else
        return false;
    return true;
}

TEST(StoreRanges, ValuesOutsideTheirRangeAreReadAsTheNearestOrTheDefaultWithOneLine) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* key;
        StoreValue stored;
        StoreValue read;
        const char* line;  // empty: no line
    };
    // Finite numbers move to the nearer bound: 0.1 becomes 0.5 and 1000000 becomes 7. Infinity
    // does not become 600: like NaN, it takes the default, 11. Arrays are checked element by
    // element, so only index 1 changes.
    const Case cases[] = {
        {"money", int32_t{-1000}, int32_t{0},
         "save: key 'money' holds -1000, outside 0 to 2147483647; using 0"},
        {"money", int32_t{250}, int32_t{250}, ""},
        {"unlockNum1", int32_t{1000000}, int32_t{7}, "holds 1000000, outside 0 to 7; using 7"},
        {"c11", inf, 11.0f, "key 'c11' holds inf, outside 0.5 to 600; using 11"},
        {"c11", nan, 11.0f, "holds nan"},
        {"c11", 0.1f, 0.5f, "using 0.5"},
        {"c11", 3.0f, 3.0f, ""},
        {"price1", std::vector<int32_t>{80, -5, 250}, std::vector<int32_t>{80, 0, 250},
         "key 'price1' holds -5 at 1, outside 0 to 1000000; using 0"},
        {"milk1", true, true, ""},
        {"anything", int32_t{-7}, int32_t{-7}, ""},  // no range, no check
    };
    for (const Case& c : cases) {
        auto disk = std::make_shared<MemoryStorage>();
        disk->emplace(c.key, c.stored);
        ScopedLogCapture log;
        SaveStore save(std::make_unique<MemoryBackend>(disk));
        save.UseRanges(&TestRanges);
        const StoreValue* held = save.Lookup(c.key);
        ASSERT_NE(held, nullptr) << c.key;
        EXPECT_EQ(*held, c.read) << c.key << " " << log.lines.size();
        // The backend shares this map with the test, so the correction shows here without a
        // reopen.
        EXPECT_EQ(disk->at(c.key), c.read) << "put right on disk too: " << c.key;
        if (*c.line) {
            ASSERT_EQ(log.lines.size(), 1u) << c.key;
            EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0];
        } else {
            // The streamed text is evaluated only on failure, when `lines[0]` exists.
            EXPECT_TRUE(log.lines.empty()) << c.key << ": " << log.lines[0];
        }
    }
}

TEST(StoreRanges, AValueWrittenOutOfRangeAfterLoadingIsPutRightWhenRead) {
    SaveStore save;
    save.UseRanges(&TestRanges);
    save.SetInt("money", -30);  // a wallet may go below 0 for a moment
    ScopedLogCapture log;
    // The result is 0 from the range, not the caller's 5, because the key is present.
    EXPECT_EQ(save.GetInt("money", 5), 0);
    EXPECT_EQ(save.GetInt("money", 5), 0);
    EXPECT_EQ(log.lines.size(), 1u) << "one line, not one a read";
    save.SetFloat("c11", std::numeric_limits<float>::infinity());
    EXPECT_EQ(save.GetFloat("c11"), 11.0f);
}

TEST(StoreRanges, RangesGivenLaterCheckWhatIsHeldAlready) {
    auto disk = std::make_shared<MemoryStorage>();
    disk->emplace("money", int32_t{-1});
    PrefStore prefs(std::make_unique<MemoryBackend>(disk));
    ScopedLogCapture log;
    prefs.UseRanges(&TestRanges);
    EXPECT_EQ(prefs.GetInt("money"), 0);
    EXPECT_TRUE(log.Contains("prefs: key 'money' holds -1"));
}

}  // namespace
}  // namespace sf
