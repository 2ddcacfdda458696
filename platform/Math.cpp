/*
 * Vector, rotation and spring helpers on top of glm. Angles come in and go out in degrees and are
 * turned to radians inside. EulerDegrees and ToEulerDegrees share one rotation order, so a change
 * to either must be matched in the other.
 */
#include "platform/Math.h"

namespace sf {

float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
float SqrMagnitude(const Vector2& v) {
    return glm::dot(v, v);
}

Vector3 Normalized(const Vector3& v) {
    const float len = std::sqrt(glm::dot(v, v));
    return len > 1e-5f ? v / len : Vector3(0.0f);
}

Vector2 Normalized(const Vector2& v) {
    const float len = std::sqrt(glm::dot(v, v));
    return len > 1e-5f ? v / len : Vector2(0.0f);
}

Quaternion AngleAxisDegrees(float degrees, const Vector3& axis) {
    // The axis may have any length but zero, which cannot be normalized.
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion EulerDegrees(float x, float y, float z) {
    const Quaternion qx = AngleAxisDegrees(x, {1, 0, 0});
    const Quaternion qy = AngleAxisDegrees(y, {0, 1, 0});
    const Quaternion qz = AngleAxisDegrees(z, {0, 0, 1});
    // A quaternion product applies its right-hand factor first: z, then x, then y.
    return qy * qx * qz;
}

Quaternion EulerDegrees(const Vector3& d) {
    return EulerDegrees(d.x, d.y, d.z);
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    // Inverse of EulerDegrees (y * x * z order).
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float x, y, z;
    // Near x = ±90 the y and z turns share one axis, so z is set to 0 and y takes the whole turn:
    // (90, 50, 20) comes back as (90, 30, 0). The limit, about 89.74 degrees, also keeps asin away
    // from values that rounding pushed past 1.
    if (std::fabs(sinX) >= 0.99999f) {
        x = std::copysign(90.0f, sinX);
        y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
            kRad2Deg;
        z = 0.0f;
    } else {
        x = std::asin(sinX) * kRad2Deg;
        y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
            kRad2Deg;
        z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
            kRad2Deg;
    }
    // asin and atan2 give negative angles too; -30 becomes 330.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    Quaternion end = b;
    // q and -q are the same rotation, but a negative dot product would lead the blend the long way
    // round.
    if (glm::dot(a, b) < 0.0f) end = -b;
    return glm::normalize(glm::slerp(a, end, t));
}

// From 0 towards 10 at rest, with smoothTime 1 and a step of 0.5: omega is 2, x is 1, decay about
// 0.368 and temp -10. The result is about 2.63 and the velocity about 7.37.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Padé approximation of exp(-x), the customary one for this spring.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Do not overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime) {
    smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 result = target + (change + temp) * decay;
    // A positive dot product means the result lies beyond the target as seen from the start, so
    // the whole vector stops there.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vector3(0.0f);
    }
    return result;
}

}  // namespace sf
