#pragma once
#include "game/core/EasingFunction.h"

namespace Tavrin {

// Walks normalised time from 0 to 1 over a duration and reports the eased value.
class Easer {
public:
    Easer() : Easer(EasingFunction::Linear, 0) {}
    Easer(EasingFunction function, float duration);

    float Advance(float deltaTime);
    void Reset();

    float InterpolatedValue() const { return m_InterpolatedValue; }
    EasingFunction Function() const { return m_Function; }
    void SetFunction(EasingFunction function) { m_Function = function; }
    float Duration() const { return m_Duration; }
    // Also sets the speed. A duration of zero or less eases all the way in one step.
    void SetDuration(float duration);

private:
    float m_InterpolatedValue = 0;
    float m_Time = 0;
    float m_Duration = 0;
    EasingFunction m_Function = EasingFunction::Linear;
    float m_Speed = 0;
};

}  // namespace Tavrin
