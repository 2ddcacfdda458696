#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/sim/Scenario.h"
#include "app/sim/Sim.h"
#include "core/DataManager.h"
#include "customers/CustomerSpawner.h"
#include "money/CashManager.h"
#include "platform/SceneDump.h"
#include "platform/Services.h"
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
        "pause\nresume\ndump out.json\nprint hello  world\nquit\n";
    Scenario s;
    ScenarioError e;
    ASSERT_TRUE(ParseScenario("t.txt", text, s, e)) << e.Message();
    ASSERT_EQ(s.commands.size(), 15u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Load);
    EXPECT_EQ(s.commands[1].numbers[0], 1.5);
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[8].kind, CommandKind::StoreGet);
    EXPECT_EQ(s.commands[9].text, "two words");
    EXPECT_EQ(s.commands[12].text, "out.json");
    EXPECT_EQ(s.commands[13].text, "hello  world");
}

TEST(Scenario, RejectsABadLineWithItsNumberAndReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "'wait' takes 1 argument(s), got 0"},
        {"wait soon", "'soon' is not a number"},
        {"wait -1", "needs a value of 0 or more"},
        {"pointer press 1 2", "pointer phase must be down, move or up"},
        {"key w twice", "key action must be down, up or press"},
        {"store put save int k 1", "store takes 'set' or 'get'"},
        {"store set disk int k 1", "store must be 'save' or 'pref'"},
        {"store set save long k 1", "unknown store type 'long'"},
        {"store set pref bool k 1", "holds int, float and string only"},
        {"store set save int k many", "'many' is not a number"},
        {"store set save bool k maybe", "a bool is true, false, 1 or 0"},
    };
    for (const Case& c : cases) {
        Scenario s;
        ScenarioError e;
        const std::string text = std::string("frames 1\n") + c.line + "\n";
        EXPECT_FALSE(ParseScenario("bad.txt", text, s, e)) << c.line;
        EXPECT_EQ(e.line, 2) << c.line;
        EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
        EXPECT_EQ(e.Message().rfind("bad.txt:2: ", 0), 0u) << e.Message();
    }
}

TEST(Simulator, RunsAScenarioOnSimulatedTime) {
    SimOptions o;
    o.frameTime = 0.02;
    Simulator sim(o);
    ASSERT_TRUE(sim.Load(0));
    Scenario s;
    ScenarioError e;
    ASSERT_TRUE(ParseScenario("t", "wait 2\nframes 5\ntimescale 0.5\nwait 1\nprint done\n", s, e));
    std::ostringstream out, err;
    EXPECT_EQ(sim.Run(s, out, err), 0) << err.str();
    const auto summary = sim.Summary();
    EXPECT_EQ(summary["frames"], 155);
    EXPECT_DOUBLE_EQ(summary["simulatedSeconds"].get<double>(), 3.1);
    EXPECT_DOUBLE_EQ(summary["gameSeconds"].get<double>(), 2.6);
    EXPECT_EQ(out.str(), "done\n");
}

int RunShopSim(const std::string& args, std::string* output = nullptr) {
    // ctest runs cases in parallel: one output file per case.
    const std::string outFile = ::testing::TempDir() +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                ".out";
    const std::string cmd = std::string(SHOP_SIM_PATH) + " " + args + " >" + outFile + " 2>&1";
    const int status = std::system(cmd.c_str());
    if (output) {
        std::ifstream f(outFile);
        std::stringstream ss;
        ss << f.rdbuf();
        *output = ss.str();
    }
    return WEXITSTATUS(status);
}

TEST(ShopSim, AnUnparsableScenarioLineStopsWithFileLineAndExitCode2) {
    const std::string file = ::testing::TempDir() + "broken.scn";
    std::ofstream(file) << "wait 1\n\nfly away\n";
    std::string output;
    EXPECT_EQ(RunShopSim(file, &output), 2);
    EXPECT_NE(output.find(file + ":3: unknown command 'fly'"), std::string::npos) << output;
}

TEST(ShopSim, DumpsTheSceneAndPrintsASummary) {
    const std::string file = ::testing::TempDir() + "dump.scn";
    const std::string dump = ::testing::TempDir() + "dump.json";
    std::ofstream(file) << "wait 0.5\ndump " << dump << "\n";
    std::string output;
    EXPECT_EQ(RunShopSim(file, &output), 0) << output;
    EXPECT_NE(output.find("\"frames\": 30"), std::string::npos) << output;
    std::ifstream f(dump);
    const auto json = nlohmann::json::parse(f, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["buildIndex"], 1) << "the start-up scene goes on to the last shop area";
    ASSERT_TRUE(json["objects"].is_array());
    bool loader = false, area = false;
    for (const auto& o : json["objects"]) {
        loader = loader || o["path"] == "AreaLoader";
        area = area || o["path"] == "AreaManagers/DataManager";
    }
    EXPECT_TRUE(loader);
    EXPECT_TRUE(area);
}

