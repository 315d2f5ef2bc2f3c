#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/items/ObjectTemplate.h"

namespace Tavrin {

// What a launcher fires and how: the projectile's template, its speed and spin, where it appears
// (in the view's space) and how long after the trigger.
struct ProjectileSettings {
    ObjectTemplate Projectile;
    float LaunchSpeed = 15;
    eng::Vector3 AngularVelocity{0};
    eng::Vector3 SpawnOffset{0};
    float SpawnDelay = 0.3f;

    static void Describe(eng::TypeBuilder<ProjectileSettings>& d) {
        d.Field("Projectile", &ProjectileSettings::Projectile);
        d.Field("LaunchSpeed", &ProjectileSettings::LaunchSpeed);
        d.Field("AngularVelocity", &ProjectileSettings::AngularVelocity);
        d.Field("SpawnOffset", &ProjectileSettings::SpawnOffset);
        d.Field("SpawnDelay", &ProjectileSettings::SpawnDelay);
    }
};

}  // namespace Tavrin
