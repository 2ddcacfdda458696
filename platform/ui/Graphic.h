// Graphic: base of what a canvas draws (images, texts): a colour and whether pointers can hit
// it. Drawn only below a Canvas; world texts go on a world-space Canvas (which may sit on the
// text's own object).
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color;                // tint; its alpha fades the graphic
    bool raycastTarget = true;  // pointers can hit it (and are stopped by it)

    // For fades: a tween may also drive color.a directly.
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    RectTransform* rectTransform() const;
    Canvas* GetCanvas() const;  // the root canvas, or null when not under one

    // Adds a RectTransform when the object has none; subclasses overriding Awake call this.
    void Awake() override;
    void Inspect(Inspector& v) override;
};

}  // namespace sf
