#pragma once
#include <limits>
#include <vector>

namespace eng {

enum class CurveInterpolation { Constant, Linear, Smooth };

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) for smooth curves; NaN means "work it out from the neighbours".
    float inTangent = std::numeric_limits<float>::quiet_NaN();
    float outTangent = std::numeric_limits<float>::quiet_NaN();
};

// A float over time from keys sorted by time. Before the first key it holds the first value, after
// the last key the last value. Smooth curves are cubic Hermite segments; automatic tangents follow
// the neighbours, are flat at the ends and at local peaks, so a curve never overshoots its keys there.
class KeyframeCurve {
public:
    KeyframeCurve() = default;
    KeyframeCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    CurveInterpolation Interpolation() const { return m_Interpolation; }
    float LastKeyTime() const { return m_Keys.empty() ? 0.0f : m_Keys.back().time; }

private:
    void ResolveTangents();

    std::vector<Keyframe> m_Keys;
    CurveInterpolation m_Interpolation = CurveInterpolation::Linear;
};

}  // namespace eng
