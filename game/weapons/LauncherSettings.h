#pragma once
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

// How far a launched projectile strays from the centre of the view, in degrees, and how movement and
// aiming change it.
struct LauncherSettings {
    float ProjectileSpread = 1.5f;
    float AimSpreadFactor = 0.8f;
    float CrouchSpreadFactor = 0.95f;
    float WalkSpreadFactor = 0.95f;
    float RunSpreadFactor = 0.95f;
    float JumpSpreadFactor = 0.95f;

    static void Describe(eng::TypeBuilder<LauncherSettings>& d) {
        d.Field("ProjectileSpread", &LauncherSettings::ProjectileSpread);
        d.Field("AimSpreadFactor", &LauncherSettings::AimSpreadFactor);
        d.Field("CrouchSpreadFactor", &LauncherSettings::CrouchSpreadFactor);
        d.Field("WalkSpreadFactor", &LauncherSettings::WalkSpreadFactor);
        d.Field("RunSpreadFactor", &LauncherSettings::RunSpreadFactor);
        d.Field("JumpSpreadFactor", &LauncherSettings::JumpSpreadFactor);
    }
};

}  // namespace Tavrin
