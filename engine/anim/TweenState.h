#pragma once
#include <functional>

#include "engine/anim/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {

enum class TweenKind { Move, MoveLocal, Rotate, RotateLocal, Scale, Value };

// One running tween; owned by the TweenRunner, reached from handles through a weak pointer.
struct TweenState {
    TweenKind kind = TweenKind::Value;
    Ref<GameObject> target;  // moved object, or the owner of a value tween
    bool hasTarget = false;  // a tween whose target is gone stops without a word
    Vector3 from{0}, to{0};
    Vector3 requestedTo{0};  // rotations: `to` as asked, before taking the short way round
    bool fromSet = false;
    bool started = false;
    float duration = 0, delay = 0;
    double elapsed = 0;  // since the first frame, delay included
    Ease ease = Ease::Linear;
    bool unscaledTime = false;
    bool finished = false;  // completed or cancelled: skipped and dropped
    long createdFrame = 0;
    std::function<void(Vector3)> setter;  // value tweens
    std::function<void()> onComplete;
};

}  // namespace eng
