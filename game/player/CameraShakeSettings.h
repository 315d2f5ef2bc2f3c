#pragma once
#include "engine/anim/KeyframeCurve.h"
#include "engine/anim/KeyframeCurveField.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace Tavrin {

// Scene-settable description of one camera shake.
struct CameraShakeSettings {
    // Peak impulses per physics step (position in metres, rotation in degrees).
    eng::Vector3 PositionAmplitude{0};
    eng::Vector3 RotationAmplitude{0};
    // Strength over the shake's life, 0 at the start to 1 at the end: full at first, none at last.
    eng::KeyframeCurve Decay = DefaultDecay();
    float Duration = 2;
    // Radians per second.
    float Speed = 1;

    // 1 - 3t^2 + 2t^3: flat at both ends.
    static eng::KeyframeCurve DefaultDecay() {
        return eng::KeyframeCurve({{0, 1, 0, 0}, {1, 0, 0, 0}}, eng::CurveInterpolation::Smooth);
    }

    static void Describe(eng::TypeBuilder<CameraShakeSettings>& d) {
        d.Field("PositionAmplitude", &CameraShakeSettings::PositionAmplitude);
        d.Field("RotationAmplitude", &CameraShakeSettings::RotationAmplitude);
        d.Field("Decay", &CameraShakeSettings::Decay);
        d.Field("Duration", &CameraShakeSettings::Duration);
        d.Field("Speed", &CameraShakeSettings::Speed);
    }
};

}  // namespace Tavrin
