// Draws the page's app icons with the game's picture painter and writes them as PNGs, at the
// sizes phones ask for: a shop front with a striped awning and an apple in its window, on the
// page's dark blue. The maskable ones fill the square (the phone cuts its own shape) and keep
// the picture inside the middle 80 % circle that every mask leaves; the plain ones are a
// rounded square on a clear ground.
//   page-icons <folder>   (run at build time; emscripten's node build writes to the real disk)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gl/Pictures.h"
#include "platform/gl/Png.h"

namespace sf {
namespace {

constexpr Color kGround{0x1b / 255.0f, 0x23 / 255.0f, 0x33 / 255.0f, 1};  // the theme colour
constexpr Color kWall{0.95f, 0.9f, 0.8f, 1};
constexpr Color kWindow{0.55f, 0.78f, 0.93f, 1};
constexpr Color kRed{0.88f, 0.27f, 0.24f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kAppleRed{0.86f, 0.16f, 0.16f, 1};

// Paints the icon at `size` pixels; `maskable` fills the whole square.
PictureImage DrawIcon(int size, bool maskable) {
    Painter p(size);
    if (maskable)
        p.Fill(kGround, [](const Vector2&) { return -1.0f; });
    else
        p.Fill(kGround, [](const Vector2& q) {
            return RoundRectDistance(q, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.18f);
        });
    // How much of the square the picture spans around its middle; a maskable one keeps it
    // inside the safe circle (radius 0.4).
    const float s = maskable ? 0.58f : 0.66f;
    auto at = [s](const Vector2& q) { return (q - Vector2(0.5f)) / s + Vector2(0.5f); };
    auto fill = [&](const Color& c, auto distance) {
        p.Fill(c, [&](const Vector2& q) { return distance(at(q)) * s; });
    };
    fill(kWall, [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.34f}, {0.4f, 0.34f}, 0.05f);
    });
    fill(kWindow, [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.33f}, {0.27f, 0.2f}, 0.04f);
    });
    // The awning: six stripes with a scalloped hem.
    constexpr int kStripes = 6;
    constexpr float left = 0.02f, right = 0.98f, top = 0.9f, hem = 0.66f;
    const float w = (right - left) / kStripes;
    for (int i = 0; i < kStripes; ++i) {
        const float cx = left + w * (static_cast<float>(i) + 0.5f);
        const Color& c = i % 2 == 0 ? kRed : kWhite;
        fill(c, [=](const Vector2& q) {
            return std::min(RoundRectDistance(q, {cx, (top + hem) * 0.5f},
                                              {w * 0.5f, (top - hem) * 0.5f}, 0.0f),
                            CircleDistance(q, {cx, hem}, w * 0.5f));
        });
    }
    fill(kRed, [=](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, top}, {0.5f, 0.045f}, 0.04f);
    });
    PictureImage icon = p.Finish();

    // The game's own apple in the window, laid over straight alpha.
    const int side = static_cast<int>(std::lround(size * s * 0.42f));
    const PictureImage apple = DrawPicture("apple", kAppleRed, side);
    const int x0 = static_cast<int>(std::lround(size * 0.5f - side * 0.5f));
    const int y0 = static_cast<int>(std::lround(size * (0.5f + (0.31f - 0.5f) * s) - side * 0.5f));
    for (int y = 0; y < apple.height; ++y)
        for (int x = 0; x < apple.width; ++x) {
            const uint8_t* src = &apple.rgba[(static_cast<size_t>(y) * apple.width + x) * 4];
            uint8_t* dst = &icon.rgba[(static_cast<size_t>(y0 + y) * size + x0 + x) * 4];
            const float a = src[3] / 255.0f, b = dst[3] / 255.0f;
            const float out = a + b * (1 - a);
            for (int k = 0; k < 3; ++k)
                dst[k] = static_cast<uint8_t>(
                    out > 0 ? std::lround((src[k] * a + dst[k] * b * (1 - a)) / out) : 0);
            dst[3] = static_cast<uint8_t>(std::lround(out * 255));
        }
    return icon;
}

bool Write(const std::string& path, const PictureImage& image) {
    std::vector<uint8_t> rows(image.rgba.size());  // PNG rows run top-down
    const size_t stride = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.rgba[static_cast<size_t>(image.height - 1 - y) * stride], stride,
                    &rows[static_cast<size_t>(y) * stride]);
    return WritePng(path, image.width, image.height, rows);
}

}  // namespace
}  // namespace sf

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: page-icons <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    struct Icon {
        const char* name;
        int size;
        bool maskable;
    };
    // The names are the manifest's (app/web/manifest.webmanifest) and index.html's.
    constexpr Icon kIcons[] = {{"icon-192.png", 192, false},
                               {"icon-512.png", 512, false},
                               {"icon-maskable-192.png", 192, true},
                               {"icon-maskable-512.png", 512, true},
                               {"apple-touch-icon.png", 180, true}};
    for (const Icon& icon : kIcons)
        if (!sf::Write(dir + "/" + icon.name, sf::DrawIcon(icon.size, icon.maskable))) return 1;
    return 0;
}
