/*
 * Turns a hit on one body part into a health change of the LivingEntity above it, and plays one
 * sound when the loose part strikes something. OnCreate must run first, since it finds the
 * collider, body and entity the other methods use. It also subscribes to the entity's respawn,
 * which clears the flag that keeps the impact sound from repeating.
 */
#include "game/world/Hitbox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LivingEntity.h"

namespace Tavrin {

// m_Listening is left out on purpose: a copied true would make the copy's OnCreate skip its own
// subscription.
Hitbox::Hitbox(const Hitbox& o)
    : eng::Component(o),
      IDamageable(o),
      m_DamageMultiplier(o.m_DamageMultiplier),
      m_GroundImpactSound(o.m_GroundImpactSound),
      m_OnDamageEvent(o.m_OnDamageEvent),
      m_OnDamageEventSimple(o.m_OnDamageEventSimple),
      m_Collider(o.m_Collider),
      m_Rigidbody(o.m_Rigidbody),
      m_ParentEntity(o.m_ParentEntity),
      m_HitboxImpact(o.m_HitboxImpact) {}

void Hitbox::Describe(eng::TypeBuilder<Hitbox>& d) {
    d.Field("m_DamageMultiplier", &Hitbox::m_DamageMultiplier);
    d.Field("m_GroundImpactSound", &Hitbox::m_GroundImpactSound);
    d.Field("m_OnDamageEvent", &Hitbox::m_OnDamageEvent);
    d.Field("m_OnDamageEventSimple", &Hitbox::m_OnDamageEventSimple);
    d.Field("m_HitboxImpact", &Hitbox::m_HitboxImpact);
    d.Method("Respawn", &Hitbox::Respawn);
}

void Hitbox::OnCreate() {
    FindParts(gameObject(), m_Collider, m_Rigidbody);
    m_ParentEntity = gameObject().GetComponentInParent<LivingEntity>(true);
    // The flag keeps a repeated call from subscribing twice, and tells OnDestroy whether there is
    // a listener to remove.
    if (LivingEntity* entity = m_ParentEntity.get(); entity && !m_Listening) {
        entity->Respawn.AddListener(Message<>::Callback(this, &Hitbox::Respawn));
        m_Listening = true;
    }
}

void Hitbox::OnDestroy() {
    if (!m_Listening) return;
    m_Listening = false;
    // The entity may be gone before its part, so the reference is checked again.
    if (LivingEntity* entity = m_ParentEntity.get())
        entity->Respawn.RemoveListener(Message<>::Callback(this, &Hitbox::Respawn));
}

void Hitbox::TakeDamage(const HealthEventData& damageData) {
    eng::Log::Info("hit");
    if (!Enabled()) return;
    // The events fire for each hit on an enabled part, even with no entity or a dead one, and
    // carry the unscaled Delta.
    m_OnDamageEvent.Invoke(damageData);
    m_OnDamageEventSimple.Invoke(damageData.Delta);
    LivingEntity* entity = m_ParentEntity.get();
    if (!entity || entity->Health.Get() <= 0) return;
    // The hit data is const, so a copy is scaled: a Delta of 20 with a multiplier of 2 reaches the
    // entity as 40.
    HealthEventData scaled = damageData;
    scaled.Delta *= m_DamageMultiplier;
    entity->ChangeHealth.Try(scaled);
    if (entity->Health.Get() == 0) PushBody(m_Rigidbody.get(), damageData);
}

void Hitbox::FindParts(eng::GameObject& object, eng::Ref<eng::Collider>& collider,
                       eng::Ref<eng::RigidBody>& body) {
    collider = object.GetComponent<eng::Collider>();
    body = object.GetComponent<eng::RigidBody>();
}

void Hitbox::PushBody(eng::RigidBody* body, const HealthEventData& data) {
    if (!body || body->isKinematic) return;
    body->AddForceAtPosition(data.HitDirection * data.HitImpulse, data.HitPoint, eng::ForceKind::Impulse);
}

void Hitbox::GroundImpact(const eng::Collision& collision, const eng::RigidBody* body, bool& played,
                          SoundPlayer& sound, eng::Vector3 position) {
    const eng::Vector3 v = collision.relativeVelocity;
    // Compares the squared speed, which saves a root: speed 2 gives 4 and stays silent, speed 3
    // gives 9 and sounds.
    if (glm::dot(v, v) <= 5 || !body || body->isKinematic || played) return;
    sound.PlayAtPosition(ItemSelection::Method::RandomExcludeLast, position, 1);
    played = true;
}

void Hitbox::OnCollisionEnter(const eng::Collision& collision) {
    GroundImpact(collision, m_Rigidbody.get(), m_HitboxImpact, m_GroundImpactSound, transform().Position());
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::Hitbox, "Tavrin::Hitbox");
