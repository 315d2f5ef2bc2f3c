#pragma once
#include <functional>

#include "engine/anim/Ease.h"
#include "engine/anim/TweenHandle.h"
#include "engine/math/Math.h"

namespace eng {

class GameObject;

// Moves, turns and scales objects, or drives any value through a setter, over game time with
// easing. Tweens start on the frame after they are made and end exactly on the target value; a
// tween whose object is destroyed stops silently. Without a running engine nothing happens.
class Tween {
public:
    static TweenHandle Move(GameObject& target, Vector3 to, float duration);       // world position
    static TweenHandle MoveLocal(GameObject& target, Vector3 to, float duration);  // local position
    // Euler angles in degrees; each axis turns the short way round.
    static TweenHandle Rotate(GameObject& target, Vector3 eulerTo, float duration);
    static TweenHandle RotateLocal(GameObject& target, Vector3 eulerTo, float duration);
    static TweenHandle Scale(GameObject& target, Vector3 to, float duration);  // local scale

    // Values through a setter (interface rectangles, colours, volumes). With an owner the tween
    // stops when the owner is destroyed and is cancelled with it; the setter is never called after.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> set);
    static TweenHandle Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> set);
    static TweenHandle Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> set);
    static TweenHandle Value(GameObject& owner, float from, float to, float duration,
                             std::function<void(float)> set);
    static TweenHandle Value(GameObject& owner, Vector2 from, Vector2 to, float duration,
                             std::function<void(Vector2)> set);
    static TweenHandle Value(GameObject& owner, Vector3 from, Vector3 to, float duration,
                             std::function<void(Vector3)> set);

    // A pause of `seconds` ending in OnComplete.
    static TweenHandle Delay(float seconds);

    // Stops every tween of that object (as target or owner) without completing it.
    static void Cancel(const GameObject& target);
    static void Cancel(TweenHandle& handle) { handle.Cancel(); }
    static void CancelAll();
    static bool IsTweening(const GameObject& target);
};

}  // namespace eng
