// What the renderer needs from the game to draw it: the product pictures in the colours of
// the products' looks, the pictures the interface names, and the font. Shared by the front
// ends that draw (shopfloor, shop-sim-gl).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gl/Renderer.h"

namespace sf {

inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The renderer's set-up for this game; reads the font from `fontPath` (a line when it
// cannot: texts are then not drawn).
RendererConfig GameRendererConfig(const std::string& fontPath = kFontPath);
// The same with the font's bytes at hand (the page has them built in).
RendererConfig GameRendererConfig(std::span<const uint8_t> font);

// Reads a whole file; false when it cannot be read.
bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace sf
