#include "app/common/GameArt.h"

#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "scenes/Prefabs.h"

namespace sf {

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
    config.pictures.push_back({"vignette", {1, 1, 1, 1}});  // the tutorial's shade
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
