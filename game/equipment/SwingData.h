/*
 * Holds the values of a single swing; the weapon keeps a list of these, plays the chosen one and
 * builds the delayed blow from it.
 */
#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/DelayedSound.h"
#include "game/player/DelayedCameraForce.h"

namespace Tavrin {

// One swing of a melee weapon: its timing, reach, blow and the kicks and sound that go with it.
struct SwingData {
    std::string Name = "Strong Attack";
    // Time until the weapon can be used again, counted from the start of this swing and not from
    // its blow.
    float Cooldown = 1;
    float CastDelay = 0.4f;
    float CastRadius = 0.2f;
    // A positive amount that is subtracted from health: 15 is sent as -15.
    float DamagePerHit = 15;
    float ImpactForcePerHit = 30;
    DelayedSound Audio;
    // Passed to the animator as a float to choose the clip; it is independent of the swing's place
    // in the list.
    std::int32_t AnimationIndex = 0;
    float AnimationSpeed = 1;
    DelayedCameraForce SwingCamForce;
    eng::Vector3 SwingCamPositionForce{0};
    DelayedCameraForce ImpactCamForce;

    static void Describe(eng::TypeBuilder<SwingData>& d) {
        d.Field("Name", &SwingData::Name);
        d.Field("Cooldown", &SwingData::Cooldown);
        d.Field("CastDelay", &SwingData::CastDelay);
        d.Field("CastRadius", &SwingData::CastRadius);
        d.Field("DamagePerHit", &SwingData::DamagePerHit);
        d.Field("ImpactForcePerHit", &SwingData::ImpactForcePerHit);
        d.Field("Audio", &SwingData::Audio);
        d.Field("AnimationIndex", &SwingData::AnimationIndex);
        d.Field("AnimationSpeed", &SwingData::AnimationSpeed);
        d.Field("SwingCamForce", &SwingData::SwingCamForce);
        d.Field("SwingCamPositionForce", &SwingData::SwingCamPositionForce);
        d.Field("ImpactCamForce", &SwingData::ImpactCamForce);
    }
};

}  // namespace Tavrin
