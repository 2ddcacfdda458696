// Image: a picture (by name; the renderer draws pictures procedurally) tinted by a colour, or
// a plain rectangle when no picture is named. A filled image shows only a part of itself:
// left to right, bottom to top, or a pie wedge (the pick-up progress ring).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace sf {

enum class ImageType : uint8_t { Simple, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;  // picture name; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;  // Filled only: the part shown, 0 … 1 (clamped when drawn)
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;    // Radial360 only
    bool preserveAspect = false;  // fit the picture inside the rectangle, keeping its shape

    // The part shown, 0 … 1; 1 for a simple image.
    float FillFraction() const;
    // Where the picture is drawn in local space, given its width / height (<= 0: unknown, the
    // whole rectangle).
    sf::Rect DrawRect(float spriteAspect = 0.0f) const;
    // The visible part of DrawRect for a horizontal or vertical fill; DrawRect otherwise.
    sf::Rect FilledRect(float spriteAspect = 0.0f) const;

    void Inspect(Inspector& v) override;
};

}  // namespace sf
