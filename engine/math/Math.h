/*
 * Gives glm's vector, quaternion and matrix types engine names and adds the small value types and
 * scalar, vector and rotation helpers built on them. The helpers are free functions that hold no
 * state, so they can be called in any order. Vec::Lerp takes its clamping from Mathf, and angles
 * cross these interfaces in degrees, with Deg2Rad and Rad2Deg for code that needs radians.
 */
#pragma once
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

// World convention: left-handed, y up, metres, angles in degrees. Forward is +z, right +x.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Starts as opaque black. Components are plain floats that are not clamped, so values above 1 are
// kept, and equality is exact.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Color32 {
    unsigned char r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

// Contains counts all four edges as inside, so a point on the border shared by two adjacent rects
// is in both. A negative width or height contains nothing.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Stored as centre and half size: extents of 1 span a Size of 2, from center - 1 to center + 1.
struct Bounds {
    Vector3 center{0}, extents{0};
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(Vector3 p) const;
    void Encapsulate(Vector3 p);
};

// GetPoint does not normalise: d is a distance in metres just when direction has length 1. With
// direction (0, 0, 2), GetPoint(3) lies 6 m away.
struct Ray {
    Vector3 origin{0}, direction{0, 0, 1};
    Vector3 GetPoint(float d) const { return origin + direction * d; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not the rounding step at 1: adding it to 1 leaves 1.
inline constexpr float Epsilon = 1.17549435e-38f;
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Lands exactly on the target instead of overshooting: from 0 to 10 in steps of 3 it gives 3, 6,
// 9, 10. A negative maxDelta moves away from the target.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// The tolerance grows with the larger value, about 0.001 near 1000. Near zero it shrinks to almost
// nothing, so 0 and 1e-6 count as different.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
}  // namespace Mathf

namespace Vec {
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline float Magnitude(Vector3 v) { return glm::length(v); }
// Saves the square root; compare it with a squared distance.
inline float SqrMagnitude(Vector3 v) { return glm::dot(v, v); }
Vector3 Normalized(Vector3 v);  // zero for tiny vectors
Vector2 Normalized(Vector2 v);
Vector3 ClampMagnitude(Vector3 v, float max);
Vector2 ClampMagnitude(Vector2 v, float max);
Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta);
Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
float Angle(Vector3 a, Vector3 b);  // degrees, 0..180
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Right() { return {1, 0, 0}; }
}  // namespace Vec

namespace Quat {
// The constructor takes w first, so this is w = 1 with a zero vector part.
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
// Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Each angle in [0, 360).
Vector3 ToEuler(Quaternion q);
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec::Up());
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
float Angle(Quaternion a, Quaternion b);
}  // namespace Quat

std::string ToString(Vector3 v);

}  // namespace eng
