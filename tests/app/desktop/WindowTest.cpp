// The real window under an Xvfb of its own: a fresh start on shop area 1, a mouse drag
// that walks the player into the shop, what the frames show, and a clean quit on a
// window-manager close that keeps what the game saved. The expected colours come from the
// level data and the renderer's lighting, so these follow the scene when it changes.
#include <gtest/gtest.h>

#if defined(SHOPFLOOR_PATH) && defined(SHOP_SIM_PATH) && SHOPFLOOR_HAVE_X11

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Look.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/gl/Png.h"
#include "platform/gl/RenderDevice.h"
#include "platform/sqlite/SqliteBackend.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "tests/app/desktop/WindowDriver.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using sf::testing::Process;

constexpr int kTimeoutMs = 60000;  // generous: two slow cores running the whole suite

// Under the sanitizers the GL and X libraries keep allocations to the end of the process;
// leaks of our own code are caught by the tests that run it in-process.
const std::pair<std::string, std::string> kNoLeakCheck{"ASAN_OPTIONS", "detect_leaks=0"};

struct Status {
    long frame = -1;
    Vector3 player{0.0f};
};

bool ParseStatus(const std::string& line, Status& s) {
    const size_t f = line.find("frame="), p = line.find("player=");
    if (f == std::string::npos || p == std::string::npos) return false;
    s.frame = std::strtol(line.c_str() + f + 6, nullptr, 10);
    return std::sscanf(line.c_str() + p + 7, "%f,%f,%f", &s.player.x, &s.player.y, &s.player.z) ==
           3;
}

