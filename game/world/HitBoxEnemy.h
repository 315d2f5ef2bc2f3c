#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/SceneEvent.h"
#include "game/core/SoundPlayer.h"
#include "game/player/HealthEventData.h"
#include "game/player/IDamageable.h"

namespace eng {
class Collider;
class RigidBody;
template <class T>
class TypeBuilder;
}  // namespace eng

class GhostController;

namespace Tavrin {

class LivingEntity;

// A body part of the ghost. Every hit, however hard, costs the ghost exactly this part's multiplier,
// so the ghost's health counts hits; a living entity above it (if any) is hurt as by a Hitbox.
class HitBoxEnemy : public eng::Component, public IDamageable {
public:
    static void Describe(eng::TypeBuilder<HitBoxEnemy>& d);

    float m_DamageMultiplier = 1;
    SoundPlayer m_GroundImpactSound;
    eng::SceneEvent<HealthEventData> m_OnDamageEvent;
    eng::SceneEvent<float> m_OnDamageEventSimple;

    eng::Collider* Collider() const { return m_Collider.get(); }

    void TakeDamage(const HealthEventData& damageData) override;
    LivingEntity* GetEntity() override { return m_ParentEntity.get(); }
    // Nothing calls it: each part plays its ground impact once.
    void Respawn() { m_HitboxImpact = false; }

    void OnCreate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    eng::Ref<eng::Collider> m_Collider;
    eng::Ref<eng::RigidBody> m_Rigidbody;
    eng::Ref<LivingEntity> m_ParentEntity;
    bool m_HitboxImpact = false;
    float health = 5;
    eng::Ref<::GhostController> ghostController;
};

}  // namespace Tavrin
