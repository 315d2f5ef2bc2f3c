#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/core/EasingFunction.h"

namespace Tavrin {

// Scene-settable pair from which owners build an Easer.
struct EasingOptions {
    EasingFunction Function = EasingFunction::Linear;
    float Duration = 1;

    static void Describe(eng::TypeBuilder<EasingOptions>& d) {
        d.Field("Function", &EasingOptions::Function);
        d.Field("Duration", &EasingOptions::Duration);
    }
};

}  // namespace Tavrin
