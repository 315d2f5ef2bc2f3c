#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/SoundPlayer.h"

namespace Tavrin {

// How a stuck projectile quivers: about a point of its own, for a while, through a shrinking angle.
struct TwangSettings {
    eng::Vector3 MovementPivot{0};
    float Duration = 1;
    float Range = 18;
    SoundPlayer Audio;

    static void Describe(eng::TypeBuilder<TwangSettings>& d) {
        d.Field("MovementPivot", &TwangSettings::MovementPivot);
        d.Field("Duration", &TwangSettings::Duration);
        d.Field("Range", &TwangSettings::Range);
        d.Field("Audio", &TwangSettings::Audio);
    }
};

}  // namespace Tavrin
