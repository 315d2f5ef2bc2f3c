/*
 * Holds the settings of a punch as plain values; Unarmed reads the timing, sound and animation
 * when the punch starts and copies the hit values into the blow that lands later.
 */
#pragma once
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "game/core/DelayedSound.h"
#include "game/player/DamageType.h"
#include "game/player/DelayedCameraForce.h"
#include "game/world/SurfaceEffects.h"

namespace Tavrin {

// The fists: what a punch reaches, what it does and how often.
struct PunchingModule {
    eng::LayerMask HitMask = eng::kAllLayers;
    SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
    Tavrin::DamageType DamageType = Tavrin::DamageType::Hit;
    float Cooldown = 1;
    float CastDistance = 1.5f;
    // Time from the start of the punch to the sweep. If it exceeds Cooldown, the next punch makes
    // the earlier one land at once.
    float CastDelay = 0.4f;
    float CastRadius = 0.2f;
    // Given as a positive number; the cast negates it to make a health change of -5.
    float DamagePerHit = 5;
    float ImpactForcePerHit = 10;
    DelayedSound PunchAudio;
    // Indices run from 0 to one less than this, so 2 alternates between 0 and 1.
    std::int32_t AnimationAmount = 2;  // punch variants
    DelayedCameraForce PunchCamForce;
    // Played only when the sweep strikes something, unlike PunchCamForce, which starts with the
    // punch.
    DelayedCameraForce ImpactCamForce;

    static void Describe(eng::TypeBuilder<PunchingModule>& d) {
        d.Field("HitMask", &PunchingModule::HitMask);
        d.Field("ImpactEffect", &PunchingModule::ImpactEffect);
        d.Field("DamageType", &PunchingModule::DamageType);
        d.Field("Cooldown", &PunchingModule::Cooldown);
        d.Field("CastDistance", &PunchingModule::CastDistance);
        d.Field("CastDelay", &PunchingModule::CastDelay);
        d.Field("CastRadius", &PunchingModule::CastRadius);
        d.Field("DamagePerHit", &PunchingModule::DamagePerHit);
        d.Field("ImpactForcePerHit", &PunchingModule::ImpactForcePerHit);
        d.Field("PunchAudio", &PunchingModule::PunchAudio);
        d.Field("AnimationAmount", &PunchingModule::AnimationAmount);
        d.Field("PunchCamForce", &PunchingModule::PunchCamForce);
        d.Field("ImpactCamForce", &PunchingModule::ImpactCamForce);
    }
};

}  // namespace Tavrin
