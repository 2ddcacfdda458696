/*
 * Presses, moves and lifts go through one owner: a press claims it only while it is free, moves
 * and lifts count only from the claimant, and a lift frees it. Accepted input is scaled with the
 * size from the latest SetCanvas and kept in last_ for Release.
 */
#include "app/web/PagePointer.h"

#include <algorithm>

namespace sf {

void PagePointer::SetCanvas(const CanvasSize& canvas) {
    canvas_ = canvas;
    // At least 1, since ToPixels divides by both CSS sizes.
    canvas_.cssWidth = std::max(canvas.cssWidth, 1.0f);
    canvas_.cssHeight = std::max(canvas.cssHeight, 1.0f);
}

Vector2 PagePointer::ToPixels(Vector2 css) const {
    const float sx = static_cast<float>(canvas_.pixelWidth) / canvas_.cssWidth;
    const float sy = static_cast<float>(canvas_.pixelHeight) / canvas_.cssHeight;
    // Y is flipped: on a 400x800 CSS canvas with 800x1600 pixels, (100, 200) becomes (200, 1200).
    return {css.x * sx, static_cast<float>(canvas_.pixelHeight) - css.y * sy};
}

PointerEvent PagePointer::Event(PointerPhase phase, Vector2 css) {
    last_ = ToPixels(css);
    return {phase, last_, 0};
}

std::optional<PointerEvent> PagePointer::FingerDown(long finger, Vector2 css) {
    if (owner_ != Owner::None) return std::nullopt;
    owner_ = Owner::Finger;
    finger_ = finger;
    return Event(PointerPhase::Down, css);
}

std::optional<PointerEvent> PagePointer::FingerMove(long finger, Vector2 css) {
    if (owner_ != Owner::Finger || finger != finger_) return std::nullopt;
    return Event(PointerPhase::Move, css);
}

std::optional<PointerEvent> PagePointer::FingerUp(long finger, Vector2 css) {
    // Another finger's lift leaves the owner holding on.
    if (owner_ != Owner::Finger || finger != finger_) return std::nullopt;
    owner_ = Owner::None;
    return Event(PointerPhase::Up, css);
}

std::optional<PointerEvent> PagePointer::MouseDown(Vector2 css) {
    if (owner_ != Owner::None) return std::nullopt;
    owner_ = Owner::Mouse;
    return Event(PointerPhase::Down, css);
}

std::optional<PointerEvent> PagePointer::MouseMove(Vector2 css) {
    if (owner_ != Owner::Mouse) return std::nullopt;
    return Event(PointerPhase::Move, css);
}

std::optional<PointerEvent> PagePointer::MouseUp(Vector2 css) {
    if (owner_ != Owner::Mouse) return std::nullopt;
    owner_ = Owner::None;
    return Event(PointerPhase::Up, css);
}

std::optional<PointerEvent> PagePointer::Release() {
    if (owner_ == Owner::None) return std::nullopt;
    owner_ = Owner::None;
    // last_ is already in framebuffer pixels, so going through Event would convert it twice. A
    // late lift then finds no owner and gives no second Up.
    return PointerEvent{PointerPhase::Up, last_, 0};
}

}  // namespace sf
