/*
 * Registers canvases with the interface system, works out how many screen pixels one canvas unit
 * covers, and starts layout. Awake adds the rectangle that layout needs. Only root canvases start
 * a layout, on being enabled and again in LateUpdate; a nested one is left to the pass from above.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/Inspector.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"

namespace sf {

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace()) return 1.0f;
    const World& world = GetWorld();
    // At least 1 pixel each way, since the logarithm of a zero size would be minus infinity.
    const ScaleInputs in{std::max(1, world.screen.width),
                         std::max(1, world.screen.height),
                         scaleMode,
                         referenceResolution,
                         matchWidthOrHeight,
                         scaleFactor};
    // scale_ starts at 0, so the first call always computes.
    if (scale_ > 0 && in == scaleInputs_) return scale_;
    scaleInputs_ = in;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        scale_ = scaleFactor > 0 ? scaleFactor : 1.0f;
        return scale_;
    }
    const float refW = referenceResolution.x > 0 ? referenceResolution.x : 720.0f;
    const float refH = referenceResolution.y > 0 ? referenceResolution.y : 1280.0f;
    // Blend in log space, so that halfway between "twice as wide" and "half as tall" is 1.
    const float m = Clamp01(matchWidthOrHeight);
    // A 1440 × 1280 screen against 720 × 1280 has ratios 2 and 1: match 0 gives 2, match 1 gives
    // 1, and 0.5 gives about 1.41.
    scale_ = std::exp(Lerp(std::log(static_cast<float>(in.width) / refW),
                           std::log(static_cast<float>(in.height) / refH), m));
    return scale_;
}

bool Canvas::IsRootCanvas() const {
    const Transform* p = transform().Parent();
    // Only the direct parent counts, as in RectTransform::ParentRect, so a plain object in between
    // starts a new root.
    return !p || !p->gameObject->GetComponent<RectTransform>();
}

Camera* Canvas::EventCamera() const {
    if (IsScreenSpace()) return nullptr;
    return worldCamera ? worldCamera : Camera::Main(GetWorld());
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    GetWorld().UI().AddCanvas(this);
    if (IsRootCanvas())
        if (RectTransform* rt = rectTransform()) rt->LayoutTree();
}

void Canvas::OnDisable() {
    GetWorld().UI().RemoveCanvas(this);
}

// Once a frame, after tweens, so that Transform positions read by game code match the layout.
void Canvas::LateUpdate() {
    if (IsRootCanvas())
        if (RectTransform* rt = rectTransform()) rt->LayoutTree();
}

void Canvas::Inspect(Inspector& v) {
    v.Field("renderMode", renderMode);
    v.Field("sortingOrder", sortingOrder);
    v.Field("scaleMode", scaleMode);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleFactor", scaleFactor);
    v.Field("worldCamera", worldCamera);
}

}  // namespace sf