TEST(Simulator, TheWalkToApplesScenarioPutsFourApplesOnTheAppleShelf) {
    Simulator sim(SimOptions{});
    ASSERT_TRUE(sim.Load(0));
    Scenario s;
    ScenarioError e;
    std::ifstream file(std::string(SHOPFLOOR_SOURCE_DIR) + "/scenarios/walk-to-apples.scn");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_TRUE(ParseScenario("walk-to-apples.scn", text.str(), s, e)) << e.Message();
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
            if (c["class"] == "CustomerController" && f["inUse"] == true && f["isEmpty"] == false &&
                f["shelf"] == "Shelves/AppleShelf/Shelf")
                taken += f["demand"].get<int>();
        }
        if (o["path"] != "Shelves/AppleShelf/Shelf") continue;
        ++found;
        onShelf = o["components"][0]["fields"]["count"].get<int>();
    }
    EXPECT_EQ(found, 1);
    EXPECT_GT(taken, 0);
    EXPECT_EQ(onShelf + taken, 6 + 4) << "the four carried apples are on the shelf";
}

// Runs a scenario file of the repository without its dumps (tests write no files).
int RunRepositoryScenario(Simulator& sim, const std::string& name, std::ostringstream& out,
                          std::ostringstream& err) {
    Scenario s;
    ScenarioError e;
    std::ifstream file(std::string(SHOPFLOOR_SOURCE_DIR) + "/scenarios/" + name);
    std::stringstream text;
    text << file.rdbuf();
    if (!ParseScenario(name, text.str(), s, e)) {
        err << e.Message();
        return 2;
    }
    std::erase_if(s.commands, [](const ScenarioCommand& c) { return c.kind == CommandKind::Dump; });
    return sim.Run(s, out, err);
}

TEST(Simulator, TheFirstShelfScenarioPlaysTheCoreLoopToTheSecondShelf) {
    Simulator sim(SimOptions{});
    ASSERT_TRUE(sim.Load(0));
    std::ostringstream out, err;
    ASSERT_EQ(RunRepositoryScenario(sim, "first-shelf.scn", out, err), 0) << err.str();
    World& w = sim.GetWorld();
    const DataManager& data = *DataManager::Instance;
    EXPECT_EQ(data.shelfUnlockNumber, 1);
    EXPECT_TRUE(data.milkShelf->ActiveInHierarchy());
    EXPECT_TRUE(data.milkInv->ActiveInHierarchy());
    EXPECT_EQ(data.MilkList->count, 6);
    EXPECT_FLOAT_EQ(data.c1->spawnTime, 11 - 0.8f);
    EXPECT_FLOAT_EQ(data.c2->spawnTime, 11 - 0.8f);
    const SaveStore& saves = w.GetServices().Saves();
    EXPECT_EQ(saves.GetInt("unlockNum1", 0), 1);
    EXPECT_TRUE(saves.GetBool("milk1", false));
    EXPECT_EQ(saves.GetInt("money", -1), CashManager::instance->money);
    EXPECT_GE(CashManager::instance->money, 0);
    EXPECT_EQ(out.str(), "1\ntrue\n" + std::to_string(CashManager::instance->money) + "\n");
}

TEST(ShopSim, StoreKeysWrittenWithADataDirectoryAreThereOnTheNextRun) {
    const std::string dir = ::testing::TempDir() + "shop-sim-data";
    std::system(("rm -rf '" + dir + "'").c_str());
    const std::string write = ::testing::TempDir() + "write.scn";
    const std::string read = ::testing::TempDir() + "read.scn";
    std::ofstream(write) << "store set save int money 150\nstore set save intarray price 5,10\n"
                            "store set pref float LevelPlayTime 2.5\n";
    std::ofstream(read) << "store get save int money\nstore get save intarray price\n"
                           "store get pref float LevelPlayTime\nstore get save int absent\n";
    std::string output;
    ASSERT_EQ(RunShopSim("--no-summary --data-dir " + dir + " " + write, &output), 0) << output;
    ASSERT_EQ(RunShopSim("--no-summary --data-dir " + dir + " " + read, &output), 0) << output;
    EXPECT_EQ(output, "150\n5,10\n2.5\n(missing)\n");
}

}  // namespace
}  // namespace sf
