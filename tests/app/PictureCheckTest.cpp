// The picture check: fixed moments of a seeded game drawn by shop-sim-gl and compared with
// kept reference pictures, loosely. Each frame is shrunk to a coarse grid of cell averages,
// so the check catches a black, empty or broken frame (a missing floor, people gone, the
// interface off screen) but not a moved customer or a changed glyph. When the look changes
// on purpose, write new references with SHOPFLOOR_UPDATE_PICTURES=1 and look at them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gl/Png.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

constexpr int kCell = 16;  // screen pixels a side of one grid cell: 720 × 1280 → 45 × 80

struct Grid {
    int width = 0, height = 0;
    std::vector<float> rgb;  // cell averages, 0 … 1, row 0 at the top
};

Grid Shrink(int w, int h, const std::vector<uint8_t>& rgba, int cell) {
    Grid g;
    g.width = w / cell;
    g.height = h / cell;
    g.rgb.assign(static_cast<size_t>(g.width * g.height * 3), 0.0f);
    const float scale = 1.0f / (255.0f * static_cast<float>(cell * cell));
    for (int y = 0; y < g.height * cell; ++y)
        for (int x = 0; x < g.width * cell; ++x)
            for (int c = 0; c < 3; ++c)
                g.rgb[static_cast<size_t>(((y / cell) * g.width + x / cell) * 3 + c)] +=
                    rgba[static_cast<size_t>((y * w + x) * 4 + c)] * scale;
    return g;
}

std::vector<uint8_t> ToRgba(const Grid& g) {
    std::vector<uint8_t> out(static_cast<size_t>(g.width * g.height * 4), 255);
    for (size_t i = 0; i < static_cast<size_t>(g.width * g.height); ++i)
        for (int c = 0; c < 3; ++c)
            out[i * 4 + c] = static_cast<uint8_t>(std::lround(g.rgb[i * 3 + c] * 255));
    return out;
}

struct Difference {
    float mean = 1;      // mean absolute difference of the cells' channels
    float farCells = 1;  // share of cells more than 0.3 off in some channel
    float spread = 0;    // standard deviation of the frame's cell brightness
    bool sameSize = false;
};

Difference Compare(const Grid& shot, const Grid& reference) {
    Difference d;
    d.sameSize = shot.width == reference.width && shot.height == reference.height;
    if (!d.sameSize || shot.rgb.empty()) return d;
    double sum = 0, brightness = 0, brightness2 = 0;
    size_t far = 0;
    const size_t cells = shot.rgb.size() / 3;
    for (size_t i = 0; i < cells; ++i) {
        float worst = 0;
        for (int c = 0; c < 3; ++c) {
            const float diff = std::abs(shot.rgb[i * 3 + c] - reference.rgb[i * 3 + c]);
            sum += diff;
            worst = std::max(worst, diff);
        }
        far += worst > 0.3f;
        const double b = (shot.rgb[i * 3] + shot.rgb[i * 3 + 1] + shot.rgb[i * 3 + 2]) / 3.0;
        brightness += b;
        brightness2 += b * b;
    }
    d.mean = static_cast<float>(sum / static_cast<double>(shot.rgb.size()));
    d.farCells = static_cast<float>(far) / static_cast<float>(cells);
    const double m = brightness / static_cast<double>(cells);
    d.spread = static_cast<float>(std::sqrt(std::max(0.0, brightness2 / cells - m * m)));
    return d;
}

// Loose enough for other people on the floor and another price; not for a wrong frame.
bool LooksAlike(const Difference& d) {
    return d.sameSize && d.mean < 0.09f && d.farCells < 0.2f && d.spread > 0.04f;
}

bool ReadGrid(const fs::path& file, Grid& g, int cell) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!ReadPng(file.string(), w, h, rgba)) return false;
    g = Shrink(w, h, rgba, cell);
    return true;
}

const fs::path kReferences = fs::path(SHOPFLOOR_SOURCE_DIR) / "tests/app/pictures";

