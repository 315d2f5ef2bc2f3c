#pragma once
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

// How the bare arms show themselves.
struct GeneralUnarmedSettings {
    bool AlwaysShowArms = false;
    float ArmsShowDuration = 3;  // seconds after the last press
    float RunAnimSpeed = 1;

    static void Describe(eng::TypeBuilder<GeneralUnarmedSettings>& d) {
        d.Field("AlwaysShowArms", &GeneralUnarmedSettings::AlwaysShowArms);
        d.Field("ArmsShowDuration", &GeneralUnarmedSettings::ArmsShowDuration);
        d.Field("RunAnimSpeed", &GeneralUnarmedSettings::RunAnimSpeed);
    }
};

}  // namespace Tavrin
