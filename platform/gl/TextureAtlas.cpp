/*
 * Packs images into one RGBA buffer in shelves: items go left to right until one no longer fits
 * the width, then a new shelf opens above the tallest item of the last. The constructor adds the
 * white and clear patches before any caller's item.
 */
#include "platform/gl/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace sf {

TextureAtlas::TextureAtlas(int width, int height)
    : width_(std::max(width, 16)),
      height_(std::max(height, 16)),
      rgba_(static_cast<size_t>(width_) * height_ * 4, 0) {
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    white_ = Add(8, 8, white.data());
    const std::vector<uint8_t> clear(8 * 8 * 4, 0);
    clear_ = Add(8, 8, clear.data());
}

AtlasRegion TextureAtlas::Add(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || width + kGap > width_) return {};
    if (shelfX_ + width + kGap > width_) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kGap > height_) return {};
    AtlasRegion r;
    // Half the gap goes on each side: an 8 pixel item at shelf position 0 lands at x = 1 and moves
    // the position on by 10, so neighbours stay 2 pixels apart.
    r.x = shelfX_ + kGap / 2;
    r.y = shelfY_ + kGap / 2;
    r.width = width;
    r.height = height;
    for (int row = 0; row < height; ++row)
        std::memcpy(&rgba_[(static_cast<size_t>(r.y + row) * width_ + r.x) * 4],
                    rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    const Vector2 texel(1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    r.uvMin = Vector2(static_cast<float>(r.x), static_cast<float>(r.y)) * texel;
    r.uvMax = Vector2(static_cast<float>(r.x + width), static_cast<float>(r.y + height)) * texel;
    shelfX_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height + kGap);
    return r;
}

}  // namespace sf
