#pragma once
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace Tavrin {

// An impulse for a spring, spread over `Distribution` physics steps.
struct SpringForce {
    eng::Vector3 Force{0};
    std::int32_t Distribution = 1;

    static SpringForce Default() { return {eng::Vector3(0), 1}; }

    static void Describe(eng::TypeBuilder<SpringForce>& d) {
        d.Field("Force", &SpringForce::Force);
        d.Field("Distribution", &SpringForce::Distribution);
    }
};

}  // namespace Tavrin
