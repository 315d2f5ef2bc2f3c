/*
 * Turns a progress value p into an eased value. Interpolate picks one curve by its enumerator and
 * hands p on unchanged; the curves keep no state, so they can also be called directly and in any
 * order. No curve clamps p: the caller keeps it in 0..1, as Easer::Advance does before it calls
 * Interpolate. Sine aside, the ease-in-out curves change formula at p = 0.5, and both halves must
 * give 0.5 there or the motion would jump.
 */
#include "game/core/Easing.h"

#include <cmath>

namespace Tavrin {
namespace {

// Single-precision constants, so curves come out exactly as the tuned content expects.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// Transcendentals in double precision, rounded once to float.
float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Sqrt(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}
float Pow2(float x) {
    return static_cast<float>(std::pow(2.0, static_cast<double>(x)));
}

}  // namespace

float Easing::Interpolate(float p, EasingFunction function) {
    switch (function) {
        case EasingFunction::Linear:
            return Linear(p);
        case EasingFunction::QuadraticEaseIn:
            return QuadraticEaseIn(p);
        case EasingFunction::QuadraticEaseOut:
            return QuadraticEaseOut(p);
        case EasingFunction::QuadraticEaseInOut:
            return QuadraticEaseInOut(p);
        case EasingFunction::CubicEaseIn:
            return CubicEaseIn(p);
        case EasingFunction::CubicEaseOut:
            return CubicEaseOut(p);
        case EasingFunction::CubicEaseInOut:
            return CubicEaseInOut(p);
        case EasingFunction::QuarticEaseIn:
            return QuarticEaseIn(p);
        case EasingFunction::QuarticEaseOut:
            return QuarticEaseOut(p);
        case EasingFunction::QuarticEaseInOut:
            return QuarticEaseInOut(p);
        case EasingFunction::QuinticEaseIn:
            return QuinticEaseIn(p);
        case EasingFunction::QuinticEaseOut:
            return QuinticEaseOut(p);
        case EasingFunction::QuinticEaseInOut:
            return QuinticEaseInOut(p);
        case EasingFunction::SineEaseIn:
            return SineEaseIn(p);
        case EasingFunction::SineEaseOut:
            return SineEaseOut(p);
        case EasingFunction::SineEaseInOut:
            return SineEaseInOut(p);
        case EasingFunction::CircularEaseIn:
            return CircularEaseIn(p);
        case EasingFunction::CircularEaseOut:
            return CircularEaseOut(p);
        case EasingFunction::CircularEaseInOut:
            return CircularEaseInOut(p);
        case EasingFunction::ExponentialEaseIn:
            return ExponentialEaseIn(p);
        case EasingFunction::ExponentialEaseOut:
            return ExponentialEaseOut(p);
        case EasingFunction::ExponentialEaseInOut:
            return ExponentialEaseInOut(p);
        case EasingFunction::ElasticEaseIn:
            return ElasticEaseIn(p);
        case EasingFunction::ElasticEaseOut:
            return ElasticEaseOut(p);
        case EasingFunction::ElasticEaseInOut:
            return ElasticEaseInOut(p);
        case EasingFunction::BackEaseIn:
            return BackEaseIn(p);
        case EasingFunction::BackEaseOut:
            return BackEaseOut(p);
        case EasingFunction::BackEaseInOut:
            return BackEaseInOut(p);
        case EasingFunction::BounceEaseIn:
            return BounceEaseIn(p);
        case EasingFunction::BounceEaseOut:
            return BounceEaseOut(p);
        case EasingFunction::BounceEaseInOut:
            return BounceEaseInOut(p);
    }
    // Reached only by a value that matches no case, such as a stray integer cast to the enum; it
    // eases linearly.
    return Linear(p);
}

float Easing::Linear(float p) {
    return p;
}

float Easing::QuadraticEaseIn(float p) {
    return p * p;
}
float Easing::QuadraticEaseOut(float p) {
    // Equals 1 - (1 - p)^2, the ease-in turned end for end: p = 0.5 gives 0.75.
    return -(p * (p - 2));
}
float Easing::QuadraticEaseInOut(float p) {
    // At p = 0.5 the second formula gives -0.5 + 2 - 1 = 0.5, meeting the first.
    return p < 0.5f ? 2 * p * p : (-2 * p * p) + (4 * p) - 1;
}

float Easing::CubicEaseIn(float p) {
    return p * p * p;
}
float Easing::CubicEaseOut(float p) {
    const float f = p - 1;
    return f * f * f + 1;
}
float Easing::CubicEaseInOut(float p) {
    if (p < 0.5f) return 4 * p * p * p;
    // f runs from -1 to 0 over the second half: p = 0.75 gives f = -0.5 and 0.5 * -0.125 + 1 =
    // 0.9375.
    const float f = 2 * p - 2;
    return 0.5f * f * f * f + 1;
}

float Easing::QuarticEaseIn(float p) {
    return p * p * p * p;
}
float Easing::QuarticEaseOut(float p) {
    const float f = p - 1;
    // The fourth factor is 1 - p, not f, which makes the product negative: the result is 1 - f^4.
    // At p = 0.5 that is 0.9375.
    return f * f * f * (1 - p) + 1;
}
float Easing::QuarticEaseInOut(float p) {
    if (p < 0.5f) return 8 * p * p * p * p;
    const float f = p - 1;
    // An even power loses the sign of f, so the minus in front of the 8 is what keeps the curve
    // below 1.
    return -8 * f * f * f * f + 1;
}

float Easing::QuinticEaseIn(float p) {
    return p * p * p * p * p;
}
float Easing::QuinticEaseOut(float p) {
    const float f = p - 1;
    return f * f * f * f * f + 1;
}
float Easing::QuinticEaseInOut(float p) {
    if (p < 0.5f) return 16 * p * p * p * p * p;
    const float f = 2 * p - 2;
    return 0.5f * f * f * f * f * f + 1;
}

float Easing::SineEaseIn(float p) {
    // Uses the sine from -90 to 0 degrees, which climbs from -1 to 0, and lifts it by 1.
    return Sin((p - 1) * kHalfPi) + 1;
}
float Easing::SineEaseOut(float p) {
    return Sin(p * kHalfPi);
}
float Easing::SineEaseInOut(float p) {
    return 0.5f * (1 - Cos(p * kPi));
}

float Easing::CircularEaseIn(float p) {
    // The root needs p within -1..1; beyond that it is not a number.
    return 1 - Sqrt(1 - p * p);
}
float Easing::CircularEaseOut(float p) {
    return Sqrt((2 - p) * p);
}
float Easing::CircularEaseInOut(float p) {
    if (p < 0.5f) return 0.5f * (1 - Sqrt(1 - 4 * (p * p)));
    // The product is (3 - 2p)(2p - 1), rising from 0 at p = 0.5 to 1 at p = 1, so the root stays
    // real.
    return 0.5f * (Sqrt(-((2 * p) - 3) * ((2 * p) - 1)) + 1);
}

float Easing::ExponentialEaseIn(float p) {
    // The power alone would give 2^-10, about 0.001, at p = 0, so the start is returned exactly.
    return p == 0.0f ? p : Pow2(10 * (p - 1));
}
float Easing::ExponentialEaseOut(float p) {
    // Likewise the end: without the test p = 1 would stop at about 0.999.
    return p == 1.0f ? p : 1 - Pow2(-10 * p);
}
float Easing::ExponentialEaseInOut(float p) {
    // Both ends need the exact return here, as each half only comes close to its end.
    if (p == 0.0f || p == 1.0f) return p;
    if (p < 0.5f) return 0.5f * Pow2((20 * p) - 10);
    return -0.5f * Pow2((-20 * p) + 10) + 1;
}

float Easing::ElasticEaseIn(float p) {
    // 13 quarter turns end on a sine of 1, so p = 1 gives exactly one full step while the power
    // swells the swings from near 0.
    return Sin(13 * kHalfPi * p) * Pow2(10 * (p - 1));
}
float Easing::ElasticEaseOut(float p) {
    // At p = 0 the sine is -1 and the power 1, so the sum starts at 0; the swings then die out
    // around 1.
    return Sin(-13 * kHalfPi * (p + 1)) * Pow2(-10 * p) + 1;
}
float Easing::ElasticEaseInOut(float p) {
    if (p < 0.5f) return 0.5f * Sin(13 * kHalfPi * (2 * p)) * Pow2(10 * ((2 * p) - 1));
    // The 2 inside the brackets becomes the resting value 1 after halving; at p = 0.5 the sine is
    // -1, giving 0.5.
    return 0.5f * (Sin(-13 * kHalfPi * (2 * p)) * Pow2(-10 * (2 * p - 1)) + 2);
}

float Easing::BackEaseIn(float p) {
    // Dips below 0 before rising: p = 0.5 gives 0.125 - 0.5 = -0.375.
    return p * p * p - p * Sin(p * kPi);
}
float Easing::BackEaseOut(float p) {
    const float f = 1 - p;
    // The ease-in mirrored, so it overshoots: p = 0.5 gives 1.375.
    return 1 - (f * f * f - f * Sin(f * kPi));
}
float Easing::BackEaseInOut(float p) {
    if (p < 0.5f) {
        const float f = 2 * p;
        return 0.5f * (f * f * f - f * Sin(f * kPi));
    }
    // f falls from 1 to 0 here, running the mirrored curve: p = 0.75 gives f = 0.5 and a result of
    // 1.1875.
    const float f = 2 - 2 * p;
    return 0.5f * (1 - (f * f * f - f * Sin(f * kPi))) + 0.5f;
}

float Easing::BounceEaseIn(float p) {
    return 1 - BounceEaseOut(1 - p);
}
float Easing::BounceEaseOut(float p) {
    // Four parabolas, each meeting the next at a height of 1. The dips between the bounces get
    // shallower, to about 0.7, 0.91 and 0.97, so changing one coefficient or limit breaks a joint.
    if (p < 4 / 11.0f) return 7.5625f * p * p;
    if (p < 8 / 11.0f) return 9.075f * p * p - 9.9f * p + 3.4f;
    if (p < 0.9f) return 12.066482f * p * p - 19.635458f * p + 8.898061f;
    return 10.8f * p * p - 20.52f * p + 10.72f;
}
float Easing::BounceEaseInOut(float p) {
    // Each half stretches its p back to 0..1: 0.25 becomes 0.5 for the ease-in, and 0.75 becomes
    // 0.5 for the ease-out.
    if (p < 0.5f) return 0.5f * BounceEaseIn(p * 2);
    return 0.5f * BounceEaseOut(p * 2 - 1) + 0.5f;
}

}  // namespace Tavrin
