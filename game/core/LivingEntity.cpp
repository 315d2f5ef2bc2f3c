#include "game/core/LivingEntity.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/LivingEntityComponent.h"
#include "game/core/PrimitiveFields.h"

#include "engine/anim/Animator.h"
#include "game/items/Inventory.h"
#include "game/world/Hitbox.h"

namespace Tavrin {

// Written out so that copies compile before every referenced type exists; a reference to a type that
// does not exist yet cannot point anywhere, so leaving it empty loses nothing.
LivingEntity::LivingEntity(const LivingEntity& o)
    : eng::Component(o),
      Health(o.Health),
      ChangeHealth(o.ChangeHealth),
      IsGrounded(o.IsGrounded),
      Velocity(o.Velocity),
      LookDirection(o.LookDirection),
      FallImpact(o.FallImpact),
      Death(o.Death),
      Respawn(o.Respawn),
      m_AudioSource(o.m_AudioSource),
      m_Animator(o.m_Animator),
      m_Inventory(o.m_Inventory) {}

void LivingEntity::Describe(eng::TypeBuilder<LivingEntity>& d) {
    d.Field("m_AudioSource", &LivingEntity::m_AudioSource);
    d.Field("m_Animator", &LivingEntity::m_Animator);
    d.Field("m_Inventory", &LivingEntity::m_Inventory);
    // The state values can be authored and read or set from the console.
    DescribeValue(d, "Health", &LivingEntity::Health);
    DescribeValue(d, "IsGrounded", &LivingEntity::IsGrounded);
    DescribeValue(d, "Velocity", &LivingEntity::Velocity);
    DescribeValue(d, "LookDirection", &LivingEntity::LookDirection);
}

void LivingEntity::OnStart() {
    Hitboxes.clear();
    for (Hitbox* h : gameObject().GetComponentsInChildren<Hitbox>(false)) Hitboxes.emplace_back(h);
    for (LivingEntityComponent* c : gameObject().GetComponentsInChildren<LivingEntityComponent>(true))
        c->OnEntityStart();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::LivingEntity, "Tavrin::LivingEntity");
