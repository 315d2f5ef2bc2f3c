/*
 * Samples a rotation at a given time from keys kept in time order. Both ways of building a curve
 * sort the keys, because the binary search in Evaluate depends on that order. Times outside the
 * keys hold the first or last value, so only times between two keys are blended. Plain curves
 * store unit quaternions, while cubic ones keep the raw values and normalise on the way out.
 */
#include "engine/anim/RotationCurve.h"

#include <algorithm>

namespace eng {
namespace {
Quaternion Unit(Quaternion q) {
    const float len = glm::length(q);
    // Blended components can nearly cancel out, and dividing by such a length would give huge or
    // undefined numbers.
    return len > 1e-12f ? q / len : Quat::Identity();
}
}  // namespace

RotationCurve::RotationCurve(std::vector<RotationKey> keys, CurveInterpolation interpolation)
    : m_Keys(std::move(keys)), m_Interpolation(interpolation) {
    // Stable, so keys with equal times keep the caller's order; at exactly that time the last of
    // them wins.
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
    for (auto& k : m_Keys) k.value = glm::normalize(k.value);
}

RotationCurve RotationCurve::CubicSpline(std::vector<RotationKey> keys) {
    // The values are not normalised up front: the tangents were made for them as they are.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
    RotationCurve c;
    c.m_Keys = std::move(keys);
    c.m_Interpolation = CurveInterpolation::Smooth;
    c.m_Cubic = true;
    return c;
}

Quaternion RotationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return Quat::Identity();
    if (time < m_Keys.front().time) return m_Cubic ? Unit(m_Keys.front().value) : m_Keys.front().value;
    if (time >= m_Keys.back().time) return m_Cubic ? Unit(m_Keys.back().value) : m_Keys.back().value;
    auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                 [](float t, const RotationKey& k) { return t < k.time; });
    const RotationKey& b = *next;
    const RotationKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return m_Cubic ? Unit(b.value) : b.value;
    if (m_Interpolation == CurveInterpolation::Constant) return a.value;
    float s = (time - a.time) / span;
    if (m_Cubic) {
        const float s2 = s * s, s3 = s2 * s;
        const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        // Tangents are slopes per second but s runs from 0 to 1, so span converts them: over a 0.5
        // s segment a slope of 2 counts as 1.
        const Quaternion q =
            a.value * h00 + a.outTangent * (h10 * span) + b.value * h01 + b.inTangent * (h11 * span);
        return Unit(q);
    }
    // Smooth rotations ease in and out of each key.
    if (m_Interpolation == CurveInterpolation::Smooth) s = s * s * (3 - 2 * s);
    return Quat::Slerp(a.value, b.value, s);
}

}  // namespace eng
