#pragma once
#include <functional>
#include <memory>

#include "engine/anim/Ease.h"
#include "engine/math/Math.h"

namespace eng {

struct TweenState;

// Settings of a started tween, chained: Tween::Move(door, p, 1).SetDelay(0.5f).SetEase(Ease::OutBack).
// Every call is harmless once the tween has finished or was cancelled.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> s) : m_State(std::move(s)) {}

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // Starts from this value instead of the current one, and puts the target there at once, so
    // it waits out its delay at the start point.
    TweenHandle& SetFrom(Vector3 from);
    TweenHandle& SetFrom(Vector2 from) { return SetFrom(Vector3(from, 0)); }
    TweenHandle& SetFrom(float from) { return SetFrom(Vector3(from, 0, 0)); }
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    // Called once, after the end value is set; not when cancelled.
    TweenHandle& OnComplete(std::function<void()> fn);
    void Cancel();
    bool IsActive() const;

private:
    TweenState* Live() const;
    std::weak_ptr<TweenState> m_State;
};

}  // namespace eng
