/*
 * Takes hits for one part of the ghost and passes them to two possible owners found at creation:
 * the GhostController, which loses a fixed amount, and a LivingEntity, which loses the scaled
 * damage. Either may be missing. Finding the parts, the death push and the ground impact are
 * borrowed from Hitbox.
 */
#include "game/world/HitBoxEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LivingEntity.h"
#include "game/world/GhostController.h"
#include "game/world/Hitbox.h"

namespace Tavrin {

void HitBoxEnemy::Describe(eng::TypeBuilder<HitBoxEnemy>& d) {
    d.Field("m_DamageMultiplier", &HitBoxEnemy::m_DamageMultiplier);
    d.Field("m_GroundImpactSound", &HitBoxEnemy::m_GroundImpactSound);
    d.Field("m_OnDamageEvent", &HitBoxEnemy::m_OnDamageEvent);
    d.Field("m_OnDamageEventSimple", &HitBoxEnemy::m_OnDamageEventSimple);
    d.Field("m_HitboxImpact", &HitBoxEnemy::m_HitboxImpact);
    d.Field("health", &HitBoxEnemy::health);
    d.Method("Respawn", &HitBoxEnemy::Respawn);
}

void HitBoxEnemy::OnCreate() {
    Hitbox::FindParts(gameObject(), m_Collider, m_Rigidbody);
    m_ParentEntity = gameObject().GetComponentInParent<LivingEntity>(true);
    ghostController = gameObject().GetComponentInParent<::GhostController>(true);
    if (!ghostController)
        eng::Log::Warning("{}: HitBoxEnemy: no GhostController above it; hits cost no ghost health",
                          gameObject().Path());
}

void HitBoxEnemy::TakeDamage(const HealthEventData& damageData) {
    if (!Enabled()) return;
    ::GhostController* ghost = ghostController.get();
    if (ghost) {
        // The hit's own Delta plays no part here: at 100 health and a multiplier of 25, the fourth
        // hit brings the ghost to zero.
        ghost->health -= m_DamageMultiplier;
        eng::Log::Info("hit in {}", ghost->health);
    }
    // Listeners get the unscaled damage, after the ghost's health has dropped but before Death is
    // called.
    m_OnDamageEvent.Invoke(damageData);
    m_OnDamageEventSimple.Invoke(damageData.Delta);
    if (ghost && ghost->health <= 0) {
        ghost->Death();
        Hitbox::PushBody(m_Rigidbody.get(), damageData);
    }
    LivingEntity* entity = m_ParentEntity.get();
    if (!entity) return;
    eng::Log::Info("hit in 2 {}", health);
    // An entity already at zero is left alone, so the push further down comes only with the hit
    // that takes its last health.
    if (entity->Health.Get() <= 0) return;
    HealthEventData scaled = damageData;
    scaled.Delta *= m_DamageMultiplier;
    entity->ChangeHealth.Try(scaled);
    if (entity->Health.Get() == 0) Hitbox::PushBody(m_Rigidbody.get(), damageData);
}

void HitBoxEnemy::OnCollisionEnter(const eng::Collision& collision) {
    Hitbox::GroundImpact(collision, m_Rigidbody.get(), m_HitboxImpact, m_GroundImpactSound,
                         transform().Position());
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::HitBoxEnemy, "Tavrin::HitBoxEnemy");
