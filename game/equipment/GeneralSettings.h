#pragma once
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

// Settings every first-person item carries.
struct GeneralSettings {
    float FieldOfView = 45;  // degrees, while the item is held
    bool EnableAiming = false;
    bool UseAimBlur = false;
    bool UseWhileAirborne = false;
    bool CanStopReloading = false;  // a use may interrupt a reload
    float StaminaTakePerUse = 0;    // needed and spent per use

    static void Describe(eng::TypeBuilder<GeneralSettings>& d) {
        d.Field("FieldOfView", &GeneralSettings::FieldOfView);
        d.Field("EnableAiming", &GeneralSettings::EnableAiming);
        d.Field("UseAimBlur", &GeneralSettings::UseAimBlur);
        d.Field("UseWhileAirborne", &GeneralSettings::UseWhileAirborne);
        d.Field("CanStopReloading", &GeneralSettings::CanStopReloading);
        d.Field("StaminaTakePerUse", &GeneralSettings::StaminaTakePerUse);
    }
};

}  // namespace Tavrin
