/*
 * Implements the box, scalar, vector and rotation helpers of the math library on top of glm.
 * Angles go in and come out in degrees. Rotations build on each other: Euler uses AngleAxis,
 * ToEuler reverses Euler, and RotateTowards measures with Angle before it interpolates. Vectors
 * too short to have a direction get a fixed result instead of a division by zero.
 */
#include "engine/math/Math.h"

#include <fmt/format.h>

namespace eng {

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Extents are half sizes: a side from 0 to 2 stretched to a point at 5 gets center 2.5 and extent
// 2.5.
void Bounds::Encapsulate(Vector3 p) {
    const Vector3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

namespace Mathf {
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float DeltaAngle(float current, float target) {
    // Takes the shorter way round: from 350 to 10 the difference -340 repeats to 20, and from 10
    // to 350 the 340 becomes -20. Exactly 180 stays positive.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) with a polynomial, for a critically damped spring; the caller must keep
    // velocity between calls.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Passing the target would make the value swing back, so it stops there and the velocity
    // becomes zero.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = (out - target) / std::max(dt, 1e-6f);
    }
    return out;
}
}  // namespace Mathf

namespace Vec {
Vector3 Normalized(Vector3 v) {
    const float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector3(0);
}
Vector2 Normalized(Vector2 v) {
    const float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector2(0);
}
Vector3 ClampMagnitude(Vector3 v, float max) {
    const float m = glm::length(v);
    return m > max && m > 0 ? v * (max / m) : v;
}
Vector2 ClampMagnitude(Vector2 v, float max) {
    const float m = glm::length(v);
    return m > max && m > 0 ? v * (max / m) : v;
}
Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    const Vector3 d = target - cur;
    const float m = glm::length(d);
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
}
Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
    const float sq = glm::dot(n, n);
    if (sq < 1e-12f) return v;
    // Dividing by the squared length lets n have any length.
    return v - n * (glm::dot(v, n) / sq);
}
float Angle(Vector3 a, Vector3 b) {
    const float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
}  // namespace Vec

namespace Quat {
Quaternion AngleAxis(float degrees, Vector3 axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec::Normalized(axis));
}

Quaternion Euler(Vector3 d) {
    const Quaternion qx = AngleAxis(d.x, {1, 0, 0}), qy = AngleAxis(d.y, {0, 1, 0}), qz = AngleAxis(d.z, {0, 0, 1});
    // Multiplied this way, z turns first, then x, then y; ToEuler relies on the same order.
    return glm::normalize(qy * qx * qz);
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Tiny negatives from rounding should read as 0, not 359.99999.
    if (360.0f - r < 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

Vector3 ToEuler(Quaternion q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; with R = Ry Rx Rz, R(1,2) = -sin x.
    const float r12 = m[2][1];
    float x, y, z;
    if (std::fabs(r12) < 0.99999f) {
        x = std::asin(Mathf::Clamp(-r12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, y and z turn about the same axis, so the whole turn is
        // given to y: (90, 50, 20) reads back as (90, 30, 0).
        x = r12 < 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = Vec::Normalized(forward);
    if (glm::length(f) < 0.5f) return Identity();
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-5f) r = glm::cross(Vector3(1, 0, 0), f);
    r = Vec::Normalized(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Differences under
    // about 0.16 degrees read as 0, which lets RotateTowards land exactly on its target.
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
}  // namespace Quat

std::string ToString(Vector3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

}  // namespace eng
