#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/SceneEvent.h"
#include "game/core/SoundPlayer.h"
#include "game/player/HealthEventData.h"
#include "game/player/IDamageable.h"

namespace eng {
class Collider;
class GameObject;
struct Collision;
class RigidBody;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

class LivingEntity;

// A body part of a living entity that takes hits (the player's head, a creature's limbs). The entity
// gathers the ones active under it when it starts (LivingEntity::Hitboxes); a hit is passed on to the
// entity's health, scaled by this part's multiplier.
class Hitbox : public eng::Component, public IDamageable {
public:
    static void Describe(eng::TypeBuilder<Hitbox>& d);

    Hitbox() = default;
    // The copy subscribes to its own entity's respawn when it is created.
    Hitbox(const Hitbox& other);

    float m_DamageMultiplier = 1;
    SoundPlayer m_GroundImpactSound;
    eng::SceneEvent<HealthEventData> m_OnDamageEvent;
    eng::SceneEvent<float> m_OnDamageEventSimple;

    eng::Collider* Collider() const { return m_Collider.get(); }

    void TakeDamage(const HealthEventData& damageData) override;
    LivingEntity* GetEntity() override { return m_ParentEntity.get(); }
    // Lets the part play its ground impact again.
    void Respawn() { m_HitboxImpact = false; }

    // Shared with the ghost's hit boxes: the part's collider and body on its own object; the death
    // push (dir x impulse at the point, nothing for a missing or kinematic body); the ground impact,
    // played once until `played` is cleared, only for a falling (non-kinematic) part.
    static void FindParts(eng::GameObject& object, eng::Ref<eng::Collider>& collider,
                          eng::Ref<eng::RigidBody>& body);
    static void PushBody(eng::RigidBody* body, const HealthEventData& data);
    static void GroundImpact(const eng::Collision& collision, const eng::RigidBody* body, bool& played,
                             SoundPlayer& sound, eng::Vector3 position);

    void OnCreate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    eng::Ref<eng::Collider> m_Collider;
    eng::Ref<eng::RigidBody> m_Rigidbody;
    eng::Ref<LivingEntity> m_ParentEntity;
    bool m_HitboxImpact = false;

private:
    bool m_Listening = false;
};

}  // namespace Tavrin
