// ScrollRect: a scroll view. Dragging moves `content` inside `viewport`, clamped so that the
// content always covers the viewport (no elastic overshoot, no inertia). Positions are
// normalised: vertical 0 is the bottom of the content in view, 1 the top. The content is
// expected to be a child of the viewport.
#pragma once

#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Rect.h"

namespace sf {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: this object's own rectangle
    bool horizontal = false;
    bool vertical = true;
    Event<Vector2> onValueChanged;  // the normalised position, after it has changed

    // Normalised position, 0 … 1 on each axis.
    Vector2 NormalizedPosition() const;
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    bool IsDragging() const { return dragging_; }

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Inspect(Inspector& v) override;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    RectTransform* View() const;
    // Content and view bounds in the viewport's local space; false without content.
    bool Bounds(sf::Rect& contentBounds, sf::Rect& viewBounds) const;
    bool TryNormalizedPosition(Vector2& n) const;  // false (and 0) without bounds
    void SetNormalizedPosition(float value, int axis);
    void Clamp();
    void TakeBaseline();
    void NotifyIfChanged();

    Vector2 dragStartLocal_{0.0f};
    Vector2 contentStart_{0.0f};
    Vector2 lastNotified_{0.0f};
    const RectTransform* baselineFor_ = nullptr;  // the content lastNotified_ was taken for
    bool dragging_ = false;
};

}  // namespace sf
