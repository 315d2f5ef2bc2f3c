/*
 * Registers the per-type resistances and picks the one for a hit by switching on the record's
 * DamageType. The amount of damage is not looked at and nothing is reduced here; applying the
 * share is up to the caller.
 */
#include "game/player/DamageResistance.h"

#include "game/player/HealthEventData.h"

namespace Tavrin {

void DamageResistance::Describe(eng::TypeBuilder<DamageResistance>& d) {
    d.Field("m_GenericResistance", &DamageResistance::m_GenericResistance);
    d.Field("m_CutResistance", &DamageResistance::m_CutResistance);
    d.Field("m_HitResistance", &DamageResistance::m_HitResistance);
    d.Field("m_StabResistance", &DamageResistance::m_StabResistance);
    d.Field("m_BulletResistance", &DamageResistance::m_BulletResistance);
}

float DamageResistance::GetDamageResistance(const HealthEventData& damageData) const {
    switch (damageData.DamageType) {
        case DamageType::Generic:
            return m_GenericResistance;
        case DamageType::Cut:
            return m_CutResistance;
        case DamageType::Hit:
            return m_HitResistance;
        case DamageType::Stab:
            return m_StabResistance;
        case DamageType::Bullet:
            return m_BulletResistance;
    }
    // The switch has no default, so a value such as 7 cast to DamageType ends up here.
    return 0;
}

}  // namespace Tavrin
