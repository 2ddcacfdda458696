// The seeded fuzz run of shop-sim's parsers: a fixed number of generated hostile scenarios,
// each parsed as a scenario and line by line as a condition, and what parses evaluated on a
// running shop. A crash fails the run, a hang its time limit, a broken invariant the case.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/sim/ParserFuzz.h"
#include "app/sim/Sim.h"
#include "platform/Random.h"

namespace sf {
namespace {

constexpr int kCases = 50'000;  // seconds in CI; the libFuzzer build goes on for longer

std::string SeedText() {
    std::stringstream text;
    for (const char* name : {"first-shelf.scn", "walk-to-apples.scn"})
        text << std::ifstream(std::string(SHOPFLOOR_SOURCE_DIR) + "/scenarios/" + name).rdbuf();
    return text.str();
}

TEST(ParserFuzz, KnownHostileInputsAreRefusedOrParsedSoundly) {
    const std::string cases[] = {
        std::string(5000, '\0'),
        "assert " + std::string(40'000, '(') + "true" + std::string(40'000, ')'),
        "assert " + std::string(65, '(') + "true" + std::string(65, ')'),
        "\xEF\xBB\xBF\xEF\xBB\xBFwait 1",
        "wait until " + std::string(400, '9'),
        "store set save intarray k " + std::string(3000, ','),
        "assert \"" + std::string(3000, '(') + "\" == \"\"",
        "wait 1e-400\nframes 1e2\npointer down -0 -0 0",
        "frames 1\n\v\f\nwait 1",  // space to the word splitter, not to the blank test once
    };
    for (const std::string& input : cases)
        EXPECT_EQ(CheckParsers(input), "") << input.substr(0, 60);
}

TEST(ParserFuzz, GeneratedScenariosNeverCrashHangOrBreakTheParseTree) {
    Simulator sim{SimOptions{}};
    ASSERT_TRUE(sim.Load(1));
    sim.RunFrames(2);
    const std::string seed = SeedText();
    Random random(20);
    int wrong = 0;
    for (int i = 0; i < kCases; ++i) {
        const std::string input = GenerateHostileScenario(random, seed);
        const std::string result = CheckParsers(input, &sim.GetWorld());
        if (!result.empty() && ++wrong <= 5)
            ADD_FAILURE() << "case " << i << ": " << result << "\n" << input.substr(0, 200);
    }
    EXPECT_EQ(wrong, 0) << "of " << kCases << " cases";
}

}  // namespace
}  // namespace sf
