/*
 * Packs a health change into one record that the asking code fills and the answerer reads;
 * GenericVitals, for instance, takes Delta from it and hands the whole record to its damage
 * resistance. The constructors differ in how much of the blow they take, and whatever they leave
 * out keeps the default given at its field.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/LivingEntity.h"
#include "game/player/DamageType.h"

namespace Tavrin {

// One change of health: how much (negative hurts, positive heals), who caused it and how the blow
// landed. A value record, copied wherever it goes; the source reads as none once it is destroyed.
struct HealthEventData {
    float Delta = 0;
    eng::Ref<LivingEntity> Source;
    Tavrin::DamageType DamageType = Tavrin::DamageType::Generic;
    eng::Vector3 HitPoint{0};
    eng::Vector3 HitDirection{0};
    float HitImpulse = 0;
    // Stays zero unless a constructor that takes a normal is used or the field is set afterwards,
    // so a reader cannot count on a unit vector.
    eng::Vector3 HitNormal{0};

    HealthEventData() = default;
    // Suits changes with no blow behind them, such as regeneration, which passes a null source;
    // the type stays Generic and the hit fields stay zero.
    HealthEventData(float delta, LivingEntity* source) : Delta(delta), Source(source) {}
    HealthEventData(float delta, Tavrin::DamageType damageType, LivingEntity* source)
        : Delta(delta), Source(source), DamageType(damageType) {}
    HealthEventData(float delta, eng::Vector3 hitPoint, eng::Vector3 hitDirection, float hitImpulse,
                    LivingEntity* source)
        : Delta(delta),
          Source(source),
          HitPoint(hitPoint),
          HitDirection(hitDirection),
          HitImpulse(hitImpulse) {}
    HealthEventData(float delta, Tavrin::DamageType damageType, eng::Vector3 hitPoint,
                    eng::Vector3 hitDirection, float hitImpulse, LivingEntity* source)
        : Delta(delta),
          Source(source),
          DamageType(damageType),
          HitPoint(hitPoint),
          HitDirection(hitDirection),
          HitImpulse(hitImpulse) {}
    HealthEventData(float delta, eng::Vector3 hitPoint, eng::Vector3 hitDirection, float hitImpulse,
                    eng::Vector3 hitNormal, LivingEntity* source)
        : Delta(delta),
          Source(source),
          HitPoint(hitPoint),
          HitDirection(hitDirection),
          HitImpulse(hitImpulse),
          HitNormal(hitNormal) {}
    HealthEventData(float delta, Tavrin::DamageType damageType, eng::Vector3 hitPoint,
                    eng::Vector3 hitDirection, float hitImpulse, eng::Vector3 hitNormal, LivingEntity* source)
        : Delta(delta),
          Source(source),
          DamageType(damageType),
          HitPoint(hitPoint),
          HitDirection(hitDirection),
          HitImpulse(hitImpulse),
          HitNormal(hitNormal) {}
};

}  // namespace Tavrin
