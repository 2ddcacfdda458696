// The page's fingers and mouse as the game's one pointer, as on a phone: the first finger down
// is pointer 0 until it lifts, and other fingers are ignored; the left mouse button drives the
// same pointer while no finger is down (and a finger is ignored while the button is held).
// Positions arrive in CSS pixels from the canvas's top-left corner and leave as framebuffer
// pixels from its lower-left corner, the way the game reads them. No browser calls here, so
// the rules are tested natively.
#pragma once

#include <optional>

#include "platform/Input.h"

namespace sf {

// The canvas as laid out (CSS pixels) and as drawn (its framebuffer).
struct CanvasSize {
    float cssWidth = 1, cssHeight = 1;
    int pixelWidth = 1, pixelHeight = 1;
};

class PagePointer {
public:
    void SetCanvas(const CanvasSize& canvas);
    Vector2 ToPixels(Vector2 css) const;

    // Each returns the event to give the game, or nothing when the input is ignored.
    std::optional<PointerEvent> FingerDown(long finger, Vector2 css);
    std::optional<PointerEvent> FingerMove(long finger, Vector2 css);
    std::optional<PointerEvent> FingerUp(long finger, Vector2 css);  // also a cancelled touch
    std::optional<PointerEvent> MouseDown(Vector2 css);
    std::optional<PointerEvent> MouseMove(Vector2 css);
    std::optional<PointerEvent> MouseUp(Vector2 css);
    // Lets go of whatever is held (the page was hidden: no lift will come), where it last was.
    std::optional<PointerEvent> Release();

    bool Held() const { return owner_ != Owner::None; }
    bool FingerHeld() const { return owner_ == Owner::Finger; }

private:
    enum class Owner { None, Finger, Mouse };
    PointerEvent Event(PointerPhase phase, Vector2 css);

    CanvasSize canvas_;
    Owner owner_ = Owner::None;
    long finger_ = 0;     // the browser's identifier of the finger that owns the pointer
    Vector2 last_{0.0f};  // framebuffer pixels of the last event given
};

}  // namespace sf
