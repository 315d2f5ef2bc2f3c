#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/core/SpringForce.h"

namespace Tavrin {

// A camera impulse to be played some seconds after it is asked for.
struct DelayedCameraForce {
    float Delay = 0;
    SpringForce Force = SpringForce::Default();

    static void Describe(eng::TypeBuilder<DelayedCameraForce>& d) {
        d.Field("Delay", &DelayedCameraForce::Delay);
        d.Field("Force", &DelayedCameraForce::Force);
    }
};

}  // namespace Tavrin
