/*
 * Works out which rectangle an image covers in local space: DrawRect fits the picture's shape,
 * then FilledRect cuts that down by the clamped fill, so a partial fill follows the fitted picture
 * and not the whole rectangle.
 */
#include "platform/ui/Image.h"

#include "platform/Inspector.h"
#include "platform/ui/RectTransform.h"

namespace sf {

float Image::FillFraction() const {
    return type == ImageType::Filled ? Clamp01(fillAmount) : 1.0f;
}

sf::Rect Image::DrawRect(float spriteAspect) const {
    const RectTransform* rt = rectTransform();
    const sf::Rect r = rt ? rt->Rect() : sf::Rect{};
    // Also keeps the divisions below away from zero.
    if (!preserveAspect || spriteAspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    // Fit inside, centred on the rectangle's middle.
    const float rectAspect = r.width / r.height;
    Vector2 size = r.Size();
    // A square picture in a 200 × 100 rectangle: 1 is below 2, so the width becomes 100, with 50
    // free on each side.
    if (spriteAspect > rectAspect)
        size.y = r.width / spriteAspect;
    else
        size.x = r.height * spriteAspect;
    const Vector2 c = r.Center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

sf::Rect Image::FilledRect(float spriteAspect) const {
    sf::Rect r = DrawRect(spriteAspect);
    if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return r;
    const float f = FillFraction();
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        // Shifting by the hidden part keeps the right edge still: width 100 at 0.25 moves x by 75.
        if (fillOrigin == 1) r.x += r.width - w;
        r.width = w;
    } else {
        const float h = r.height * f;
        if (fillOrigin == 1) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

void Image::Inspect(Inspector& v) {
    Graphic::Inspect(v);
    v.Field("sprite", sprite);
    v.Field("type", type);
    v.Field("fillMethod", fillMethod);
    v.Field("fillAmount", fillAmount);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
}

}  // namespace sf
