#pragma once
#include <vector>

#include "engine/anim/KeyframeCurve.h"
#include "engine/math/Math.h"

namespace eng {

struct RotationKey {
    float time = 0;
    Quaternion value{1, 0, 0, 0};
    // Slopes per second of the four components, for cubic curves only.
    Quaternion inTangent{0, 0, 0, 0}, outTangent{0, 0, 0, 0};
};

// A rotation over time: spherical interpolation between keys (shortest way), or steps.
class RotationCurve {
public:
    RotationCurve() = default;
    RotationCurve(std::vector<RotationKey> keys, CurveInterpolation interpolation);
    // Cubic Hermite segments on the components with the keys' tangents, renormalised (how glTF's
    // cubic splines animate rotations).
    static RotationCurve CubicSpline(std::vector<RotationKey> keys);

    Quaternion Evaluate(float time) const;
    const std::vector<RotationKey>& Keys() const { return m_Keys; }
    float LastKeyTime() const { return m_Keys.empty() ? 0.0f : m_Keys.back().time; }

private:
    std::vector<RotationKey> m_Keys;
    CurveInterpolation m_Interpolation = CurveInterpolation::Linear;
    bool m_Cubic = false;
};

}  // namespace eng