// Samples above a whisper in a WAV file of 16-bit or float samples; -1 when unreadable.
long LoudSamples(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t fmt = bytes.find("fmt "), data = bytes.find("data");
    if (fmt == std::string::npos || data == std::string::npos || data + 8 > bytes.size()) return -1;
    uint16_t bits = 0;
    std::memcpy(&bits, bytes.data() + fmt + 22, 2);
    long loud = 0;
    for (size_t i = data + 8; i + bits / 8 <= bytes.size(); i += bits / 8) {
        float v = 0;
        if (bits == 32) {
            std::memcpy(&v, bytes.data() + i, 4);
        } else if (bits == 16) {
            int16_t s = 0;
            std::memcpy(&s, bytes.data() + i, 2);
            v = s / 32768.0f;
        } else {
            return -1;
        }
        loud += std::abs(v) > 0.003f;
    }
    return loud;
}

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color At(int x, int y) const {  // y from the top, as stored
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

bool Near(const Color& a, const Color& b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

// Pixels in [x0, x1) × [y0, y1) (y from the top) within `tolerance` of `c`.
int CountNear(const Image& img, const Color& c, float tolerance, int x0 = 0, int y0 = 0,
              int x1 = -1, int y1 = -1) {
    x1 = x1 < 0 ? img.width : x1;
    y1 = y1 < 0 ? img.height : y1;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(img.At(x, y), c, tolerance);
    return n;
}

// The colours the level data gives the things the test looks for.
struct SceneColours {
    Color floor, shelf, player, money;
};

template <typename T>
const T* Part(const World& world, const char* path) {
    const GameObject* go = world.Find(path);
    const T* part = go ? go->GetComponentInChildren<T>(true) : nullptr;
    EXPECT_NE(part, nullptr) << path;
    return part;
}

bool ColoursFromTheLevel(SceneColours& c) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(1);
    const Look* floor = Part<Look>(world, "Floor/ShopFloor");
    const Look* shelf = Part<Look>(world, "Shelves/AppleShelf/Shelf/Body");
    const Look* player = Part<Look>(world, "Player");  // its body comes first
    const Text* money = Part<Text>(world, "HUD/MoneyPanel/MoneyText");
    if (!floor || !shelf || !player || !money) return false;
    c = {floor->color, shelf->color, player->color, money->color};
    return true;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (sf::testing::FindProgram("xdotool").empty())
            GTEST_SKIP() << "no xdotool (scripts/install-deps.sh test)";
        std::string error;
        if (!xvfb.Start(error)) GTEST_SKIP() << error;
        dir = fs::temp_directory_path() /
              ("shopfloor-window-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "shots");
    }
    void TearDown() override {
        if (dir.empty()) return;
        if (std::getenv("SHOPFLOOR_KEEP_TEST_FILES"))  // to look at the screenshots
            std::printf("window test files kept in %s\n", dir.c_str());
        else
            fs::remove_all(dir);
    }

    // `audioDriver` "wave" records what the game plays into sound.wav (OpenAL Soft's wave
    // writer); "null" plays into nothing; anything else is no sound device.
    void StartGame(const std::string& audioDriver) {
        const fs::path config = dir / "alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = "
                              << (dir / "sound.wav").string() << "\n";
        ASSERT_TRUE(
            game.Start({SHOPFLOOR_PATH, "--data-dir", (dir / "data").string(), "--frame-time",
                        "0.0166667", "--screenshot-dir", (dir / "shots").string()},
                       {{"DISPLAY", xvfb.Display()},
                        {"ALSOFT_DRIVERS", audioDriver},
                        {"ALSOFT_CONF", config.string()},
                        kNoLeakCheck}));
        std::string line;
        ASSERT_TRUE(game.WaitForLine("shopfloor: scene Area1 (1)", line, kTimeoutMs))
            << game.Errors();
        window = sf::testing::FindWindow(xvfb.Display(), "Shopfloor", originX, originY);
        ASSERT_NE(window, 0u);
        // Keys go to the window under the pointer (there is no window manager to focus it).
        ASSERT_TRUE(Mouse(360, 1000));
        // A fresh start asks for consent first: a click on the panel's accept button (the
        // card's bottom row, 980 px down on the 1280 px window) lets the game start.
        ASSERT_TRUE(WaitFrames(60));
        ASSERT_TRUE(Mouse(360, 980));
        ASSERT_TRUE(Xdo({"mousedown", "1"}));
        ASSERT_TRUE(WaitFrames(2));
        ASSERT_TRUE(Xdo({"mouseup", "1"}));
        ASSERT_TRUE(WaitFrames(2));
        ASSERT_TRUE(Mouse(360, 1000));
    }
    bool Xdo(const std::vector<std::string>& args) {
        return sf::testing::Xdo(xvfb.Display(), args);
    }
    bool Mouse(int x, int y) {  // window pixels from the top-left
        return Xdo({"mousemove", std::to_string(originX + x), std::to_string(originY + y)});
    }
    // The game's status line; false once the game does not answer (then stop the test).
    bool Ask(Status& s) {
        std::string line;
        return Xdo({"key", "F11"}) && game.WaitForLine("shopfloor: status", line, kTimeoutMs) &&
               ParseStatus(line, s);
    }
    // Asks until the game has run `frames` more frames.
    bool WaitFrames(long frames) {
        Status s;
        if (!Ask(s)) return false;
        const long until = s.frame + frames;
        for (int i = 0; i < 10000; ++i)
            if (!Ask(s) || s.frame >= until) return s.frame >= until;
        return false;
    }
    Image Shot(Status& status) {
        Image img;
        std::string line;
        EXPECT_TRUE(Xdo({"key", "F12"}));
        const std::string prefix = "shopfloor: wrote ";
        EXPECT_TRUE(game.WaitForLine(prefix, line, kTimeoutMs));
        const std::string path = line.substr(prefix.size(), line.find(" (") - prefix.size());
        EXPECT_TRUE(ParseStatus(line, status)) << line;
        EXPECT_TRUE(ReadPng(path, img.width, img.height, img.rgba)) << path;
        return img;
    }

    sf::testing::Xvfb xvfb;
    Process game;
    fs::path dir;
    unsigned long window = 0;
    int originX = 0, originY = 0;
};

TEST_F(WindowTest, AFreshStartShowsAreaOneAMouseDragWalksThePlayerInAndTheWayInIsHeard) {
    SceneColours colours;
    ASSERT_TRUE(ColoursFromTheLevel(colours));
    ASSERT_NO_FATAL_FAILURE(StartGame("wave"));
    // The first loading screen covers the start for 7 s of game time: the panel's blue fills
    // most of the window. Then the shop shows.
    Status loading;
    const Image cover = Shot(loading);
    EXPECT_GT(CountNear(cover, {0.16f, 0.36f, 0.62f, 1}, 0.03f), 720 * 1280 / 2)
        << "the loading screen covers the window";
    ASSERT_TRUE(WaitFrames(450));
    // A fresh game's first tutorial step comes 1.25 s after the loading screen and darkens
    // the shop; its OK button (250 of the 1280 layout units above the bottom) lets the
    // player go.
    ASSERT_TRUE(WaitFrames(300));
    ASSERT_TRUE(Mouse(360, 1030));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(WaitFrames(2));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(WaitFrames(40));  // the shade fades
    ASSERT_TRUE(Mouse(360, 1000));
    Status before;
    const Image a = Shot(before);
    ASSERT_EQ(a.width, 720);
    ASSERT_EQ(a.height, 1280);
    EXPECT_NEAR(before.player.z, -16, 0.5) << "the player starts in the street";

    // A finger's drag: press, let the game see the press, move up, hold until inside.
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(WaitFrames(3));
    for (int y = 990; y >= 880; y -= 10) ASSERT_TRUE(Mouse(360, y));
    Status s = before;
    for (int i = 0; i < 2000 && s.player.z < -6; ++i) ASSERT_TRUE(Ask(s));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    EXPECT_GT(s.player.z, -6) << "the drag walks the player forward through the door";
    ASSERT_TRUE(WaitFrames(30));  // coasting to a stop, the camera catching up
    Status after;
    const Image b = Shot(after);
    EXPECT_NEAR(after.player.x, 0, 1.0) << "straight up the screen is straight ahead";

    // The frames differ where the player is: the street behind it became the shop floor.
    const Lighting light;
    const Color body = ShadedColor(colours.player, {0, 0, -1}, light);
    int changed = 0, playerA = 0, playerB = 0;
    for (int y = 300; y < 1000; ++y)
        for (int x = 160; x < 560; ++x) {
            changed += !Near(a.At(x, y), b.At(x, y), 0.05f);
            playerA += Near(a.At(x, y), body, 0.12f);
            playerB += Near(b.At(x, y), body, 0.12f);
        }
    EXPECT_GT(playerA, 300) << "the player shows in the middle before";
    EXPECT_GT(playerB, 300) << "and after";
    EXPECT_GT(changed, 400 * 700 / 4);
    // What the frame shows: the shop floor, a shelf, the money text on its panel.
    EXPECT_GT(CountNear(b, ShadedColor(colours.floor, {0, 1, 0}, light), 0.04f), 720 * 1280 / 10);
    const int shelf = CountNear(b, ShadedColor(colours.shelf, {0, 1, 0}, light), 0.06f) +
                      CountNear(b, ShadedColor(colours.shelf, {0, 0, -1}, light), 0.06f);
    EXPECT_GT(shelf, 1500);
    EXPECT_GT(CountNear(b, colours.money, 0.1f, 70, 12, 235, 92), 150)
        << "the money total's digits";

    // Closing the window quits; what was played on the way in (the door, footsteps) is heard.
    ASSERT_TRUE(sf::testing::CloseWindow(xvfb.Display(), window));
    EXPECT_EQ(game.Wait(kTimeoutMs), 0);
    EXPECT_GT(LoudSamples(dir / "sound.wav"), 44100 / 10)
        << "a tenth of a second of sound at least";
}

TEST_F(WindowTest, ClosingTheWindowQuitsCleanlyAndKeepsTheMoneyAndTheShelves) {
    // A previous session's save: money, and an apple shelf that was full (12) when it quit.
    Process sim;
    ASSERT_TRUE(sim.Start(
        {SHOP_SIM_PATH, "--data-dir", (dir / "data").string(), "--seconds", "1", "--no-summary"},
        {}));
    ASSERT_EQ(sim.Wait(kTimeoutMs), 0);
    {
        World w;
        SqliteStores stores = OpenSqliteStores((dir / "data").string());
        w.GetServices().UseStoreBackends(std::move(stores.save), std::move(stores.prefs));
        w.GetServices().Saves().SetInt("money", 1234);
        w.GetServices().Prefs().SetInt("Type011", 12);
    }
    ASSERT_NO_FATAL_FAILURE(StartGame("no-such-driver"));  // and no sound device
    Status s;
    ASSERT_TRUE(Ask(s));
    ASSERT_TRUE(sf::testing::CloseWindow(xvfb.Display(), window));
    std::string line;
    EXPECT_TRUE(game.WaitForLine("shopfloor: quit", line, kTimeoutMs));
    EXPECT_EQ(game.Wait(kTimeoutMs), 0);
    EXPECT_EQ(game.Errors(), "audio: no sound device; running silent\n");

    World w;
    SqliteStores stores = OpenSqliteStores((dir / "data").string());
    ASSERT_EQ(stores.result, StoreOpenResult::Opened);
    w.GetServices().UseStoreBackends(std::move(stores.save), std::move(stores.prefs));
    EXPECT_EQ(w.GetServices().Saves().GetInt("money", -1), 1234);
    EXPECT_EQ(w.GetServices().Prefs().GetInt("CurrentArea", -1), 1);
    // A restored shelf starts two short of what it held; the quit saved what it holds now.
    const int apples = w.GetServices().Prefs().GetInt("Type011", -1);
    EXPECT_GE(apples, 0);
    EXPECT_LE(apples, 10);
}

}  // namespace
}  // namespace sf

#endif
