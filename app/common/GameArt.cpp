#include "app/common/GameArt.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "scenes/Prefabs.h"

namespace sf {

namespace {

// The game's own pictures beside the engine's.

// An arrow pointing right (angle 0), with a dark rim so it reads over grass and street.
void Arrow(Painter& p, const Color& c) {
    auto shape = [](const Vector2& q) {
        const float head = TriangleDistance(q, {0.95f, 0.5f}, {0.5f, 0.88f}, {0.5f, 0.12f});
        const float shaft = RoundRectDistance(q, {0.33f, 0.5f}, {0.22f, 0.13f}, 0.03f);
        return std::min(head, shaft);
    };
    p.Fill({0.15f, 0.1f, 0.05f, 0.9f}, [&](const Vector2& q) { return shape(q) - 0.035f; });
    p.Fill(c, shape);
}

// A tick in a round badge.
void Tick(Painter& p, const Color& c) {
    p.Fill(c, [](const Vector2& q) { return CircleDistance(q, Vector2(0.5f), 0.46f); });
    p.Fill({1, 1, 1, 1}, [](const Vector2& q) {
        return std::min(SegmentDistance(q, {0.27f, 0.52f}, {0.43f, 0.34f}, 0.06f),
                        SegmentDistance(q, {0.43f, 0.34f}, {0.74f, 0.7f}, 0.06f));
    });
}

// A frame that is clear in the middle and full at the edges: the rush's glow over the screen.
void Vignette(Painter& p, const Color& c) {
    for (int band = 0; band < 8; ++band) {
        const float inset = 0.03f * static_cast<float>(band);
        p.Fill({c.r, c.g, c.b, 0.22f}, [inset](const Vector2& q) {
            const float edge = std::min({q.x, q.y, 1 - q.x, 1 - q.y});
            return edge - inset;
        });
    }
}

// The sign of a rewarded ad: a play triangle on a rounded screen.
void Video(Painter& p, const Color& c) {
    p.Fill(c, [](const Vector2& q) {
        return RoundRectDistance(q, Vector2(0.5f), {0.42f, 0.32f}, 0.08f);
    });
    p.Fill({1, 1, 1, 1}, [](const Vector2& q) {
        return TriangleDistance(q, {0.4f, 0.32f}, {0.4f, 0.68f}, {0.68f, 0.5f});
    });
}

// The rush button's face: a lightning bolt in a gold disc.
void Rush(Painter& p, const Color& c) {
    p.Fill({0.55f, 0.3f, 0.05f, 1},
           [](const Vector2& q) { return CircleDistance(q, Vector2(0.5f), 0.48f); });
    p.Fill(c, [](const Vector2& q) { return CircleDistance(q, Vector2(0.5f), 0.43f); });
    p.Fill({1, 1, 1, 1}, [](const Vector2& q) {
        return std::min(TriangleDistance(q, {0.58f, 0.86f}, {0.32f, 0.45f}, {0.52f, 0.45f}),
                        TriangleDistance(q, {0.42f, 0.14f}, {0.68f, 0.55f}, {0.48f, 0.55f}));
    });
}

}  // namespace

bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !out.empty();
}

RendererConfig GameRendererConfig(std::span<const uint8_t> font) {
    RendererConfig config;
    for (int i = 0; i < kProductCount; ++i) {
        const ProductLook& look = LookOf(static_cast<ProductType>(i));
        config.pictures.push_back({std::string(look.name), look.color});
    }
    config.pictures.push_back({"cash", {0.38f, 0.78f, 0.36f, 1}});  // the bill's look colour
    config.pictures.push_back({"ring", {1, 1, 1, 1}});              // tinted by their images
    config.pictures.push_back({"knob", {1, 1, 1, 1}});
    for (const char* name : {"gear", "toggle_on", "toggle_off"})
        config.pictures.push_back({name, {1, 1, 1, 1}});
    config.pictures.push_back({"goldcash", {0.98f, 0.78f, 0.2f, 1}, nullptr, "cash"});  // a rush
    config.pictures.push_back({"arrow", {1, 1, 1, 1}, Arrow});  // tinted by the pointer
    config.pictures.push_back({"tick", {0.3f, 0.8f, 0.35f, 1}, Tick});
    config.pictures.push_back({"vignette", {1, 1, 1, 1}, Vignette});
    config.pictures.push_back({"video", {0.85f, 0.2f, 0.25f, 1}, Video});
    config.pictures.push_back({"rush", {0.98f, 0.75f, 0.15f, 1}, Rush});
    config.textSprites = {"cash"};  // `<sprite=0>` in the game's texts is money
    config.font.assign(font.begin(), font.end());
    return config;
}

RendererConfig GameRendererConfig(const std::string& fontPath) {
    std::vector<uint8_t> font;
    if (!ReadBinaryFile(fontPath, font))
        LogLine("render", "cannot read the font '" + fontPath + "'; texts are not drawn");
    return GameRendererConfig(font);
}

}  // namespace sf
