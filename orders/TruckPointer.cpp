#include "orders/TruckPointer.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Inspector.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sf {

namespace {
// The on-screen band is shifted right by this much: the left test is stricter than the
// right, so an arrow never hides behind the money panel's left edge (and one just inside the
// right margin still counts as on screen).
constexpr float kHorizontalShift = 20;
}  // namespace

float TruckPointer::AngleTo(const Vector2& from, const Vector2& truck) {
    Vector2 d = truck - from;
    const float length = glm::length(d);
    d = length > 1e-5f ? d / length : Vector2(0.0f);
    float a = std::atan2(d.y, d.x) * 57.29578f;
    if (a < 0) a += 360;
    return a;
}

bool TruckPointer::OffScreen(const Vector3& s, float width, float height, float borderSize) {
    return s.x <= borderSize + kHorizontalShift || s.y <= borderSize ||
           s.x >= width - borderSize + kHorizontalShift || s.y >= height - borderSize;
}

Vector2 TruckPointer::Clamped(const Vector3& s, float width, float height, float borderSize,
                              float lift) {
    float cx = s.x <= borderSize ? borderSize : s.x;
    if (cx >= width - borderSize) cx = width - borderSize;
    float cy = s.y <= borderSize ? borderSize + lift : s.y;
    if (cy >= height - borderSize) cy = height - borderSize;
    return {cx, cy};
}

void TruckPointer::Start() {
    if (!pointerRectTransform)
        if (Transform* child = transform().Find("pointer")) pointerRectTransform = child;
    started_ = true;
    StartRoutine(PointerFollowActivity());
}

// The truck hides its indicator between trips, which stops the routine; it starts again each
// time the pointer is shown, or the arrow would stand still after the first truck.
void TruckPointer::OnEnable() {
    if (started_) StartRoutine(PointerFollowActivity());
}

Routine TruckPointer::PointerFollowActivity() {
    while (true) {
        co_await EndOfFrame{};
        PointerFollow();
    }
}

// A point behind the camera projects mirrored through the screen's centre: mirrored back and
// pushed out past the edge along that direction, it gives the way to turn and the edge to
// stand at, where the plain projection would put the arrow on the wrong side.
Vector3 TruckPointer::ScreenPointOf(const Camera& camera, const Vector3& world) {
    Vector3 s = camera.WorldToScreenPoint(world);
    if (s.z >= 0) return s;
    const float w = static_cast<float>(camera.PixelWidth());
    const float h = static_cast<float>(camera.PixelHeight());
    const Vector2 centre(w / 2, h / 2);
    Vector2 d = centre - Vector2(s.x, s.y);
    const float length = glm::length(d);
    d = length > 1e-3f ? d / length : Vector2(0, -1);
    const Vector2 out = centre + d * (w + h);
    return {out.x, out.y, s.z};
}

void TruckPointer::PointerFollow() {
    Camera* main = Camera::Main(GetWorld());
    if (!main || !targetPosition || !player || !pointerRectTransform) return;
    const Vector3 t = ScreenPointOf(*main, targetPosition->Position());
    const Vector3 p = ScreenPointOf(*main, player->Position());
    angle_ = AngleTo(Vector2(p.x, p.y), Vector2(t.x, t.y));
    pointerRectTransform->SetLocalRotation(EulerDegrees(0, 0, angle_));

    const Vector3 s = ScreenPointOf(*main, targetPosition->Position());
    const float width = static_cast<float>(main->PixelWidth());
    const float height = static_cast<float>(main->PixelHeight());
    // The margins are laid out for the reference screen; a canvas drawn larger on a bigger
    // phone scales them with the arrow, so the arrow stays whole inside the edge.
    const float scale = CanvasScale();
    const float border = borderSize * scale;
    if (!OffScreen(s, width, height, border)) {
        if (point) point->SetEnabled(false);  // the arrow keeps its last place
        return;
    }
    if (point) point->SetEnabled(true);
    const Vector2 at = Clamped(s, width, height, border, x * scale);
    const Vector3 screen(at.x, at.y, s.z);
    pointerRectTransform->SetPosition(uiCamera ? uiCamera->ScreenToWorldPoint(screen) : screen);
    Vector3 local = pointerRectTransform->LocalPosition();
    local.z = 0;
    pointerRectTransform->SetLocalPosition(local);
}

float TruckPointer::CanvasScale() const {
    if (const auto* rect = GetComponent<RectTransform>())
        if (const Canvas* canvas = rect->RootCanvas()) return canvas->ScaleFactor();
    return 1;
}

bool TruckPointer::Showing() const {
    return gameObject->ActiveInHierarchy() && point && point->enabled();
}

Vector2 TruckPointer::ScreenPosition() const {
    if (!pointerRectTransform) return Vector2(0.0f);
    const Vector3 w = pointerRectTransform->Position();
    if (!uiCamera) return {w.x, w.y};
    const Vector3 s = uiCamera->WorldToScreenPoint(w);
    return {s.x, s.y};
}

void TruckPointer::Inspect(Inspector& v) {
    v.Field("targetPosition", targetPosition);
    v.Field("player", player);
    v.Field("borderSize", borderSize);
    v.Field("x", x);
    v.Field("showing", Showing());
    v.Field("screenPosition", ScreenPosition());
    v.Field("angle", angle_);
}

}  // namespace sf
