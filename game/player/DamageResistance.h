#pragma once
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

struct HealthEventData;

// The share of damage of each type that is absorbed.
struct DamageResistance {
    static void Describe(eng::TypeBuilder<DamageResistance>& d);

    float m_GenericResistance = 0.1f;
    float m_CutResistance = 0.1f;
    float m_HitResistance = 0.1f;
    float m_StabResistance = 0.1f;
    float m_BulletResistance = 0.1f;

    // The resistance to the record's damage type; 0 for an unknown type.
    float GetDamageResistance(const HealthEventData& damageData) const;
};

}  // namespace Tavrin
