/*
 * Carries out a melee blow once its delay has passed: Update waits for HitTime, disarms the blow
 * and calls Cast, which sweeps a sphere from the camera and applies the results to what it
 * strikes.
 */
#include "game/equipment/MeleeHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/core/LivingEntity.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/player/HealthEventData.h"
#include "game/player/IDamageable.h"
#include "game/world/SurfaceManager.h"

namespace Tavrin {

IDamageable* MeleeHit::Cast(EquipmentHandler* handler, LivingEntity* source) const {
    eng::Camera* camera = Camera.get();
    if (!camera) return nullptr;
    // Read at the moment of the cast, so the blow goes where the view points when it lands, not
    // where it pointed when the swing began.
    const eng::Vector3 origin = camera->transform().Position();
    const eng::Vector3 forward = camera->transform().Forward();
    eng::RayHit hit;
    if (!eng::Physics::SphereCast(origin, CastRadius, forward, &hit, CastDistance, HitMask,
                                  eng::TriggerMode::Ignore))
        return nullptr;
    SurfaceManager::SpawnEffect(hit, ImpactEffect, 1);
    // Kinematic bodies do not respond to forces, so they are left out.
    if (eng::RigidBody* body = hit.rigidbody(); body && !body->isKinematic)
        body->AddForceAtPosition(forward * ImpactForcePerHit, hit.point, eng::ForceKind::Impulse);
    IDamageable* damageable = hit.collider ? hit.collider->gameObject().GetComponent<IDamageable>() : nullptr;
    if (damageable) {
        // The blade's edge is not known, so the hit carries no normal.
        damageable->TakeDamage(HealthEventData(-DamagePerHit, DamageType, hit.point, forward,
                                               ImpactForcePerHit, eng::Vector3(0), source));
    }
    if (handler) handler->PlayCameraForce(ImpactCamForce);
    return damageable;
}

bool MeleeHit::Update(float now, EquipmentHandler* handler, LivingEntity* source, IDamageable** hit) {
    if (!Pending || now < HitTime) return false;
    // Cleared before the cast, so a call back into Update while damage is dealt cannot land the
    // same blow twice.
    Pending = false;
    IDamageable* struck = Cast(handler, source);
    if (hit) *hit = struck;
    return true;
}

}  // namespace Tavrin