TEST(PictureCheck, ABlackOrFlatFrameFailsAndASlightlyChangedOnePasses) {
    Grid reference;
    ASSERT_TRUE(ReadGrid(kReferences / "first-frame.png", reference, 1));
    Grid black = reference;
    std::fill(black.rgb.begin(), black.rgb.end(), 0.0f);
    Grid flat = reference;
    std::fill(flat.rgb.begin(), flat.rgb.end(), 0.6f);
    Grid shifted = reference;  // everything one cell to the right, a little darker
    for (int y = 0; y < shifted.height; ++y)
        for (int x = shifted.width - 1; x > 0; --x)
            for (int c = 0; c < 3; ++c)
                shifted.rgb[static_cast<size_t>((y * shifted.width + x) * 3 + c)] =
                    0.95f * reference.rgb[static_cast<size_t>((y * shifted.width + x - 1) * 3 + c)];
    Grid halfGone = reference;  // the lower half of the screen not drawn
    std::fill(halfGone.rgb.begin() + static_cast<std::ptrdiff_t>(halfGone.rgb.size() / 2),
              halfGone.rgb.end(), 0.0f);
    EXPECT_TRUE(LooksAlike(Compare(reference, reference)));
    EXPECT_TRUE(LooksAlike(Compare(shifted, reference)));
    EXPECT_FALSE(LooksAlike(Compare(black, reference)));
    EXPECT_FALSE(LooksAlike(Compare(flat, reference)));
    EXPECT_FALSE(LooksAlike(Compare(halfGone, reference)));
}

#ifdef SHOP_SIM_GL_PATH
int Shell(const std::string& cmd) {
    const int status = std::system((cmd + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first frame, the core loop (apples carried to their shelf) and a full shop.
TEST(PictureCheck, FixedMomentsLookLikeTheirKeptPictures) {
    const fs::path dir =
        fs::temp_directory_path() / ("shopfloor-pictures-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string env = "ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null ";
    std::ofstream(dir / "loop.scn")
        << "load 0\nwait 1\npress ConsentCanvas/GDPRPanel/Card/AcceptButton\n"
           "store set save int TutorialIndex 8\n"
           "wait until Player.active 15\nwait 7\nscreenshot "
        << (dir / "first-frame.png").string()
        << "\nwalk to Floor/Door\nwalk to Inventories/AppleInventory\n"
           "wait 1.5\nwalk to Shelves/AppleShelf\nwait 1\n"
           "screenshot "
        << (dir / "core-loop.png").string() << "\n";
    std::ofstream(dir / "full.scn")
        << "load 1\nwait 10\nscreenshot " << (dir / "full-shop.png").string() << "\n";
    const int code = Shell(env + "'" + SHOP_SIM_GL_PATH + "' --no-summary --seed 7 '" +
                           (dir / "loop.scn").string() + "'");
    if (code == 2 && !fs::exists(dir / "first-frame.png"))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(Shell(env + "'" + SHOP_SIM_PATH + "' --autoplay 0.1 --built --seed 7 --data-dir '" +
                    (dir / "data").string() + "'"),
              0);
    ASSERT_EQ(Shell(env + "'" + SHOP_SIM_GL_PATH + "' --no-summary --seed 7 --data-dir '" +
                    (dir / "data").string() + "' '" + (dir / "full.scn").string() + "'"),
              0);
    const bool update = std::getenv("SHOPFLOOR_UPDATE_PICTURES") != nullptr;
    for (const char* name : {"first-frame.png", "core-loop.png", "full-shop.png"}) {
        SCOPED_TRACE(name);
        Grid shot, reference;
        ASSERT_TRUE(ReadGrid(dir / name, shot, kCell));
        if (update) {
            ASSERT_TRUE(
                WritePng((kReferences / name).string(), shot.width, shot.height, ToRgba(shot)));
            continue;
        }
        ASSERT_TRUE(ReadGrid(kReferences / name, reference, 1)) << "no kept picture";
        const Difference d = Compare(shot, reference);
        EXPECT_TRUE(LooksAlike(d))
            << "mean difference " << d.mean << ", cells far off " << d.farCells
            << ", brightness spread " << d.spread << " (the frame is in " << dir << ")";
    }
    if (!HasFailure()) fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace sf
