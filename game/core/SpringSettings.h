#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/core/Spring.h"

namespace Tavrin {

// Stiffness and damping of a position spring and a rotation spring.
struct SpringSettings {
    Spring::Data Position;
    Spring::Data Rotation;

    static SpringSettings Default() { return {Spring::Data::Default(), Spring::Data::Default()}; }

    static void Describe(eng::TypeBuilder<SpringSettings>& d) {
        d.Field("Position", &SpringSettings::Position);
        d.Field("Rotation", &SpringSettings::Rotation);
    }
};

}  // namespace Tavrin
