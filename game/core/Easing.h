/*
 * Offers a set of stateless easing curves and one entry point that chooses among them by
 * EasingFunction. Easer stores the enumerator and calls Interpolate on each advance, so a new
 * curve needs both its function and a case in that switch.
 */
#pragma once
#include "game/core/EasingFunction.h"

namespace Tavrin {

// The easing curves, each a function of normalised time p in 0..1.
class Easing {
public:
    // Does not clamp p; an enumerator without a case eases linearly.
    static float Interpolate(float p, EasingFunction function);

    static float Linear(float p);
    static float QuadraticEaseIn(float p);
    static float QuadraticEaseOut(float p);
    static float QuadraticEaseInOut(float p);
    static float CubicEaseIn(float p);
    static float CubicEaseOut(float p);
    static float CubicEaseInOut(float p);
    static float QuarticEaseIn(float p);
    static float QuarticEaseOut(float p);
    static float QuarticEaseInOut(float p);
    static float QuinticEaseIn(float p);
    static float QuinticEaseOut(float p);
    static float QuinticEaseInOut(float p);
    static float SineEaseIn(float p);
    static float SineEaseOut(float p);
    static float SineEaseInOut(float p);
    static float CircularEaseIn(float p);
    static float CircularEaseOut(float p);
    static float CircularEaseInOut(float p);
    static float ExponentialEaseIn(float p);
    static float ExponentialEaseOut(float p);
    static float ExponentialEaseInOut(float p);
    // The elastic and back curves leave 0..1 on the way, so a value driven by them must tolerate
    // overshoot.
    static float ElasticEaseIn(float p);
    static float ElasticEaseOut(float p);
    static float ElasticEaseInOut(float p);
    static float BackEaseIn(float p);
    static float BackEaseOut(float p);
    static float BackEaseInOut(float p);
    static float BounceEaseIn(float p);
    // The other two bounce curves are built from this one, so changing it changes all three.
    static float BounceEaseOut(float p);
    static float BounceEaseInOut(float p);
};

}  // namespace Tavrin
