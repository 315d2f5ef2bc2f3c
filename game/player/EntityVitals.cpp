/*
 * Adds two reactions to the generic vitals. A hard landing is turned into a health change request
 * and a sound, and a loss of health from whatever source plays the hit animation and, at limited
 * intervals, a cry. Both arrive through listeners set in OnCreate and removed in OnDestroy, so a
 * landing that costs health can also set off the hurt reaction.
 */
#include "game/player/EntityVitals.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/LivingEntity.h"
#include "game/player/HealthEventData.h"

namespace Tavrin {

void EntityVitals::Describe(eng::TypeBuilder<EntityVitals>& d) {
    d.Inherit<GenericVitals>();
    d.Field("m_MinFallSpeed", &EntityVitals::m_MinFallSpeed);
    d.Field("m_MaxFallSpeed", &EntityVitals::m_MaxFallSpeed);
    d.Field("m_HurtAudio", &EntityVitals::m_HurtAudio);
    d.Field("m_TimeBetweenScreams", &EntityVitals::m_TimeBetweenScreams);
    d.Field("m_FallDamageAudio", &EntityVitals::m_FallDamageAudio);
    d.Field("m_Animator", &EntityVitals::m_Animator);
    d.Field("m_GetHitMax", &EntityVitals::m_GetHitMax);
    d.Field("m_NextTimeCanScream", &EntityVitals::m_NextTimeCanScream);
}

void EntityVitals::OnCreate() {
    LivingEntity* entity = Entity();
    if (!entity) return;
    RegisterHealthAnswerer();
    entity->FallImpact.AddListener(Message<float>::Callback(this, &EntityVitals::OnFallImpact));
    entity->Health.AddChangeListener(Value<float>::Listener(this, &EntityVitals::OnHealthChanged));
    m_Listening = true;
}

void EntityVitals::OnDestroy() {
    GenericVitals::OnDestroy();
    // Without a finished OnCreate nothing was subscribed, so there is nothing to take back from
    // the entity.
    LivingEntity* entity = m_Listening ? Entity() : nullptr;
    if (!entity) return;
    entity->FallImpact.RemoveListener(Message<float>::Callback(this, &EntityVitals::OnFallImpact));
    entity->Health.RemoveChangeListener(Value<float>::Listener(this, &EntityVitals::OnHealthChanged));
    m_Listening = false;
}

// The animator set on this component comes first, the entity's is the fallback; the result can be
// null.
eng::Animator* EntityVitals::BodyAnimator() {
    if (eng::Animator* own = m_Animator.get()) return own;
    LivingEntity* entity = Entity();
    return entity ? entity->Animator() : nullptr;
}

void EntityVitals::OnHealthChanged(float health) {
    LivingEntity* entity = Entity();
    if (!entity) return;
    const float change = health - entity->Health.GetPreviousValue();
    // Healing and unchanged health end here. A drop from 80 to 65 goes on with a change of -15,
    // which is a hit amount of 0.5 at the default m_GetHitMax of 30.
    if (!(change < 0)) return;
    if (eng::Animator* animator = BodyAnimator()) {
        // A zero m_GetHitMax would give a non-number; any hit is then a full one.
        const float amount = m_GetHitMax != 0 ? std::fabs(change / m_GetHitMax) : 1.0f;
        animator->SetFloat("Get Hit Amount", amount);
        animator->SetTrigger("Get Hit");
    }
    const float now = eng::Time::Now();
    // Only the voice is rate-limited; the animation above is triggered for hits in between as
    // well.
    if (now > m_NextTimeCanScream) {
        m_HurtAudio.Play(ItemSelection::Method::RandomExcludeLast, SoundSource(), 1);
        m_NextTimeCanScream = now + m_TimeBetweenScreams;
    }
}

void EntityVitals::OnFallImpact(float landingSpeed) {
    LivingEntity* entity = Entity();
    if (!entity || landingSpeed < m_MinFallSpeed) return;
    // At m_MaxFallSpeed a landing costs 100 health; a maximum of 0 makes every harmful landing cost
    // that much instead of dividing by zero.
    const float share = m_MaxFallSpeed > 0 ? landingSpeed / m_MaxFallSpeed : 1.0f;
    // With the default maximum of 15, a landing at 7.5 asks for -50. The share has no upper limit,
    // so 18 asks for -120. The sound below plays whatever Try answers.
    entity->ChangeHealth.Try(HealthEventData(-100 * share, nullptr));
    m_FallDamageAudio.Play(ItemSelection::Method::Random, SoundSource(), 1);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EntityVitals, "Tavrin::EntityVitals");
