// The pictures the interface and some looks show, drawn procedurally once at start: the
// eight products (each in its look's colour and a shape that matches its look), the bill
// ("cash"), the progress ring ("ring"), the joystick's knob ("knob") and a plain white
// square ("white", what an image without a picture shows). Drawn with signed distances, so edges
// are smooth at any size.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace sf {

// RGBA pixels, straight alpha, row 0 at the bottom (the way texture coordinates run).
struct PictureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool Empty() const { return width == 0 || height == 0; }
    Color Pixel(int x, int y) const;  // (0, 0) is the lower-left pixel; clear outside
};

// Picture names the painter knows, products first in the game's product order.
inline constexpr std::string_view kPictureNames[] = {
    "apple", "milk", "water", "cereal", "banana", "egg",     "fish",
    "meat",  "cash", "ring",  "knob",   "white",  "vignette"};
bool IsKnownPicture(std::string_view name);

// Paints the named picture at size × size pixels with `color` as its main colour. Empty for
// an unknown name or a size below 4.
PictureImage DrawPicture(std::string_view name, const Color& color, int size);

// A small canvas that fills shapes given by signed distance functions (negative inside, in
// canvas units where the canvas spans 0 … 1 on both axes, y up), blending each over what
// is there. Public so that more pictures can be added by the front ends.
class Painter {
public:
    explicit Painter(int size);

    template <typename Distance>
    void Fill(const Color& color, Distance distance) {
        const float unitsPerPixel = 1.0f / static_cast<float>(size_);
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const Vector2 p((static_cast<float>(x) + 0.5f) * unitsPerPixel,
                                (static_cast<float>(y) + 0.5f) * unitsPerPixel);
                const float d = distance(p);
                const float cover = Clamp01(0.5f - d / unitsPerPixel);
                if (cover > 0) Blend(x, y, color, cover);
            }
    }
    // The finished picture (straight alpha).
    PictureImage Finish() const;

private:
    void Blend(int x, int y, const Color& c, float cover);
    int size_;
    std::vector<float> premultiplied_;  // RGBA
};

// Signed distances for the painter.
float CircleDistance(const Vector2& p, const Vector2& centre, float radius);
float EllipseDistance(const Vector2& p, const Vector2& centre, const Vector2& radii);
float RoundRectDistance(const Vector2& p, const Vector2& centre, const Vector2& half, float radius);
float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b, float radius);
float TriangleDistance(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c);

}  // namespace sf
