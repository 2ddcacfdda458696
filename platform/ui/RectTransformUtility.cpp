#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/ui/RectTransform.h"

namespace sf {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        const Camera* camera, Vector3& world) {
    (void)rect.Rect();  // brings the Transform up to date with the layout
    // The plane from the object's matrix: cheaper than walking the rotations up the tree.
    const Matrix4& m = rect.transform().LocalToWorld();
    const Vector3 planePoint(m[3]);
    const Vector3 normal = Normalized(glm::cross(Vector3(m[0]), Vector3(m[1])));
    if (SqrMagnitude(normal) == 0) return false;  // scaled flat to a line
    // Screen canvases: world units are pixels, looked at straight along +z.
    Ray ray;
    if (camera)
        ray = camera->ScreenPointToRay(screenPoint);
    else
        ray.origin = Vector3(screenPoint, 0.0f);
    const float facing = glm::dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = glm::dot(planePoint - ray.origin, normal) / facing;
    if (camera && distance < 0) return false;
    world = ray.GetPoint(distance);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    local = Vector2(rect.transform().InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                  const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.Rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    return camera ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
}

}  // namespace sf
