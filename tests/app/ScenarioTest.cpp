/*
 * Tests the scenario language at three depths: ParseScenario on text alone, a Simulator run inside
 * the test process, and the built shop-sim program started through the shell. Parser cases look at
 * the command list, or at the line and wording of the error. In-process cases parse a text or a
 * repository scenario, run it, then read the exit code, the output streams and the world the
 * simulator still holds. Program cases write scratch files, start the program and check its exit
 * code, printed text and files. Throughout, 0 means a finished run, 1 a command that failed while
 * running, and 2 refused input or options, or output that could not be written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <unistd.h>

#include "app/sim/Scenario.h"
#include "app/sim/Sim.h"
#include "core/DataManager.h"
#include "customers/CustomerSpawner.h"
#include "money/CashManager.h"
#include "platform/Log.h"
#include "platform/SceneDump.h"
#include "platform/Services.h"
#include "platform/null/RecordingAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/SceneKit.h"
#include "store/ShelfManager.h"

namespace sf {
namespace {

TEST(Scenario, ParsesEveryCommandAndSkipsCommentsAndBlankLines) {
    const std::string text =
        "# a comment\n"
        "load 0\n"
        "\n"
        "wait 1.5   # trailing comment\n"
        "frames 3\n"
        "pointer down 10 20\n"
        "drag 1 2 3 4 0.5\n"
        "key w down\n"
        "timescale 0.5\n"
        "store set save int money 100\n"
        "store get pref float LevelPlayTime\n"
        "store set save string name two words\n"
        "pause\nresume\ndump out.json\nprint hello  world\nquit\n"
        "wait until money >= 80 30\npress HUD/Buy\nassert Shelves/AppleShelf.count == 6\n";
    Scenario s;
    ScenarioError e;
    ASSERT_TRUE(ParseScenario("t.txt", text, s, e)) << e.Message();
    // Fatal on purpose of the lines below, which index up to commands[17]; with a shorter list
    // they would read past its end.
    ASSERT_EQ(s.commands.size(), 18u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Load);
    EXPECT_EQ(s.commands[1].numbers[0], 1.5);
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[8].kind, CommandKind::StoreGet);
    // A stored string and a printed text take the rest of the line, not one word: "two words"
    // stays whole here, and the double space in "hello  world" survives below.
    EXPECT_EQ(s.commands[9].text, "two words");
    EXPECT_EQ(s.commands[12].text, "out.json");
    EXPECT_EQ(s.commands[13].text, "hello  world");
    EXPECT_EQ(s.commands[15].kind, CommandKind::WaitUntil);
    EXPECT_EQ(s.commands[16].kind, CommandKind::Press);
    EXPECT_EQ(s.commands[16].text, "HUD/Buy");
    EXPECT_EQ(s.commands[17].kind, CommandKind::Assert);
    EXPECT_EQ(s.commands[17].condition.text, "Shelves/AppleShelf.count == 6");
}

// A trailing number is the limit when what stands before it is already a whole condition;
// otherwise it belongs to the condition. In "money >= 200" taking away 200 leaves "money >=",
// which is no condition, so 200 stays and the limit is the default 60. In "money >= 200 30" the
// rest is whole, so 30 is the limit. Spaces before the limit are not part of the condition's text.
TEST(Scenario, AWaitUntilLimitIsALastNumberAfterAWholeCondition) {
    struct Case {
        const char* line;
        const char* condition;
        double limit;
    };
    const Case cases[] = {
        {"wait until money >= 200", "money >= 200", 60},  // the 200 belongs to the condition
        {"wait until money >= 200 30", "money >= 200", 30},
        {"wait until Shelves/MilkShelf.active 5", "Shelves/MilkShelf.active", 5},
        {"wait until save.milk1 == true or money > 10   12.5", "save.milk1 == true or money > 10",
         12.5},
    };
    for (const Case& c : cases) {
        Scenario s;
        ScenarioError e;
        ASSERT_TRUE(ParseScenario("t", c.line, s, e)) << e.Message();
        ASSERT_EQ(s.commands.size(), 1u);
        EXPECT_EQ(s.commands[0].condition.text, c.condition) << c.line;
        EXPECT_EQ(s.commands[0].numbers.at(0), c.limit) << c.line;
    }
}

TEST(Scenario, RejectsABadLineWithItsNumberAndReason) {
    // The line is a string_view because one case holds a NUL byte: given as a C string, "print
    // a\0b" would end after the "a", so that case passes its length of 9 explicitly.
    struct Case {
        std::string_view line;
        const char* reason;
    };
    // A reason is matched as a part of the message, so an entry may give just the telling piece,
    // such as "is not a value". A row that spells out a range also pins the limits and the unit
    // named in brackets.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "'wait' takes seconds, or 'until' and a condition; got 0"},
        {"wait 1 2", "'wait' takes seconds, or 'until' and a condition; got 2"},
        {"wait until", "wait until needs a condition"},
        {"wait until money >= 3 -1", "'-1' is not a number from 0 to 1000000 (seconds)"},
        {"wait until money >=", "expected a value after '>='"},
        {"assert money >", "expected a value after '>'"},
        {"assert Shelves/AppleShelf", "is not a value"},
        {"press", "'press' takes 1 argument(s), got 0"},
        {"press A B", "'press' takes 1 argument(s), got 2"},
        {"wait soon", "'soon' is not a number"},
        {"bot maybe", "bot takes on or off"},
        {"assert event.", "names no event or no parameter"},
        {"assert event.tutorial.", "names no event or no parameter"},
        {"wait -1", "'-1' is not a number from 0 to 1000000 (seconds)"},
        // No number reaches a loop or a clock unchecked.
        {"wait inf", "'inf' is not a number from 0 to 1000000 (seconds)"},
        {"wait nan", "'nan' is not a number"},
        {"wait 1e308", "'1e308' is not a number"},
        {"wait until money > 1 inf", "'inf' is not a number"},
        {"frames nan", "'nan' is not a whole number from 0 to 100000000 (frames)"},
        {"frames 2.5", "'2.5' is not a whole number"},
        {"load 1e9", "'1e9' is not a whole number from 0 to 999 (a scene's build index)"},
        {"timescale 1e12", "'1e12' is not a number from 0 to 100 (time scale)"},
        {"timescale nan", "'nan' is not a number from 0 to 100"},
        {"screen nan 640", "'nan' is not a whole number from 16 to 8192 (screen pixels)"},
        {"screen 360 10", "'10' is not a whole number from 16 to 8192"},
        {"pointer down nan 3", "'nan' is not a number from -100000 to 100000 (pixels)"},
        {"pointer down 1 2 -1", "'-1' is not a whole number from 0 to 1000 (pointer id)"},
        {"drag 0 0 1 1 inf", "'inf' is not a number from 0 to 1000000 (seconds)"},
        {"walk to Floor/Door 1e300", "'1e300' is not a number"},
        {"store set save int k 1e10", "from -2147483648 to 2147483647 (an int)"},
        {"store set save float k inf", "'inf' is not a number from -1000000000 to 1000000000"},
        {"store set save intarray k 1,x", "'x' is not a whole number"},
        {"store set save intarray k 1,9999999999", "'9999999999' is not a whole number"},
        // Text that is not a scenario.
        {std::string_view("print a\0b", 9), "a NUL byte"},
        {"assert ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((true"
         "))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))",
         "parentheses nest deeper than 64"},
        {"pointer press 1 2", "pointer phase must be down, move or up"},
        {"key w twice", "key action must be down, up or press"},
        {"store put save int k 1", "store takes 'set' or 'get'"},
        {"store set disk int k 1", "store must be 'save' or 'pref'"},
        {"store set save long k 1", "unknown store type 'long'"},
        {"store set pref bool k 1", "holds int, float and string only"},
        {"store set save int k many", "'many' is not a whole number"},
        {"store set save bool k maybe", "a bool is true, false, 1 or 0"},
    };
    for (const Case& c : cases) {
        Scenario s;
        ScenarioError e;
        const std::string text = "frames 1\n" + std::string(c.line) + "\n";
        EXPECT_FALSE(ParseScenario("bad.txt", text, s, e)) << c.line;
        EXPECT_EQ(e.line, 2) << c.line;
        EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
        // rfind with start position 0 can match at the very beginning and nowhere else, so this is
        // a "starts with" test: file, line, then the reason.
        EXPECT_EQ(e.Message().rfind("bad.txt:2: ", 0), 0u) << e.Message();
    }
}

TEST(Scenario, SkipsAByteOrderMarkAndRefusesAnOverLongLine) {
    Scenario s;
    ScenarioError e;
    // The hex escape \xBF ends at the "p" because that is no hex digit. A text starting with a
    // letter from a to f would be swallowed into the escape, so such a word would need a separate
    // literal.
    ASSERT_TRUE(ParseScenario("bom.scn", "\xEF\xBB\xBFprint hi\n", s, e)) << e.Message();
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].text, "hi");
    // "print " adds six characters to kMaxScenarioLine, so the line is over the limit by those
    // six. The expected message spells the limit out as 4096, so changing the limit means looking
    // at this text too.
    const std::string longLine = "print " + std::string(kMaxScenarioLine, 'x');
    EXPECT_FALSE(ParseScenario("long.scn", "wait 1\n" + longLine + "\n", s, e));
    EXPECT_EQ(e.Message(), "long.scn:2: the line is longer than 4096 characters");
}

TEST(Simulator, RunsAScenarioOnSimulatedTime) {
    SimOptions o;
    // At 0.02 s a frame the waits come out as whole numbers of frames, which lets the counts below
    // be exact.
    o.frameTime = 0.02;
    Simulator sim(o);
    ASSERT_TRUE(sim.Load(0));
    Scenario s;
    ScenarioError e;
    ASSERT_TRUE(ParseScenario("t", "wait 2\nframes 5\ntimescale 0.5\nwait 1\nprint done\n", s, e));
    std::ostringstream out, err;
    EXPECT_EQ(sim.Run(s, out, err), 0) << err.str();
    const auto summary = sim.Summary();
    // wait 2 takes 100 frames, then come 5 frames, then wait 1 takes 50, which makes 155 frames
    // and 3.1 simulated seconds. The wait is measured in simulated time, so the time scale of 0.5
    // does not lengthen it; it halves the game time of those last 50 frames: 2 + 0.1 + 0.5 = 2.6.
    EXPECT_EQ(summary["frames"], 155);
    EXPECT_DOUBLE_EQ(summary["simulatedSeconds"].get<double>(), 3.1);
    EXPECT_DOUBLE_EQ(summary["gameSeconds"].get<double>(), 2.6);
    EXPECT_EQ(out.str(), "done\n");
}

// Runs a scenario text on a fresh simulator; returns the exit code.
int RunText(Simulator& sim, const std::string& text, std::ostringstream& out,
            std::ostringstream& err) {
    // The simulator belongs to the caller and keeps its scene and clock between calls, so a second
    // text goes on where the first stopped. Line numbers start again at 1 with each call. A text
    // that does not parse gives 2 with its message in err, and nothing is run.
    Scenario s;
    ScenarioError e;
    if (!ParseScenario("t.scn", text, s, e)) {
        err << e.Message();
        return 2;
    }
    return sim.Run(s, out, err);
}

TEST(Simulator, AFailedAssertionGivesTheLineTheExpressionAndTheValuesAndStops) {
    Simulator sim(SimOptions{});
    std::ostringstream out, err;
    EXPECT_EQ(
        RunText(sim,
                "load 1\nframes 2\nassert Shelves/AppleShelf/Shelf.count == 6\n"
                "assert Shelves/AppleShelf/Shelf.count == 7 or money >= 200\nprint not reached\n",
                out, err),
        1);
    EXPECT_EQ(
        err.str(),
        "shop-sim: t.scn:4: assert failed: Shelves/AppleShelf/Shelf.count == 7 or money >= 200 "
        "(Shelves/AppleShelf/Shelf.count = 6, money = 0)\n");
    EXPECT_EQ(out.str(), "");
}

TEST(Simulator, WaitUntilRunsUntilTheConditionHoldsOrFailsAtItsLimit) {
    Simulator sim(SimOptions{});
    std::ostringstream out, err;
    // The start-up scene goes on to the shop: frames run until its apple shelf is stocked,
    // and not beyond.
    ASSERT_EQ(RunText(sim, "load 0\nwait until Shelves/AppleShelf/Shelf.count == 6 5\n", out, err),
              0)
        << err.str();
    // The clock of a new simulator starts at 0, so this is how long the first wait took. The upper
    // bound of 0.5 s lies far below the limit of 5 s: the wait ended because the condition came
    // true.
    const double start = sim.GetWorld().time.unscaledTime;
    EXPECT_GT(start, 0);
    EXPECT_LT(start, 0.5);
    EXPECT_EQ(RunText(sim, "wait until Shelves/AppleShelf/Shelf.count == 0 2.5\n", out, err), 1);
    // The limit counts from the start of this wait, not from the start of the clock, hence the
    // subtraction. Time moves in whole frames, so the end may be off by up to one frame of 1/60 s.
    EXPECT_NEAR(sim.GetWorld().time.unscaledTime - start, 2.5, 1.0 / 60);
    EXPECT_NE(err.str().find("t.scn:1: wait until Shelves/AppleShelf/Shelf.count == 0: still false "
                             "after 2.5 s (Shelves/AppleShelf/Shelf.count = "),
              std::string::npos)
        << err.str();
    // A stream of its own, because err still holds the message of the timed-out wait. The result
    // is 1 and not 2: the line parses, and the mismatch between text and number comes out once the
    // value is read during the run.
    std::ostringstream err2;
    EXPECT_EQ(RunText(sim, "wait until Player.tag < 2\n", out, err2), 1);
    EXPECT_NE(err2.str().find("cannot compare text with a number"), std::string::npos)
        << err2.str();
}

// Buttons on a screen canvas: one to tap, one under another button, one with no rectangle.
void BuildButtons(Scene& s) {
    Canvas* hud = ScreenCanvas(s, "HUD");
    UIImage(s, hud->gameObject, "Buy", {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1, 1, 1})
        ->gameObject->AddComponent<Button>();
    UIImage(s, hud->gameObject, "Covered", {0.5f, 0.2f}, {0, 0}, {200, 100}, {1, 1, 1, 1})
        ->gameObject->AddComponent<Button>();
    // Added after "Covered" at the same anchor and larger, 300 × 150 against 200 × 100, so it
    // hides that button completely and a tap at the centre lands here. The order of these two
    // calls matters to the test of the blocked tap.
    UIImage(s, hud->gameObject, "Cover", {0.5f, 0.2f}, {0, 0}, {300, 150}, {0, 0, 0, 1})
        ->gameObject->AddComponent<Button>();
    // Made as a plain node without a parent, outside the canvas, so there is no place on the
    // screen where a finger could hit it.
    Node(s, nullptr, "NoRect", Vector3(0.0f))->AddComponent<Button>();
    Node(s, nullptr, "Plain", Vector3(0.0f));
}

// Gives each case a simulator with the button scene loaded and a list of the buttons that were
// clicked, in order. A case compares that list with the exit code of the press, because a tap can
// fail its command and still click something.
class PressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene has to be registered before Load can find it under index 90. If the load
        // fails, the fatal assertion ends SetUp and the body of the test is not run.
        sim.GetWorld().RegisterScene(90, "Buttons", BuildButtons);
        ASSERT_TRUE(sim.Load(90));
        for (const char* name : {"HUD/Buy", "HUD/Covered", "HUD/Cover", "NoRect"})
            sim.GetWorld().Find(name)->GetComponent<Button>()->onClick.Subscribe(
                this, [this, name] { clicks.push_back(name); });
    }
    // Each press is a one-line scenario, so errors name t.scn:1. The messages of several presses
    // in one case pile up in err, which is why the cases search it instead of comparing it whole.
    int Press(const std::string& path) { return RunText(sim, "press " + path + "\n", out, err); }

    Simulator sim{SimOptions{}};
    std::vector<std::string> clicks;
    std::ostringstream out, err;
};

TEST_F(PressTest, TapsAButtonOnScreenThroughTheEventSystem) {
    const uint64_t frames = sim.GetWorld().time.frameCount;
    EXPECT_EQ(Press("HUD/Buy"), 0) << err.str();
    EXPECT_EQ(clicks, std::vector<std::string>{"HUD/Buy"});
    EXPECT_EQ(sim.GetWorld().time.frameCount, frames + 2) << "down in one frame, up in the next";
}

TEST_F(PressTest, FailsWhenTheTapReachesSomethingElse) {
    // The command fails although a click took place: success needs the tap to reach the named
    // button. The tap point in the message follows from the anchor: 0.5 × 720 = 360 and 0.2 × 1280
    // = 256.
    EXPECT_EQ(Press("HUD/Covered"), 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"HUD/Cover"})
        << "a finger there taps what is on top";
    EXPECT_NE(err.str().find("t.scn:1: press HUD/Covered: the tap at (360, 256) reached HUD/Cover "
                             "instead"),
              std::string::npos)
        << err.str();
}

TEST_F(PressTest, PressesAButtonWithNoRectangleOnScreenDirectly) {
    // With no screen position to tap, the button is pressed without the event system, and its
    // click handler still runs once.
    EXPECT_EQ(Press("NoRect"), 0) << err.str();
    EXPECT_EQ(clicks, std::vector<std::string>{"NoRect"});
}

TEST_F(PressTest, FailsOnAnObjectWithoutAButtonOrNoObjectAtAll) {
    EXPECT_EQ(Press("Plain"), 1);
    EXPECT_NE(err.str().find("press Plain: it holds no button"), std::string::npos) << err.str();
    EXPECT_EQ(Press("Nowhere"), 1);
    EXPECT_NE(err.str().find("no object 'Nowhere' in the scene"), std::string::npos) << err.str();
    // A direct press still respects the interactable flag: the press fails and no handler runs.
    // The log capture has to exist before the press to catch its message.
    sim.GetWorld().Find("NoRect")->GetComponent<Button>()->interactable = false;
    ScopedLogCapture log;
    EXPECT_EQ(Press("NoRect"), 1);
    EXPECT_TRUE(log.Contains("is not interactable"));
    // Looks back over all three presses: none of them may have clicked a button.
    EXPECT_TRUE(clicks.empty());
}

// A file of this case's own: ctest runs cases in parallel, and other builds may run the
// same case at the same time.
std::string Scratch(const std::string& name) {
    // The name is made of the process number, the running test and the caller's suffix, so two
    // files within one test need different suffixes. It can be called from a test body but not
    // before a test runs, since current_test_info() is null then.
    return ::testing::TempDir() + "shopfloor-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
}

int RunShopSim(const std::string& args, std::string* output = nullptr) {
    const std::string outFile = Scratch("out");
    // The arguments go into the shell command unquoted, so the paths in them must hold no spaces
    // or shell characters. The order of the redirections matters: 2>&1 after the file sends both
    // streams into it, while the other way round stderr would miss it.
    const std::string cmd = std::string(SHOP_SIM_PATH) + " " + args + " >" + outFile + " 2>&1";
    const int status = std::system(cmd.c_str());
    // Read after the program has ended, so the text is complete. Each call in a test writes the
    // same file again, so output holds the last run alone.
    if (output) {
        std::ifstream f(outFile);
        std::stringstream ss;
        ss << f.rdbuf();
        *output = ss.str();
    }
    return WEXITSTATUS(status);
}

TEST(ShopSim, AnUnparsableScenarioLineStopsWithFileLineAndExitCode2) {
    const std::string file = Scratch("broken.scn");
    std::ofstream(file) << "wait 1\n\nfly away\n";
    std::string output;
    EXPECT_EQ(RunShopSim(file, &output), 2);
    EXPECT_NE(output.find(file + ":3: unknown command 'fly'"), std::string::npos) << output;
}

TEST(ShopSim, RefusesAFileThatIsNotAScenarioWithExitCode2) {
    const std::string folder = Scratch("folder");
    std::filesystem::create_directories(folder);
    const std::string unreadable = Scratch("unreadable.scn");
    std::ofstream(unreadable) << "wait 1\n";
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    const bool root = ::geteuid() == 0;  // root reads it anyway
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {folder, folder + ":0: is a folder, not a scenario file"},
        {"/dev/zero", "/dev/zero:1: a NUL byte; a scenario is text"},
        {unreadable, root ? "" : unreadable + ":0: cannot read the scenario file (Permission"},
    };
    for (const Case& c : cases) {
        // The message is empty just for the unreadable file when running as root. There the file
        // would be read and run, so the exit code of 2 would not come.
        if (c.message.empty()) continue;
        std::string output;
        EXPECT_EQ(RunShopSim("--no-summary " + c.file, &output), 2) << c.file;
        EXPECT_EQ(output.rfind("shop-sim: " + c.message, 0), 0u) << output;
    }
    std::filesystem::remove_all(folder);
    // Removing a file needs rights on its folder, not on the file, so the cleared permissions do
    // not get in the way.
    std::filesystem::remove(unreadable);
}

TEST(ShopSim, RefusesNumericOptionsOutOfRangeInOneStyle) {
    // The huge values are finite, so a test for infinity alone would let them through: 1e307
    // minutes × 60 is 6e308, beyond the largest double of about 1.8e308, and 1e306 hours × 3600 is
    // too. The upper limits stop them before such a product. The last row shows that a valid
    // option does not hide a bad one after it.
    const std::pair<const char*, const char*> cases[] = {
        {"--autoplay nan",
         "--autoplay: 'nan' is not a number above 0 and up to 60000 (game minutes)"},
        {"--autoplay 1e307", "--autoplay: '1e307' is not a number above 0"},
        {"--soak nan", "--soak: 'nan' is not a number above 0 and up to 1000 (game hours)"},
        {"--soak 1e306", "--soak: '1e306' is not a number above 0"},
        {"--seconds -1", "--seconds: '-1' is not a number from 0 to 1000000 (seconds)"},
        {"--seconds inf", "--seconds: 'inf' is not a number"},
        {"--frame-time 0",
         "--frame-time: '0' is not a number from 0.0001 to 1 (seconds per frame)"},
        {"--area 4", "--area: '4' is not a whole number from 1 to 3 (shop area)"},
        {"--scene 1.5", "--scene: '1.5' is not a whole number from 0 to 999"},
        {"--seed x", "--seed: 'x' is not a whole number from 0 to 18446744073709551615"},
        {"--autoplay 1 --warm-up nan", "--warm-up: 'nan' is not a number from 0 to 1000000"},
    };
    for (const auto& [args, message] : cases) {
        std::string output;
        EXPECT_EQ(RunShopSim(std::string("--no-summary ") + args, &output), 2) << args;
        EXPECT_EQ(output.rfind(std::string("shop-sim: ") + message, 0), 0u) << output;
    }
}

TEST(ShopSim, OutputThatCannotBeWrittenEndsWithAMessageAndExitCode2) {
    const std::string dumpScenario = Scratch("dump-full.scn");
    std::ofstream(dumpScenario) << "dump /dev/full\n";
    // /dev/full can be opened, but writes to it fail with "No space left on device". A check at
    // opening is thus not enough: the failure shows when the data is written or flushed.
    const std::pair<std::string, std::string> cases[] = {
        {"--no-summary " + dumpScenario, "cannot write the dump to '/dev/full' (No space"},
        {"--no-summary --dump /dev/full", "cannot write '/dev/full' (No space left on device)"},
        {"--no-summary --autoplay 0.05 --report /dev/full", "cannot write '/dev/full'"},
        {"--no-summary --autoplay 0.05 --plot /dev/full", "cannot write '/dev/full'"},
    };
    for (const auto& [args, message] : cases) {
        std::string output;
        EXPECT_EQ(RunShopSim(args, &output), 2) << args;
        EXPECT_NE(output.find(message), std::string::npos) << args << ": " << output;
    }
    // The summary to a full disk, and to a pipe whose reader has gone.
    const std::string err = Scratch("err");
    // Standard output goes to the full device and the error text to a file, so the message can
    // still be read.
    int status = std::system((std::string(SHOP_SIM_PATH) + " >/dev/full 2>" + err).c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    EXPECT_NE(text.str().find("cannot write to standard output"), std::string::npos) << text.str();
    // head leaves after one byte while the dump is still being written. A pipeline reports the
    // status of its last command, here head, so the inner shell saves the status of shop-sim in a
    // file. A program killed by the broken pipe signal would leave 141 there (128 + 13) and print
    // no message.
    status = std::system(("sh -c '" + std::string(SHOP_SIM_PATH) + " --scene 1 --dump - 2>" + err +
                          "; echo $? >" + err + ".code' | head -c 1 >/dev/null")
                             .c_str());
    // Read as text, so a missing file leaves it empty and the comparison fails, where a number
    // could pass for a real code.
    std::string code;
    std::ifstream(err + ".code") >> code;
    EXPECT_EQ(code, "2");
    std::filesystem::remove(err);
    std::filesystem::remove(err + ".code");
    std::filesystem::remove(dumpScenario);
}

TEST(ShopSim, AFailedAssertionEndsTheRunWithExitCode1) {
    const std::string file = Scratch("assert.scn");
    std::ofstream(file) << "frames 2\nassert money >= 100\n";
    std::string output;
    EXPECT_EQ(RunShopSim("--no-summary " + file, &output), 1);
    // With the summary off, the error line is the whole output, so it can be compared exactly.
    EXPECT_EQ(output, "shop-sim: " + file + ":2: assert failed: money >= 100 (money = 0)\n");
}

TEST(ShopSim, DumpsTheSceneAndPrintsASummary) {
    const std::string file = Scratch("dump.scn");
    const std::string dump = Scratch("dump.json");
    std::ofstream(file) << "wait 0.5\ndump " << dump << "\n";
    std::string output;
    EXPECT_EQ(RunShopSim(file, &output), 0) << output;
    EXPECT_NE(output.find("\"frames\": 30"), std::string::npos) << output;
    std::ifstream f(dump);
    // The last argument turns exceptions off: bad JSON gives a discarded value, which has to be
    // checked before it is indexed.
    const auto json = nlohmann::json::parse(f, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["buildIndex"], 1) << "the start-up scene goes on to the last shop area";
    ASSERT_TRUE(json["objects"].is_array());
    // Both paths must be in one dump: the loader object is still listed next to the shop's own
    // objects although the scene has already changed to index 1.
    bool loader = false, area = false;
    for (const auto& o : json["objects"]) {
        loader = loader || o["path"] == "AreaLoader";
        area = area || o["path"] == "AreaManagers/DataManager";
    }
    EXPECT_TRUE(loader);
    EXPECT_TRUE(area);
}

TEST(Simulator, TheWalkToApplesScenarioPutsThreeApplesOnTheAppleShelf) {
    Simulator sim(SimOptions{});
    ASSERT_TRUE(sim.Load(0));
    Scenario s;
    ScenarioError e;
    std::ifstream file(std::string(SHOPFLOOR_SOURCE_DIR) + "/scenarios/walk-to-apples.scn");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_TRUE(ParseScenario("walk-to-apples.scn", text.str(), s, e)) << e.Message();
    // Dump commands are taken out after parsing, so the test writes no file and the other commands
    // keep their line numbers.
    std::erase_if(s.commands, [](const ScenarioCommand& c) { return c.kind == CommandKind::Dump; });
    std::ostringstream out, err;
    ASSERT_EQ(sim.Run(s, out, err), 0) << err.str();
    const nlohmann::json dump = DumpScene(sim.GetWorld());
    // Customers shop meanwhile: the one let in at the door and those the spawners send take
    // their apples from the same shelf.
    int found = 0, onShelf = 0, taken = 0;
    for (const auto& o : dump["objects"]) {
        for (const auto& c : o["components"]) {
            const auto& f = c["fields"];
            // Counts the demand of customers in use who have taken their goods from this shelf. If
            // one of them took 2 apples, the shelf shows 7, and 7 + 2 is again the 6 it started
            // with plus the 3 carried there.
            if (c["class"] == "CustomerController" && f["inUse"] == true && f["isEmpty"] == false &&
                f["shelf"] == "Shelves/AppleShelf/Shelf")
                taken += f["demand"].get<int>();
        }
        if (o["path"] != "Shelves/AppleShelf/Shelf") continue;
        ++found;
        onShelf = o["components"][0]["fields"]["count"].get<int>();
    }
    // The path must match once, or onShelf would be the count of whichever match came last. The
    // check on taken makes sure that customers did shop, so the sum tests more than the shelf
    // alone.
    EXPECT_EQ(found, 1);
    EXPECT_GT(taken, 0);
    EXPECT_EQ(onShelf + taken, 6 + 3) << "the three carried apples are on the shelf";
}

// Runs a scenario file of the repository without its dumps (tests write no files).
int RunRepositoryScenario(Simulator& sim, const std::string& name, std::ostringstream& out,
                          std::ostringstream& err) {
    Scenario s;
    ScenarioError e;
    std::ifstream file(std::string(SHOPFLOOR_SOURCE_DIR) + "/scenarios/" + name);
    std::stringstream text;
    text << file.rdbuf();
    // As in RunText, a parse error gives 2 and its text in err, so the callers' assertion on 0
    // prints the reason.
    if (!ParseScenario(name, text.str(), s, e)) {
        err << e.Message();
        return 2;
    }
    std::erase_if(s.commands, [](const ScenarioCommand& c) { return c.kind == CommandKind::Dump; });
    return sim.Run(s, out, err);
}

TEST(Simulator, TheTutorialScenarioGoesThroughTheEightStepsBehindTheLoadingScreen) {
    Simulator sim(SimOptions{});
    ASSERT_TRUE(sim.Load(0));  // the loader, whose screen the first step waits for
    std::ostringstream out, err;
    ASSERT_EQ(RunRepositoryScenario(sim, "tutorial.scn", out, err), 0) << err.str();
    // The cast is unchecked: it holds as long as the simulator's analytics service is a
    // RecordingAnalytics. The reference is read while sim is alive.
    const auto& events =
        static_cast<const RecordingAnalytics&>(sim.GetWorld().GetServices().Analytics());
    std::vector<std::string> steps;
    for (const RecordedEvent& e : events.Events())
        if (e.name == "tutorial") steps.push_back(e.Find("step_name")->text);
    // Comparing the whole list checks the order as well, and that no step was skipped or reported
    // twice.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"tutorial_step_1", "tutorial_step_2", "tutorial_step_3",
                                        "tutorial_step_4", "tutorial_step_5", "tutorial_step_6",
                                        "tutorial_step_7", "tutorial_step_8"}));
}

TEST(Simulator, TheFirstShelfScenarioPlaysTheCoreLoopToTheSecondShelf) {
    Simulator sim(SimOptions{});
    ASSERT_TRUE(sim.Load(0));
    std::ostringstream out, err;
    ASSERT_EQ(RunRepositoryScenario(sim, "first-shelf.scn", out, err), 0) << err.str();
    World& w = sim.GetWorld();
    // Read after the run, when the shop scene has been loaded and its DataManager exists.
    const DataManager& data = *DataManager::Instance;
    EXPECT_EQ(data.shelfUnlockNumber, 1);
    EXPECT_TRUE(data.milkShelf->ActiveInHierarchy());
    EXPECT_TRUE(data.milkInv->ActiveInHierarchy());
    EXPECT_EQ(data.MilkList->count, 6);
    EXPECT_FLOAT_EQ(data.c1->spawnTime, 11 - 0.8f);
    EXPECT_FLOAT_EQ(data.c2->spawnTime, 11 - 0.8f);
    const SaveStore& saves = w.GetServices().Saves();
    // The fallback values are chosen to fail: a key that was not saved gives 0, false or -1, and
    // -1 cannot equal the money, which is checked below to be at least 0.
    EXPECT_EQ(saves.GetInt("unlockNum1", 0), 1);
    EXPECT_TRUE(saves.GetBool("milk1", false));
    EXPECT_EQ(saves.GetInt("money", -1), CashManager::instance->money);
    EXPECT_GE(CashManager::instance->money, 0);
    // The scenario's own printed lines must agree with the store. The money is compared with the
    // live amount and not a fixed number.
    EXPECT_EQ(out.str(), "1\ntrue\n" + std::to_string(CashManager::instance->money) + "\n");
}

TEST(ShopSim, EventsGoToTheFileGivenAfterConsentAndTheSettingsFileIsRead) {
    const std::string events = Scratch("events.jsonl");
    const std::string settings = Scratch("services.json");
    // The checks below rely on the first line and on a count, so no lines of an earlier run may be
    // left in the file.
    std::remove(events.c_str());
    // The service reports that consent rules do not apply: settled without a panel.
    std::ofstream(settings) << R"({"consentDialog": "does_not_apply", "fillRate": 2})";
    const std::string script = Scratch("play.scn");
    // Long enough to pass the first minute, when the first advertisement is due, and short enough
    // that a second one does not start.
    std::ofstream(script) << "wait 70\n";
    std::string output;
    ASSERT_EQ(
        RunShopSim("--no-summary --services " + settings + " --events " + events + " " + script,
                   &output),
        0)
        << output;
    // A setting out of range is reported, but the run goes on and still ends with 0.
    EXPECT_NE(output.find("settings: fillRate: out of range"), std::string::npos) << output;
    std::ifstream in(events);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0]["start"], "analytics") << "nothing before consent";
    int ads = 0;
    // value() throws on anything that is not a JSON object, so this also needs each line to be
    // one. Lines without an "event" key, such as the start line, give an empty text and add 0.
    for (const auto& l : lines) ads += l.value("event", "") == "video_ads_started";
    EXPECT_EQ(ads, 1) << "the first interstitial a minute in";
}

TEST(Simulator, TheMapScenarioLeavesTheFirstShopOpensTheSecondAndWalksIntoIt) {
    Simulator sim(SimOptions{});
    ASSERT_TRUE(sim.Load(0));
    std::ostringstream out, err;
    ASSERT_EQ(RunRepositoryScenario(sim, "map-second-shop.scn", out, err), 0) << err.str();
    World& w = sim.GetWorld();
    ASSERT_NE(w.ActiveScene(), nullptr);
    EXPECT_EQ(w.ActiveScene()->buildIndex, 2);
    // Both keys are in the preferences, not the save store, and a missing key would read as 0 and
    // fail.
    EXPECT_EQ(w.GetServices().Prefs().GetInt("Area2", 0), 1);
    EXPECT_EQ(w.GetServices().Prefs().GetInt("CurrentArea", 0), 2);
}

TEST(ShopSim, StoreKeysWrittenWithADataDirectoryAreThereOnTheNextRun) {
    const std::string dir = Scratch("shop-sim-data");
    // Keys left by an earlier run would let the second run succeed even if the first had written
    // nothing.
    std::system(("rm -rf '" + dir + "'").c_str());
    const std::string write = Scratch("write.scn");
    const std::string read = Scratch("read.scn");
    std::ofstream(write) << "store set save int money 150\nstore set save intarray price 5,10\n"
                            "store set pref float ScenarioFloat 2.5\n";
    // Not LevelPlayTime: the level timer writes its own count of it when the app quits.
    std::ofstream(read) << "store get save int money\nstore get save intarray price\n"
                           "store get pref float ScenarioFloat\nstore get save int absent\n";
    std::string output;
    ASSERT_EQ(RunShopSim("--no-summary --data-dir " + dir + " " + write, &output), 0) << output;
    // A separate process that shares nothing with the first but the directory, so the values can
    // have come from its files alone. The key that was not written prints as "(missing)" and is no
    // error.
    ASSERT_EQ(RunShopSim("--no-summary --data-dir " + dir + " " + read, &output), 0) << output;
    EXPECT_EQ(output, "150\n5,10\n2.5\n(missing)\n");
}

}  // namespace
}  // namespace sf
