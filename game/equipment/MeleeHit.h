#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/player/DamageType.h"
#include "game/player/DelayedCameraForce.h"
#include "game/world/SurfaceEffects.h"

namespace eng {
class Camera;
}  // namespace eng

namespace Tavrin {

class EquipmentHandler;
class IDamageable;
class LivingEntity;

// A close-combat blow waiting for its cast delay: a sphere swept along the view that hits one
// object. Kept by value, so a swing queues no allocation.
struct MeleeHit {
    bool Pending = false;
    float HitTime = 0;
    eng::Ref<eng::Camera> Camera;
    eng::LayerMask HitMask = eng::kAllLayers;
    float CastDistance = 1.5f;
    float CastRadius = 0.2f;
    float DamagePerHit = 0;
    float ImpactForcePerHit = 0;
    SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
    Tavrin::DamageType DamageType = Tavrin::DamageType::Hit;
    DelayedCameraForce ImpactCamForce;

    // Sweeps now: the impact effect, a push on a body, the damage, then the impact camera force
    // (queued on `handler` even when nothing damageable was struck). The damaged object, or null.
    IDamageable* Cast(EquipmentHandler* handler, LivingEntity* source) const;
    // Casts once the delay is over; true when it did.
    bool Update(float now, EquipmentHandler* handler, LivingEntity* source, IDamageable** hit = nullptr);
};

}  // namespace Tavrin
