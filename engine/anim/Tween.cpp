/*
 * Turns each request into a TweenState and hands it to the current engine's TweenRunner, which
 * does the animating. All values travel as Vector3, so the float and Vector2 forms pad their ends
 * with zeros and wrap the setter to unpack the result. The caller gets a handle with only a weak
 * pointer, so dropping it does not stop the tween. Cancelling and queries go to the same runner
 * and have no effect when there is none.
 */
#include "engine/anim/Tween.h"

#include <memory>

#include "engine/anim/TweenRunner.h"
#include "engine/anim/TweenState.h"
#include "engine/core/Engine.h"

namespace eng {
namespace {
// With no current engine the state is dropped here, and the empty handle returned ignores later
// settings.
TweenHandle Start(std::shared_ptr<TweenState> s) {
    Engine* e = Engine::Current();
    if (!e) return {};
    if (s->duration < 0) s->duration = 0;
    // Made before the move below, which leaves s empty.
    TweenHandle h{std::weak_ptr<TweenState>(s)};
    e->GetSubsystem<TweenRunner>().Add(std::move(s));
    return h;
}

// Leaves fromSet false, so the start value is read from the object when the delay is over, not
// when the tween is made.
TweenHandle StartTransformTween(TweenKind kind, GameObject& target, Vector3 to, float duration) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->target.Reset(&target);
    s->hasTarget = true;
    // The runner rewrites `to` for rotations when the tween starts; requestedTo keeps the caller's
    // angles for the final pose.
    s->to = s->requestedTo = to;
    s->duration = duration;
    return Start(std::move(s));
}

TweenHandle Values(GameObject* owner, Vector3 from, Vector3 to, float duration,
                   std::function<void(Vector3)> set) {
    auto s = std::make_shared<TweenState>();
    s->kind = TweenKind::Value;
    if (owner) {
        s->target.Reset(owner);
        // Tells a tween that never had an owner, which runs on, from one whose owner has gone,
        // which is stopped.
        s->hasTarget = true;
    }
    s->from = from;
    // A value tween has no property to read a start from, so its start must count as given.
    s->fromSet = true;
    s->to = s->requestedTo = to;
    s->duration = duration;
    s->setter = std::move(set);
    return Start(std::move(s));
}

std::function<void(Vector3)> AsFloat(std::function<void(float)> f) {
    return [f = std::move(f)](Vector3 v) {
        if (f) f(v.x);
    };
}
std::function<void(Vector3)> AsVector2(std::function<void(Vector2)> f) {
    return [f = std::move(f)](Vector3 v) {
        if (f) f(Vector2(v.x, v.y));
    };
}
}  // namespace

TweenHandle Tween::Move(GameObject& t, Vector3 to, float d) {
    return StartTransformTween(TweenKind::Move, t, to, d);
}
TweenHandle Tween::MoveLocal(GameObject& t, Vector3 to, float d) {
    return StartTransformTween(TweenKind::MoveLocal, t, to, d);
}
TweenHandle Tween::Rotate(GameObject& t, Vector3 to, float d) {
    return StartTransformTween(TweenKind::Rotate, t, to, d);
}
TweenHandle Tween::RotateLocal(GameObject& t, Vector3 to, float d) {
    return StartTransformTween(TweenKind::RotateLocal, t, to, d);
}
TweenHandle Tween::Scale(GameObject& t, Vector3 to, float d) {
    return StartTransformTween(TweenKind::Scale, t, to, d);
}

TweenHandle Tween::Value(float from, float to, float d, std::function<void(float)> set) {
    return Values(nullptr, Vector3(from, 0, 0), Vector3(to, 0, 0), d, AsFloat(std::move(set)));
}
TweenHandle Tween::Value(Vector2 from, Vector2 to, float d, std::function<void(Vector2)> set) {
    return Values(nullptr, Vector3(from, 0), Vector3(to, 0), d, AsVector2(std::move(set)));
}
TweenHandle Tween::Value(Vector3 from, Vector3 to, float d, std::function<void(Vector3)> set) {
    return Values(nullptr, from, to, d, std::move(set));
}
TweenHandle Tween::Value(GameObject& owner, float from, float to, float d, std::function<void(float)> set) {
    return Values(&owner, Vector3(from, 0, 0), Vector3(to, 0, 0), d, AsFloat(std::move(set)));
}
TweenHandle Tween::Value(GameObject& owner, Vector2 from, Vector2 to, float d,
                         std::function<void(Vector2)> set) {
    return Values(&owner, Vector3(from, 0), Vector3(to, 0), d, AsVector2(std::move(set)));
}
TweenHandle Tween::Value(GameObject& owner, Vector3 from, Vector3 to, float d,
                         std::function<void(Vector3)> set) {
    return Values(&owner, from, to, d, std::move(set));
}

TweenHandle Tween::Delay(float seconds) {
    // A zero duration puts progress at 1 as soon as the delay has passed, so the first step after
    // it completes the tween and calls OnComplete. The empty setter is simply skipped.
    auto h = Values(nullptr, Vector3(0), Vector3(0), 0, nullptr);
    h.SetDelay(seconds);
    return h;
}

void Tween::Cancel(const GameObject& target) {
    if (Engine* e = Engine::Current())
        if (auto* r = e->FindSubsystem<TweenRunner>()) r->CancelFor(target);
}

void Tween::CancelAll() {
    if (Engine* e = Engine::Current())
        if (auto* r = e->FindSubsystem<TweenRunner>()) r->CancelAll();
}

bool Tween::IsTweening(const GameObject& target) {
    Engine* e = Engine::Current();
    auto* r = e ? e->FindSubsystem<TweenRunner>() : nullptr;
    return r && r->IsTweening(target);
}

}  // namespace eng
