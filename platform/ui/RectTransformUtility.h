// Conversions between screen points and rectangles. `camera` is null for screen canvases
// (where world units are screen pixels) and the canvas's camera for world canvases.
#pragma once

#include "platform/Math.h"

namespace sf {

class Camera;
class RectTransform;

// The point of the rectangle's plane under a screen point, in the rectangle's local space
// (relative to its pivot). False when the plane is edge-on or behind the camera.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        const Camera* camera, Vector2& local);
// The same point in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        const Camera* camera, Vector3& world);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                  const Camera* camera);
// A world point on screen: through the camera, or its own x and y when there is none.
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);

}  // namespace sf
