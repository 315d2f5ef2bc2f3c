/*
 * Holds the tunable numbers for how a projectile weapon fires, together with the code that
 * registers them by name with the type system. It makes no decisions itself: the weapon code reads
 * the fields, as the gun does when it steps through the modes offered here.
 */
#pragma once
#include <cstdint>

#include "engine/anim/KeyframeCurve.h"
#include "engine/anim/KeyframeCurveField.h"
#include "engine/core/TypeRegistry.h"
#include "game/weapons/FireMode.h"

namespace Tavrin {

// How a projectile weapon fires: the modes it offers and their rates.
struct FireModeSettings {
    // A set of flags, not the selected mode. The default offers semi-automatic alone, so a request
    // to change mode finds nothing else to switch to.
    FireMode Modes = FireMode::SemiAuto;
    // Rate factor over the fraction of the magazine fired in one use.
    eng::KeyframeCurve FireRateOverTime{{{1, 1, 0, 0}, {1, 1, 0, 0}}, eng::CurveInterpolation::Smooth};
    float FireDuration = 0.22f;
    std::int32_t BurstLength = 3;
    float BurstDuration = 0.3f;
    float BurstPause = 0.35f;
    // A rate, not an interval: 450 rounds per minute is one round every 60 / 450 = 0.133 seconds.
    std::int32_t RoundsPerMinute = 450;
    bool HasDryFireAnim = false;
    bool HasAlternativeFireAnim = false;
    float FireAnimationSpeed = 1;

    static void Describe(eng::TypeBuilder<FireModeSettings>& d) {
        d.Field("Modes", &FireModeSettings::Modes);
        d.Field("FireRateOverTime", &FireModeSettings::FireRateOverTime);
        d.Field("FireDuration", &FireModeSettings::FireDuration);
        d.Field("BurstLength", &FireModeSettings::BurstLength);
        d.Field("BurstDuration", &FireModeSettings::BurstDuration);
        d.Field("BurstPause", &FireModeSettings::BurstPause);
        d.Field("RoundsPerMinute", &FireModeSettings::RoundsPerMinute);
        d.Field("HasDryFireAnim", &FireModeSettings::HasDryFireAnim);
        d.Field("HasAlternativeFireAnim", &FireModeSettings::HasAlternativeFireAnim);
        d.Field("FireAnimationSpeed", &FireModeSettings::FireAnimationSpeed);
    }
};

}  // namespace Tavrin
