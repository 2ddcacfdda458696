// The screenshot command: refused by shop-sim, drawn by shop-sim-gl (no window needed).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/sim/Scenario.h"
#include "app/sim/Sim.h"
#include "platform/gl/Png.h"
#include "platform/gl/RenderDevice.h"
#include "scenes/ShopArea.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

fs::path TempDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("shopfloor-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int Shell(const std::string& cmd) {
    const int status = std::system((cmd + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Screenshot, TheCommandTakesOneFile) {
    Scenario s;
    ScenarioError e;
    ASSERT_TRUE(ParseScenario("t", "screenshot shop.png\n", s, e)) << e.Message();
    EXPECT_EQ(s.commands[0].kind, CommandKind::Screenshot);
    EXPECT_EQ(s.commands[0].text, "shop.png");
    EXPECT_FALSE(ParseScenario("t", "screenshot\n", s, e));
}

TEST(Screenshot, ShopSimWithoutTheGlBackendRefusesItAsBadInput) {
    Simulator sim(SimOptions{});
    Scenario s;
    ScenarioError e;
    ASSERT_TRUE(ParseScenario("shots.txt", "load 1\nscreenshot out.png\n", s, e));
    std::ostringstream out, err;
    EXPECT_EQ(sim.Run(s, out, err), 2);
    EXPECT_EQ(err.str(),
              "shop-sim: shots.txt:2: this shop-sim was built without the GL backend; use "
              "shop-sim-gl for "
              "screenshots\n");
}

#ifdef SHOP_SIM_GL_PATH
TEST(Screenshot, ShopSimGlDrawsTheShopIntoAPngOffscreen) {
    const fs::path dir = TempDir("sim-gl");
    const fs::path script = dir / "shot.txt";
    // A first start asks for consent over the loading screen; accepting it and waiting out
    // the screen uncovers the floor.
    std::ofstream(script) << "load 0\nwait 1\npress ConsentCanvas/GDPRPanel/Card/AcceptButton\n"
                             "wait 7\nscreenshot "
                          << (dir / "shop.png").string() << "\n";
    // No leak check for the child: the GL libraries keep allocations to the end of the process.
    const int code = Shell(std::string("ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null '") +
                           SHOP_SIM_GL_PATH + "' --no-summary '" + script.string() + "'");
    if (code == 2 && !fs::exists(dir / "shop.png"))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(code, 0);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadPng((dir / "shop.png").string(), w, h, rgba));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    // The shop floor, lit from above, fills a good part of the frame.
    const Color floor = ShadedColor(Area1Design().floor, {0, 1, 0}, Lighting{});
    int near = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const float dr = rgba[i] / 255.0f - floor.r, dg = rgba[i + 1] / 255.0f - floor.g,
                    db = rgba[i + 2] / 255.0f - floor.b;
        near += dr * dr + dg * dg + db * db < 0.03f * 0.03f;
    }
    EXPECT_GT(near, w * h / 20);
    fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace sf
