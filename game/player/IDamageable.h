#pragma once

namespace Tavrin {

class LivingEntity;
struct HealthEventData;

// Anything a weapon can hit (hit boxes, destructible objects).
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(const HealthEventData& damageData) = 0;
    // The living thing behind the hit, or null.
    virtual LivingEntity* GetEntity() = 0;
};

}  // namespace Tavrin
