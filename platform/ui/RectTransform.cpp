#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>

#include "platform/Camera.h"
#include "platform/Inspector.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"

namespace sf {

namespace {

bool Near(const Vector3& a, const Vector3& b) {
    const Vector3 d = glm::abs(a - b);
    return d.x <= 1e-4f && d.y <= 1e-4f && d.z <= 1e-4f;
}

sf::Rect PivotRect(const Vector2& pivot, const Vector2& size) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

// Layout asks for these on every query, so they are remembered rather than searched for.
RectTransform* RectTransform::ParentRect() const {
    const Transform* p = transform().Parent();
    if (!p) return nullptr;
    if (p == parentFor_)
        if (RectTransform* rt = parentRect_.Get()) return rt;
    RectTransform* rt = p->gameObject->GetComponent<RectTransform>();
    parentFor_ = p;
    parentRect_ = rt;
    return rt;
}

Canvas* RectTransform::OwnCanvas() const {
    if (Canvas* c = canvas_.Get()) return c;
    Canvas* c = GetComponent<Canvas>();
    canvas_ = c;
    return c;
}

Canvas* RectTransform::RootCanvas() const {
    const RectTransform* top = this;
    while (const RectTransform* p = top->ParentRect()) top = p;
    return top->OwnCanvas();
}

// Layout is a cache of the public fields: refreshing it from a const query is not a change
// anyone can see, apart from the Transform catching up with the rectangle.
void RectTransform::Refresh() const {
    auto* self = const_cast<RectTransform*>(this);
    RectTransform* parent = ParentRect();
    if (parent) parent->Refresh();
    self->LayoutIn(parent);
}

void RectTransform::LayoutIn(const RectTransform* parent) {
    if (!parent) {
        LayoutRoot();
        return;
    }
    const sf::Rect& pr = parent->rect_;
    const Vector2 aMin = pr.Min() + anchorMin * pr.Size();
    const Vector2 aMax = pr.Min() + anchorMax * pr.Size();
    rect_ = PivotRect(pivot, aMax - aMin + sizeDelta);
    const Vector2 reference = aMin + (aMax - aMin) * pivot;

    Transform& t = gameObject->transform;
    const Vector3 local = t.LocalPosition();
    // Moved by someone else since the last layout: the Transform wins.
    if (local.x != written_.x || local.y != written_.y)
        anchoredPosition = Vector2(local.x, local.y) - reference;
    const Vector2 want = reference + anchoredPosition;
    if (want.x != local.x || want.y != local.y) t.SetLocalPosition({want.x, want.y, local.z});
    written_ = want;
}

// A rectangle with no rectangle above it: a screen canvas covers the screen; anything else
// (a world canvas) keeps its own Transform and takes sizeDelta as its size.
void RectTransform::LayoutRoot() {
    const Canvas* canvas = OwnCanvas();
    if (!canvas || !canvas->IsScreenSpace()) {
        rect_ = PivotRect(pivot, sizeDelta);
        return;
    }
    const World& world = GetWorld();
    const Vector2 screen(static_cast<float>(std::max(1, world.screen.width)),
                         static_cast<float>(std::max(1, world.screen.height)));
    const float scale = canvas->ScaleFactor();
    sizeDelta = screen / scale;
    rect_ = PivotRect(pivot, sizeDelta);

    // World units of a screen canvas are screen pixels.
    Transform& t = gameObject->transform;
    const Transform* parent = t.Parent();
    const Vector3 position(pivot * screen, 0.0f);
    if (!Near(t.Position(), position)) t.SetPosition(position);
    const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);
    if (t.Rotation() != identity) t.SetRotation(identity);
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
    const Vector3 scaleWanted(parentScale.x != 0 ? scale / parentScale.x : scale,
                              parentScale.y != 0 ? scale / parentScale.y : scale,
                              parentScale.z != 0 ? scale / parentScale.z : scale);
    if (!Near(t.LocalScale(), scaleWanted)) t.SetLocalScale(scaleWanted);
}

void RectTransform::LayoutChildren(const Transform& t, const RectTransform* parentRect) {
    for (Transform* child : t.Children()) {
        // Switched off or shrunk to nothing (a closed panel): nothing below it shows or can
        // be hit, and a query lays its rectangle out on its own. Skipping them keeps a canvas
        // of closed panels cheap.
        const Vector3 scale = child->LocalScale();
        if (!child->gameObject->ActiveSelf() || scale.x == 0 || scale.y == 0) continue;
        RectTransform* rt = child->gameObject->GetComponent<RectTransform>();
        if (rt) rt->LayoutIn(parentRect);
        LayoutChildren(*child, rt);
    }
}

void RectTransform::LayoutTree() {
    Refresh();
    LayoutChildren(transform(), this);
}

sf::Rect RectTransform::Rect() const {
    Refresh();
    return rect_;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Refresh();
    const Vector2 lo = rect_.Min();
    const Vector2 hi = rect_.Max();
    const Transform& t = transform();
    return {t.TransformPoint({lo.x, lo.y, 0.0f}), t.TransformPoint({lo.x, hi.y, 0.0f}),
            t.TransformPoint({hi.x, hi.y, 0.0f}), t.TransformPoint({hi.x, lo.y, 0.0f})};
}

sf::Rect RectTransform::ScreenRect() const {
    const std::array<Vector3, 4> corners = WorldCorners();
    const Canvas* canvas = RootCanvas();
    const Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    if (canvas && !canvas->IsScreenSpace() && !camera) return {};
    const float inf = std::numeric_limits<float>::infinity();
    Vector2 lo(inf), hi(-inf);
    for (const Vector3& c : corners) {
        const Vector2 s = camera ? Vector2(camera->WorldToScreenPoint(c)) : Vector2(c);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return sf::Rect::MinMax(lo, hi);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    const RectTransform* parent = ParentRect();
    const float span = parent ? (anchorMax[i] - anchorMin[i]) * parent->Rect().Size()[i] : 0.0f;
    sizeDelta[i] = size - span;
}

void RectTransform::Inspect(Inspector& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    const sf::Rect screen = ScreenRect();
    v.Field("screenMin", screen.Min());
    v.Field("screenSize", screen.Size());
}

}  // namespace sf
