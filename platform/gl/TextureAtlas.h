// The renderer's one texture: every picture and every glyph packed into a single RGBA image,
// so the whole interface draws from one texture and batches into few draws. Rows run
// bottom-up, the way texture coordinates do. Packed on shelves (rows of items), which is
// plenty for a few hundred small items of similar height.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sf {

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;  // pixels
    Vector2 uvMin{0.0f}, uvMax{0.0f};         // texture coordinates of its corners
    bool Valid() const { return width > 0 && height > 0; }
};

class TextureAtlas {
public:
    TextureAtlas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return rgba_; }

    // Reserves an area and copies `rgba` (row 0 at the bottom) into it; an invalid region
    // when the atlas is full.
    AtlasRegion Add(int width, int height, const uint8_t* rgba);
    // A white area: what untextured meshes and plain rectangles sample.
    const AtlasRegion& White() const { return white_; }
    // Texture coordinates in the middle of the white area.
    Vector2 WhiteUv() const { return (white_.uvMin + white_.uvMax) * 0.5f; }
    // Texture coordinates in the middle of a clear (transparent) area: what meshes without a
    // picture sample, so that their colour shows unchanged.
    Vector2 ClearUv() const { return (clear_.uvMin + clear_.uvMax) * 0.5f; }

private:
    static constexpr int kGap = 2;  // pixels between items, so filtering never bleeds
    int width_, height_;
    std::vector<uint8_t> rgba_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    AtlasRegion white_;
    AtlasRegion clear_;
};

}  // namespace sf
