// Camera: how the scene is seen. Perspective (vertical field of view) or orthographic, in the
// engine's left-handed convention: +x right, +y up, +z forward; a camera looks along its own
// +z. The aspect ratio follows the world's screen. Screen points are pixels with the origin at
// the lower-left corner; their z is the distance in front of the camera along its view axis.
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // degrees, vertical; 1 … 179 when used
    float nearClipPlane = 0.3f;  // world units; > 0
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float depth = 0.0f;             // cameras draw in rising depth
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first switched-on camera tagged "MainCamera", or null.
    static Camera* Main(World& world);

    // Projection.
    float Aspect() const;  // screen width / height
    int PixelWidth() const;
    int PixelHeight() const;
    Matrix4 ViewMatrix() const;        // world to camera space (scale ignored)
    Matrix4 ProjectionMatrix() const;  // camera space to clip space (OpenGL depth range)

    // Conversions.
    Vector3 WorldToScreenPoint(const Vector3& world) const;    // z = distance along the view
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;   // screen.z = that distance
    Vector3 WorldToViewportPoint(const Vector3& world) const;  // x, y in 0 … 1 on screen
    Ray ScreenPointToRay(const Vector2& screen) const;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& v) override;

private:
    Vector2 HalfExtentsAt(float distance) const;  // half the view's size at a depth
};

}  // namespace sf
