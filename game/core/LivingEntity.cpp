#include "game/core/LivingEntity.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/LivingEntityComponent.h"
#include "game/core/PrimitiveFields.h"

// Parts of the game that come later join in as soon as their headers exist.
#if __has_include("engine/anim/Animator.h")
#include "engine/anim/Animator.h"
#define TAVRIN_HAS_ANIMATOR 1
#endif
#if __has_include("game/world/Hitbox.h")
#include "game/world/Hitbox.h"
#define TAVRIN_HAS_HITBOX 1
#endif
#if __has_include("game/items/Inventory.h")
#include "game/items/Inventory.h"
#define TAVRIN_HAS_INVENTORY 1
#endif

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
      m_AudioSource(o.m_AudioSource)
#ifdef TAVRIN_HAS_ANIMATOR
      ,
      m_Animator(o.m_Animator)
#endif
#ifdef TAVRIN_HAS_INVENTORY
      ,
      m_Inventory(o.m_Inventory)
#endif
{
}

void LivingEntity::Describe(eng::TypeBuilder<LivingEntity>& d) {
    d.Field("m_AudioSource", &LivingEntity::m_AudioSource);
#ifdef TAVRIN_HAS_ANIMATOR
    d.Field("m_Animator", &LivingEntity::m_Animator);
#endif
#ifdef TAVRIN_HAS_INVENTORY
    d.Field("m_Inventory", &LivingEntity::m_Inventory);
#endif
    // The state values can be authored and read or set from the console.
    DescribeValue(d, "Health", &LivingEntity::Health);
    DescribeValue(d, "IsGrounded", &LivingEntity::IsGrounded);
    DescribeValue(d, "Velocity", &LivingEntity::Velocity);
    DescribeValue(d, "LookDirection", &LivingEntity::LookDirection);
}

void LivingEntity::OnStart() {
    Hitboxes.clear();
#ifdef TAVRIN_HAS_HITBOX
    for (Hitbox* h : gameObject().GetComponentsInChildren<Hitbox>(false)) Hitboxes.emplace_back(h);
#endif
    for (LivingEntityComponent* c : gameObject().GetComponentsInChildren<LivingEntityComponent>(true))
        c->OnEntityStart();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::LivingEntity, "Tavrin::LivingEntity");
