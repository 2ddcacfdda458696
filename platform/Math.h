// Math types shared by the engine and the game: vectors, quaternions, colours, and the few
// helpers the game's code asks for by name (smooth-damp, slerp, angle conversions).
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace sf {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// RGBA, each channel 0 … 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

float SqrMagnitude(const Vector3& v);
float SqrMagnitude(const Vector2& v);
Vector3 Normalized(const Vector3& v);  // zero for vectors of length 1e-5 or less
Vector2 Normalized(const Vector2& v);

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual engine order).
Quaternion EulerDegrees(const Vector3& degrees);
Quaternion EulerDegrees(float x, float y, float z);
Vector3 ToEulerDegrees(const Quaternion& q);  // each angle in 0 … 360
Quaternion AngleAxisDegrees(float degrees, const Vector3& axis);
// Spherical interpolation with t clamped to 0 … 1, taking the shorter way round.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

// Critically damped spring towards target; velocity is carried by the caller between steps.
// smoothTime in seconds (clamped to at least 0.0001), no speed limit.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace sf
