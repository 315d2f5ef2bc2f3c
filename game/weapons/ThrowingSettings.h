/*
 * Holds the tuning of one throw, its speeds, delays, camera forces and sounds, and registers each
 * field by name.
 */
#pragma once
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/DelayedSound.h"
#include "game/player/DelayedCameraForce.h"

namespace Tavrin {

// One kind of throw (long or short).
struct ThrowingSettings {
    float ThrowVelocity = 15;
    float AngularSpeed = 0;
    eng::Vector3 SpawnOffset{0};
    float AnimThrowSpeed = 1;
    // Both delays are for an animation at speed 1 and are divided by AnimThrowSpeed: at speed 2,
    // the defaults hide the model at 0.45 s and spawn at 0.5 s.
    float ModelDisableDelay = 0.9f;
    // A value below ModelDisableDelay has no effect, as the throw waits for the later of the two.
    float SpawnDelay = 1;
    std::vector<DelayedCameraForce> CameraForces;
    std::vector<DelayedSound> ThrowAudio;

    static void Describe(eng::TypeBuilder<ThrowingSettings>& d) {
        d.Field("ThrowVelocity", &ThrowingSettings::ThrowVelocity);
        d.Field("AngularSpeed", &ThrowingSettings::AngularSpeed);
        d.Field("SpawnOffset", &ThrowingSettings::SpawnOffset);
        d.Field("AnimThrowSpeed", &ThrowingSettings::AnimThrowSpeed);
        d.Field("ModelDisableDelay", &ThrowingSettings::ModelDisableDelay);
        d.Field("SpawnDelay", &ThrowingSettings::SpawnDelay);
        d.Field("CameraForces", &ThrowingSettings::CameraForces);
        d.Field("ThrowAudio", &ThrowingSettings::ThrowAudio);
    }
};

}  // namespace Tavrin
