#include "game/core/Easer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/Easing.h"

namespace Tavrin {

Easer::Easer(EasingFunction function, float duration) : m_Function(function) {
    SetDuration(duration);
}

void Easer::SetDuration(float duration) {
    m_Duration = duration;
    // 1 / 0 would turn the first step into 0 × infinity (not a number) and the value would stay NaN.
    m_Speed = duration > 0 ? 1 / duration : std::numeric_limits<float>::infinity();
}

float Easer::Advance(float deltaTime) {
    float t;
    if (std::isinf(m_Speed))
        t = 1;
    else
        t = m_Time + m_Speed * deltaTime;
    if (std::isnan(t)) t = m_Time;
    m_Time = std::clamp(t, 0.0f, 1.0f);
    m_InterpolatedValue = Easing::Interpolate(m_Time, m_Function);
    return m_InterpolatedValue;
}

void Easer::Reset() {
    m_Time = 0;
    m_InterpolatedValue = 0;
}

}  // namespace Tavrin
