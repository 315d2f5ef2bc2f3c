#include "engine/anim/RotationCurve.h"

#include <algorithm>

namespace eng {

RotationCurve::RotationCurve(std::vector<RotationKey> keys, CurveInterpolation interpolation)
    : m_Keys(std::move(keys)), m_Interpolation(interpolation) {
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
    for (auto& k : m_Keys) k.value = glm::normalize(k.value);
}

Quaternion RotationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return Quat::Identity();
    if (time < m_Keys.front().time) return m_Keys.front().value;
    if (time >= m_Keys.back().time) return m_Keys.back().value;
    auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                 [](float t, const RotationKey& k) { return t < k.time; });
    const RotationKey& b = *next;
    const RotationKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    if (m_Interpolation == CurveInterpolation::Constant) return a.value;
    float s = (time - a.time) / span;
    // Smooth rotations ease in and out of each key.
    if (m_Interpolation == CurveInterpolation::Smooth) s = s * s * (3 - 2 * s);
    return Quat::Slerp(a.value, b.value, s);
}

}  // namespace eng
