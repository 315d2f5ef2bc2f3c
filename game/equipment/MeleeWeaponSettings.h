/*
 * Holds the settings shared by all swings of one weapon; MeleeWeapon copies the hit values into
 * each blow and reads the rest when it is used.
 */
#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "game/player/DamageType.h"
#include "game/world/SurfaceEffects.h"

namespace Tavrin {

// What a melee weapon hits and how its swings chain.
struct MeleeWeaponSettings {
    eng::LayerMask HitMask = eng::kAllLayers;
    float CastDistance = 1.5f;
    SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
    Tavrin::DamageType DamageType = Tavrin::DamageType::Hit;
    bool CanContinuouslyAttack = false;
    // When false, the selection method picks every swing and ResetSwingsDelay has no effect.
    bool ResetSwingsIfNotUsed = false;
    // Counted from the last swing, so a value below the swing's cooldown leads back to the first
    // swing nearly every time.
    float ResetSwingsDelay = 1;

    static void Describe(eng::TypeBuilder<MeleeWeaponSettings>& d) {
        d.Field("HitMask", &MeleeWeaponSettings::HitMask);
        d.Field("CastDistance", &MeleeWeaponSettings::CastDistance);
        d.Field("ImpactEffect", &MeleeWeaponSettings::ImpactEffect);
        d.Field("DamageType", &MeleeWeaponSettings::DamageType);
        d.Field("CanContinuouslyAttack", &MeleeWeaponSettings::CanContinuouslyAttack);
        d.Field("ResetSwingsIfNotUsed", &MeleeWeaponSettings::ResetSwingsIfNotUsed);
        d.Field("ResetSwingsDelay", &MeleeWeaponSettings::ResetSwingsDelay);
    }
};

}  // namespace Tavrin
