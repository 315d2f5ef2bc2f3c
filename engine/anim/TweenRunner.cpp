/*
 * Steps the tweens once per Animate call: it stops those whose target has gone, adds the time to
 * the rest and, once the delay is over, writes the eased value to the object or setter. Adding
 * only appends and cancelling only marks a state as finished; erasing waits for one sweep at the
 * end of Animate. That lets callbacks add or cancel tweens while the list is being walked.
 */
#include "engine/anim/TweenRunner.h"

#include <algorithm>
#include <exception>

#include "engine/anim/TweenState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
void Set(TweenState& s, Vector3 v) {
    if (s.kind == TweenKind::Value) {
        if (s.setter) s.setter(v);
        return;
    }
    GameObject* o = s.target.get();
    if (!o || o->IsDestroyed()) return;
    Transform& t = o->transform();
    switch (s.kind) {
        case TweenKind::Move:
            t.SetPosition(v);
            break;
        case TweenKind::MoveLocal:
            t.SetLocalPosition(v);
            break;
        case TweenKind::Rotate:
            t.SetRotation(Quat::Euler(v));
            break;
        case TweenKind::RotateLocal:
            t.SetLocalRotation(Quat::Euler(v));
            break;
        case TweenKind::Scale:
            t.SetLocalScale(v);
            break;
        case TweenKind::Value:
            break;
    }
}

bool IsRotation(TweenKind k) {
    return k == TweenKind::Rotate || k == TweenKind::RotateLocal;
}
}  // namespace

void TweenRunner::Add(std::shared_ptr<TweenState> s) {
    s->createdFrame = Time::FrameCount();
    m_Tweens.push_back(std::move(s));
}

bool TweenRunner::TargetGone(const TweenState& s) {
    return s.hasTarget && (!s.target || s.target->IsDestroyed());
}

Vector3 TweenRunner::ReadCurrent(const TweenState& s) {
    const GameObject* o = s.target.get();
    if (!o) return s.from;
    const Transform& t = o->transform();
    switch (s.kind) {
        case TweenKind::Move:
            return t.Position();
        case TweenKind::MoveLocal:
            return t.LocalPosition();
        case TweenKind::Rotate:
            return t.EulerAngles();
        case TweenKind::RotateLocal:
            return t.LocalEulerAngles();
        case TweenKind::Scale:
            return t.LocalScale();
        case TweenKind::Value:
            return s.from;
    }
    return s.from;
}

void TweenRunner::Apply(TweenState& s, float eased) {
    Set(s, s.from + (s.to - s.from) * eased);
}

void TweenRunner::CancelFor(const GameObject& target) {
    for (auto& s : m_Tweens)
        if (s->hasTarget && s->target.get() == &target) {
            s->finished = true;
            s->onComplete = nullptr;
        }
}

void TweenRunner::CancelAll() {
    for (auto& s : m_Tweens) {
        s->finished = true;
        s->onComplete = nullptr;
    }
}

bool TweenRunner::IsTweening(const GameObject& target) const {
    for (const auto& s : m_Tweens)
        if (!s->finished && s->hasTarget && s->target.get() == &target) return true;
    return false;
}

size_t TweenRunner::Count() const {
    size_t n = 0;
    for (const auto& s : m_Tweens)
        if (!s->finished) ++n;
    return n;
}

void TweenRunner::Animate(float dt) {
    const long frame = Time::FrameCount();
    // Tweens made by completion callbacks join the list and start next frame.
    const size_t n = m_Tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy, not a reference: a setter or callback that adds a tween can make the vector
        // reallocate.
        const std::shared_ptr<TweenState> s = m_Tweens[i];
        if (s->finished) continue;
        if (TargetGone(*s)) {
            s->finished = true;
            continue;
        }
        // This frame's time partly passed before the tween was made, so none of it is counted.
        if (s->createdFrame == frame) continue;
        s->elapsed += s->unscaledTime ? Time::UnscaledDelta() : dt;
        if (s->elapsed < s->delay) continue;
        if (!s->started) {
            s->started = true;
            // Read only now, so a delayed tween starts from wherever the object has got to in the
            // meantime.
            if (!s->fromSet) s->from = ReadCurrent(*s);
            // Each axis gets an end reached the short way: from 350 to 10 degrees is a step of
            // +20, so `to` becomes 370 instead of turning back by 340.
            if (IsRotation(s->kind))
                for (int a = 0; a < 3; ++a)
                    s->to[a] = s->from[a] + Mathf::DeltaAngle(s->from[a], s->requestedTo[a]);
        }
        // Time beyond the delay counts: delay 0.5, duration 2 and elapsed 0.6 give t = 0.05. A
        // zero duration goes straight to the end.
        const double t = s->duration > 0 ? (s->elapsed - s->delay) / s->duration : 1.0;
        // elapsed is a sum of rounded steps; the tolerance keeps a sum a hair short of the end
        // from costing another frame.
        if (t < 1.0 - 1e-5) {
            Apply(*s, EaseValue(s->ease, static_cast<float>(t)));
            continue;
        }
        // Written without easing, so the end value is exact; the rotation above ends on 10, not
        // 370.
        Set(*s, IsRotation(s->kind) ? s->requestedTo : s->to);
        s->finished = true;
        // finished is already set, so the callback sees its own handle as inactive and cannot
        // cancel or change this tween.
        if (auto fn = std::move(s->onComplete)) {
            s->onComplete = nullptr;
            // A standard exception from one callback is logged, so the remaining tweens still
            // advance this frame.
            try {
                fn();
            } catch (const std::exception& e) {
                Log::Error("tween completion failed: {}", e.what());
            }
        }
    }
    m_Tweens.erase(
        std::remove_if(m_Tweens.begin(), m_Tweens.end(), [](const auto& s) { return s->finished; }),
        m_Tweens.end());
}

}  // namespace eng
