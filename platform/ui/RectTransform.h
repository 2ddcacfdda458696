// RectTransform: a rectangle laid out inside its parent's rectangle by anchors and a pivot.
// The object's Transform keeps the hierarchy, the rotation and the scale; the layout writes
// the Transform's local x and y (its z is left alone), and a Transform moved by anyone else
// (a tween, the joystick) moves the anchored position with it. Nothing is laid out every
// frame: each query brings this rectangle and the ones above it up to date, and root canvases
// refresh their trees once a frame so that Transform positions stay current.
//
// Spaces: Rect() is in the object's own units, relative to its pivot (the Transform's local
// origin). On a screen canvas world units are screen pixels; on a world canvas they are the
// scene's units times the canvas object's scale.
#pragma once

#include <array>
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Rect.h"

namespace sf {

class Canvas;

enum class RectAxis : uint8_t { Horizontal, Vertical };

class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle where the corners are anchored; equal for a fixed
    // size, apart for a rectangle that stretches with the parent.
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};             // 0 … 1 within the rectangle; the point that is placed
    Vector2 anchoredPosition{0.0f};  // the pivot's offset from the anchors' reference point
    Vector2 sizeDelta{100.0f};       // size beyond the anchors' span; the size if anchors meet

    // Layout, brought up to date when asked.
    sf::Rect Rect() const;  // local, relative to the pivot
    Vector2 Size() const { return Rect().Size(); }
    // The bounds of the corners on screen, in pixels; through the canvas's camera for world
    // canvases (empty when there is none).
    sf::Rect ScreenRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> WorldCorners() const;
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // Hierarchy.
    RectTransform* ParentRect() const;  // the parent object's RectTransform, if any
    Canvas* RootCanvas() const;         // the Canvas at the top of this rectangle tree, if any
    // Lays out this rectangle and everything below it now.
    void LayoutTree();

    void Inspect(Inspector& v) override;

private:
    void Refresh() const;
    void LayoutIn(const RectTransform* parent);
    void LayoutRoot();
    static void LayoutChildren(const Transform& t, const RectTransform* parentRect);

    Canvas* OwnCanvas() const;

    sf::Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Vector2 written_{0.0f};  // local x, y last written into the Transform (its start value)
    // Lookups found before; a miss is looked up again next time, since a component may be
    // added later, and a removed one fails its handle.
    mutable const Transform* parentFor_ = nullptr;
    mutable Handle<RectTransform> parentRect_;
    mutable Handle<Canvas> canvas_;
};

}  // namespace sf
