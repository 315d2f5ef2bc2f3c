/*
 * Changes a tween's settings through a weak pointer to the state that the TweenRunner owns. Each
 * call first asks for the live state and does nothing when it is gone or finished, which is why
 * chaining on an empty handle works.
 */
#include "engine/anim/TweenHandle.h"

#include "engine/anim/TweenRunner.h"
#include "engine/anim/TweenState.h"

namespace eng {

TweenState* TweenHandle::Live() const {
    auto s = m_State.lock();
    return s && !s->finished ? s.get() : nullptr;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenState* s = Live()) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* s = Live()) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetFrom(Vector3 from) {
    TweenState* s = Live();
    if (!s) return *this;
    s->from = from;
    s->fromSet = true;
    if (!TweenRunner::TargetGone(*s)) TweenRunner::Apply(*s, 0);
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (TweenState* s = Live()) s->unscaledTime = ignore;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenState* s = Live()) s->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Cancel() {
    if (TweenState* s = Live()) {
        // Only marks the state; the runner erases it at the end of an Animate pass, so cancelling
        // from inside a callback leaves the list intact.
        s->finished = true;
        s->onComplete = nullptr;
    }
}

bool TweenHandle::IsActive() const {
    return Live() != nullptr;
}

}  // namespace eng
