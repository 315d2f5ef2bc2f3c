/*
 * Plays out an entity's death when its health becomes 0. The handler listens to the entity's
 * Health from OnCreate to OnDestroy; the change to 0 starts the sound and the optional animation,
 * switches off the listed objects, behaviours and colliders, schedules the removal of the game
 * object and finally sends Death.
 */
#include "game/player/EntityDeathHandler.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/core/LivingEntity.h"

namespace Tavrin {

void EntityDeathHandler::Describe(eng::TypeBuilder<EntityDeathHandler>& d) {
    d.Field("m_AudioSource", &EntityDeathHandler::m_AudioSource);
    d.Field("m_DeathAudio", &EntityDeathHandler::m_DeathAudio);
    d.Field("m_ObjectsToDisable", &EntityDeathHandler::m_ObjectsToDisable);
    d.Field("m_BehavioursToDisable", &EntityDeathHandler::m_BehavioursToDisable);
    d.Field("m_CollidersToDisable", &EntityDeathHandler::m_CollidersToDisable);
    d.Field("m_EnableDeathAnim", &EntityDeathHandler::m_EnableDeathAnim);
    d.Field("m_Animator", &EntityDeathHandler::m_Animator);
    d.Field("m_DestroyTimer", &EntityDeathHandler::m_DestroyTimer);
}

void EntityDeathHandler::OnCreate() {
    LivingEntity* entity = Entity();
    // m_Listening keeps a second OnCreate from adding the listener twice, which would play the
    // death twice.
    if (!entity || m_Listening) return;
    entity->Health.AddChangeListener(Value<float>::Listener(this, &EntityDeathHandler::OnHealthChanged));
    m_Listening = true;
}

void EntityDeathHandler::OnDestroy() {
    if (!m_Listening) return;
    m_Listening = false;
    // The entity can already be gone at teardown; then there is no Health left to detach from.
    if (LivingEntity* entity = Entity())
        entity->Health.RemoveChangeListener(
            Value<float>::Listener(this, &EntityDeathHandler::OnHealthChanged));
}

void EntityDeathHandler::OnHealthChanged(float health) {
    LivingEntity* entity = Entity();
    // Other health changes also arrive here; just the value 0 counts as death.
    if (health != 0 || !entity) return;
    // A source set on the handler wins over the entity's own one.
    eng::AudioSource* source = m_AudioSource ? m_AudioSource.get() : entity->AudioSource();
    m_DeathAudio.Play(ItemSelection::Method::Random, source, 1);
    if (m_EnableDeathAnim)
        if (eng::Animator* animator = m_Animator.get()) animator->SetTrigger("Die");

    for (const auto& ref : m_ObjectsToDisable)
        if (eng::GameObject* object = ref.get()) object->SetActive(false);
    for (const auto& ref : m_BehavioursToDisable) {
        eng::Component* behaviour = ref.get();
        if (!behaviour) continue;
        // A body animation left running would pull the corpse back into its poses.
        if (dynamic_cast<eng::Animator*>(behaviour))
            eng::Destroy(behaviour);
        else
            behaviour->SetEnabled(false);
    }
    for (const auto& ref : m_CollidersToDisable)
        if (eng::Collider* collider = ref.get()) collider->SetEnabled(false);

    // The entity is used once more below, so this call must only schedule the removal; Death
    // listeners still get a live entity whose listed parts are already off.
    eng::Destroy(&entity->gameObject(), m_DestroyTimer);
    entity->Death.Send();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EntityDeathHandler, "Tavrin::EntityDeathHandler");
