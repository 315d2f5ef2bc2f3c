#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace Tavrin {

// How the view sways with the steps of one gait.
struct CameraHeadBob {
    eng::Vector3 PosAmplitude{0.35f, 0.5f, 0};
    eng::Vector3 RotationAmplitude{0.35f, 0.5f, 0};
    // Only the aiming bob runs on its own clock; the others follow the steps.
    float HeadBobSpeed = 1;

    static void Describe(eng::TypeBuilder<CameraHeadBob>& d) {
        d.Field("PosAmplitude", &CameraHeadBob::PosAmplitude);
        d.Field("RotationAmplitude", &CameraHeadBob::RotationAmplitude);
        d.Field("HeadBobSpeed", &CameraHeadBob::HeadBobSpeed);
    }
};

}  // namespace Tavrin
