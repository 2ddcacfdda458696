/*
 * Converts points between world space, camera space and screen pixels, and builds the matrices for
 * drawing. HalfExtentsAt supplies the view's size to the orthographic matrix and to both
 * directions of point conversion, so a change to it must stay in step with the perspective matrix,
 * which uses the same clamped angle. The screen size is read from the world on every call, so
 * nothing needs refreshing after a resize. Enabling a camera enters it in the UI's list, which is
 * where Main looks.
 */
#include "platform/Camera.h"

#include <algorithm>

#include "platform/EventSystem.h"
#include "platform/Inspector.h"
#include "platform/World.h"

namespace sf {

Camera* Camera::Main(World& world) {
    for (Camera* c : world.UI().Cameras())
        if (c->IsActiveAndEnabled() && c->gameObject->CompareTag("MainCamera")) return c;
    return nullptr;
}

// At least 1, so the divisions by width and height hold up when the screen has no size.
int Camera::PixelWidth() const {
    return std::max(1, GetWorld().screen.width);
}
int Camera::PixelHeight() const {
    return std::max(1, GetWorld().screen.height);
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Matrix4 world =
        glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    // The clamps keep the planes apart and the near one above zero, since the projection divides
    // by their difference.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const Vector2 h = HalfExtentsAt(0.0f);
        return glm::orthoLH_NO(-h.x, h.x, -h.y, h.y, n, f);
    }
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad;
    return glm::perspectiveLH_NO(fov, Aspect(), n, f);
}

// With a 60 degree view at distance 10 the half height is tan(30°) * 10, about 5.77, and the half
// width is that times the aspect. Orthographic views ignore the distance.
Vector2 Camera::HalfExtentsAt(float distance) const {
    if (orthographic) return {orthographicSize * Aspect(), orthographicSize};
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad;
    const float halfHeight = std::tan(fov * 0.5f) * distance;
    return {halfHeight * Aspect(), halfHeight};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = Vector3(ViewMatrix() * glm::vec4(world, 1.0f));
    // Perspective divides by the depth; a point on the camera's plane has no screen position,
    // so it is treated as a hair in front of it rather than dividing by zero.
    const float z = orthographic ? 1.0f : (std::fabs(v.z) < 1e-6f ? 1e-6f : v.z);
    const Vector2 h = HalfExtentsAt(orthographic ? 0.0f : 1.0f);
    // Behind a perspective camera z is negative, which mirrors x and y through the screen's
    // centre. Callers must check the returned z, which is the unadjusted depth. On an 800 × 600
    // screen a point straight ahead at depth 5 gives (400, 300, 5).
    const Vector2 ndc(v.x / (h.x * z), v.y / (h.y * z));
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z};
}

// Inverse of WorldToScreenPoint. In perspective a screen.z of 0 shrinks the extents to nothing, so
// every pixel gives the camera's own position.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector2 ndc(screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f,
                      screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f);
    const Vector2 h = HalfExtentsAt(screen.z);
    const Vector3 local(ndc.x * h.x, ndc.y * h.y, screen.z);
    const Transform& t = transform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const float n = std::max(nearClipPlane, 1e-4f);
    Ray ray;
    ray.origin = ScreenToWorldPoint({screen.x, screen.y, n});
    // Orthographic rays all run parallel to the view; perspective rays fan out from the camera
    // through the pixel's point at depth 1.
    ray.direction =
        orthographic
            ? transform().Forward()
            : Normalized(ScreenToWorldPoint({screen.x, screen.y, 1.0f}) - transform().Position());
    return ray;
}

void Camera::OnEnable() {
    GetWorld().UI().AddCamera(this);
}
void Camera::OnDisable() {
    GetWorld().UI().RemoveCamera(this);
}

void Camera::Inspect(Inspector& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("depth", depth);
    v.Field("backgroundColor", backgroundColor);
}

}  // namespace sf
