/*
 * Works out how much damage and push a ray has left at a given distance, and registers the gun's
 * settings by name. Damage and impulse share one fall-off curve, so reshaping it changes both.
 */
#include "game/weapons/GunSettings.h"

#include <algorithm>
#include <cmath>

namespace Tavrin {

float GunSettings::HitscanImpact::FallOff(float distance, float maxDistance) const {
    const float range = std::fabs(maxDistance);
    // Guards the division below; a NaN range also fails this test and gives 0.
    if (!(range > 0)) return 0;
    // The curve runs over the fraction of the range, clamped to 0 to 1. With the default curve, a
    // hit at 120 of 150 reads it at 0.8 and gets 0.5, so 15 damage becomes 7.5.
    return m_DistanceCurve.Evaluate(std::clamp(distance, 0.0f, range) / range);
}

float GunSettings::HitscanImpact::GetDamageAtDistance(float distance, float maxDistance) const {
    return m_MaxDamage * FallOff(distance, maxDistance);
}

float GunSettings::HitscanImpact::GetImpulseAtDistance(float distance, float maxDistance) const {
    return m_MaxImpulse * FallOff(distance, maxDistance);
}

void GunSettings::HitscanImpact::Describe(eng::TypeBuilder<HitscanImpact>& d) {
    d.Field("m_MaxDamage", &HitscanImpact::m_MaxDamage);
    d.Field("m_MaxImpulse", &HitscanImpact::m_MaxImpulse);
    d.Field("m_DistanceCurve", &HitscanImpact::m_DistanceCurve);
}

void GunSettings::Shooting::Describe(eng::TypeBuilder<Shooting>& d) {
    d.Field("Mask", &Shooting::Mask);
    d.Field("MaxDistance", &Shooting::MaxDistance);
    d.Field("RayCount", &Shooting::RayCount);
    d.Field("RayImpact", &Shooting::RayImpact);
    d.Field("AimThreeshold", &Shooting::AimThreeshold);
    d.Field("SpreadOverTime", &Shooting::SpreadOverTime);
    d.Field("AimSpreadFactor", &Shooting::AimSpreadFactor);
    d.Field("CrouchSpreadFactor", &Shooting::CrouchSpreadFactor);
    d.Field("WalkSpreadFactor", &Shooting::WalkSpreadFactor);
    d.Field("RunSpreadFactor", &Shooting::RunSpreadFactor);
    d.Field("JumpSpreadFactor", &Shooting::JumpSpreadFactor);
}

}  // namespace Tavrin
