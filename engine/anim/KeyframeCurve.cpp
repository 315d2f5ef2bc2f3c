/*
 * Evaluates a float curve over sorted keys. The constructor sorts the keys and fills in missing
 * tangents once, so Evaluate needs just a binary search and one segment formula and changes
 * nothing.
 */
#include "engine/anim/KeyframeCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation)
    : m_Keys(std::move(keys)), m_Interpolation(interpolation) {
    // The stable sort keeps keys with equal times in their given order, which decides the value
    // after a jump.
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    ResolveTangents();
}

void KeyframeCurve::ResolveTangents() {
    const size_t n = m_Keys.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0;
        if (i > 0 && i + 1 < n) {
            const Keyframe &a = m_Keys[i - 1], &k = m_Keys[i], &b = m_Keys[i + 1];
            // A neighbour of equal value also counts as a peak and gets a flat tangent. Otherwise,
            // keys (0, 0), (1, 1), (3, 4) give the middle one a slope of 4 / 3.
            const bool peak = (k.value - a.value) * (b.value - k.value) <= 0;
            const float span = b.time - a.time;
            if (!peak && span > 0) slope = (b.value - a.value) / span;
        }
        if (std::isnan(m_Keys[i].inTangent)) m_Keys[i].inTangent = slope;
        if (std::isnan(m_Keys[i].outTangent)) m_Keys[i].outTangent = slope;
    }
}

float KeyframeCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0;
    if (time < m_Keys.front().time) return m_Keys.front().value;
    if (time >= m_Keys.back().time) return m_Keys.back().value;
    // Last key at or before `time`; with two keys at one time the later one wins from that time on.
    auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The early returns put `time` at or after the first key and before the last, so both `next`
    // and the key before it exist.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (time - a.time) / span;
    switch (m_Interpolation) {
        case CurveInterpolation::Constant:
            return a.value;
        case CurveInterpolation::Linear:
            return a.value + (b.value - a.value) * s;
        case CurveInterpolation::Smooth: {
            const float s2 = s * s, s3 = s2 * s;
            const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2,
                        h11 = s3 - s2;
            // Tangents are per second while s runs from 0 to 1, hence the factor `span`.
            return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
        }
    }
    return a.value;
}

}  // namespace eng
