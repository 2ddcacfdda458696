#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/Inspector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace sf {

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(sf::Rect& contentBounds, sf::Rect& viewBounds) const {
    const RectTransform* view = View();
    if (!content || !view) return false;
    viewBounds = view->Rect();
    const float inf = std::numeric_limits<float>::infinity();
    Vector2 lo(inf), hi(-inf);
    for (const Vector3& c : content->WorldCorners()) {
        const Vector2 p(view->transform().InverseTransformPoint(c));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view counts as view-sized, grown away from its pivot, so a
    // short list stays where its pivot holds it (a top-pivoted list stays at the top).
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    for (int i = 0; i < 2; ++i) {
        const float excess = viewBounds.Size()[i] - size[i];
        if (excess > 0) {
            center[i] -= excess * (content->pivot[i] - 0.5f);
            size[i] = viewBounds.Size()[i];
        }
    }
    contentBounds = sf::Rect::MinMax(center - size * 0.5f, center + size * 0.5f);
    // A view scaled to nothing (a panel shrunk away) has no inverse: no bounds, rather than
    // not-a-number positions that never compare equal and so are reported every frame.
    auto finite = [](const sf::Rect& r) {
        return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
               std::isfinite(r.height);
    };
    return finite(contentBounds) && finite(viewBounds);
}

Vector2 ScrollRect::NormalizedPosition() const {
    Vector2 n(0.0f);
    TryNormalizedPosition(n);
    return n;
}

bool ScrollRect::TryNormalizedPosition(Vector2& n) const {
    sf::Rect c, v;
    n = Vector2(0.0f);
    if (!Bounds(c, v)) return false;
    for (int i = 0; i < 2; ++i) {
        const float hidden = c.Size()[i] - v.Size()[i];
        if (hidden <= 1e-4f)
            n[i] = v.Min()[i] > c.Min()[i] + 1e-4f ? 1.0f : 0.0f;
        else
            n[i] = (v.Min()[i] - c.Min()[i]) / hidden;
    }
    return true;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    TakeBaseline();
    sf::Rect c, v;
    if (!Bounds(c, v)) return;
    const float hidden = c.Size()[axis] - v.Size()[axis];
    if (hidden > 0) {
        const float targetMin = v.Min()[axis] - Clamp01(value) * hidden;
        content->anchoredPosition[axis] += targetMin - c.Min()[axis];
    }
    Clamp();
    NotifyIfChanged();
}

void ScrollRect::Clamp() {
    sf::Rect c, v;
    if (!Bounds(c, v)) return;
    for (int i = 0; i < 2; ++i) {
        const float minOffset = v.Min()[i] - c.Min()[i];
        const float maxOffset = v.Max()[i] - c.Max()[i];
        // A gap below (or left of) the content closes downwards, one above it upwards.
        if (minOffset < -1e-3f)
            content->anchoredPosition[i] += minOffset;
        else if (maxOffset > 1e-3f)
            content->anchoredPosition[i] += maxOffset;
    }
}

// Changes are reported against the position last seen for the current content; a new
// content (or the first one) only sets that position.
void ScrollRect::TakeBaseline() {
    if (baselineFor_ == content) return;
    if (!TryNormalizedPosition(lastNotified_)) return;  // taken once the view has a size
    baselineFor_ = content;
}

void ScrollRect::NotifyIfChanged() {
    if (baselineFor_ != content) {
        TakeBaseline();
        return;
    }
    Vector2 n;
    if (!TryNormalizedPosition(n) || n == lastNotified_) return;
    lastNotified_ = n;
    onValueChanged.Invoke(n);
}

void ScrollRect::OnEnable() {
    baselineFor_ = nullptr;
    TakeBaseline();
}

void ScrollRect::LateUpdate() {
    if (!dragging_) Clamp();
    NotifyIfChanged();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    const RectTransform* view = View();
    if (!content || !view) return;
    TakeBaseline();
    // From the press, so the content follows the finger exactly even when a button below it
    // held the pointer for the first few pixels.
    if (!ScreenPointToLocalPointInRectangle(*view, e.pressPosition, e.pressEventCamera,
                                            dragStartLocal_))
        return;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    const RectTransform* view = View();
    if (!dragging_ || !content || !view) return;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera, local)) return;
    const Vector2 moved = local - dragStartLocal_;
    if (horizontal) content->anchoredPosition.x = contentStart_.x + moved.x;
    if (vertical) content->anchoredPosition.y = contentStart_.y + moved.y;
    Clamp();
    NotifyIfChanged();
}

void ScrollRect::OnEndDrag(const PointerEventData& /*e*/) {
    dragging_ = false;
}

void ScrollRect::Inspect(Inspector& v) {
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("verticalNormalizedPosition", VerticalNormalizedPosition());
}

}  // namespace sf
