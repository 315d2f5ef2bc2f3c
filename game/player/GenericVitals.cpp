/*
 * Answers requests to change a living entity's health and feeds it regeneration. On start it
 * installs Try_ChangeHealth as the tryer of the entity's ChangeHealth and then fills health. Each
 * update may send a regeneration heal through that same attempt, so heals and blows pass the same
 * checks. The health value itself lives on the entity, not here.
 */
#include "game/player/GenericVitals.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/LivingEntity.h"
#include "game/player/HealthEventData.h"

namespace Tavrin {

namespace {
constexpr float kMinHealth = 0;
constexpr float kFullHealth = 100;
}  // namespace

void GenericVitals::Describe(eng::TypeBuilder<GenericVitals>& d) {
    d.Field("m_DamageResistance", &GenericVitals::m_DamageResistance);
    d.Field("m_MaxHealth", &GenericVitals::m_MaxHealth);
    d.Field("m_HealthRegeneration", &GenericVitals::m_HealthRegeneration);
    d.Field("m_AudioSource", &GenericVitals::m_AudioSource);
    d.Field("m_HealthDelta", &GenericVitals::m_HealthDelta);
    d.Method("SetOriginalMaxHealth", &GenericVitals::SetOriginalMaxHealth);
}

void GenericVitals::RegisterHealthAnswerer() {
    if (LivingEntity* entity = Entity())
        entity->ChangeHealth.SetTryer(
            Attempt<HealthEventData>::GenericTryerDelegate(this, &GenericVitals::Try_ChangeHealth));
}

void GenericVitals::OnStart() {
    RegisterHealthAnswerer();
    SetOriginalMaxHealth();
}

void GenericVitals::OnDestroy() {
    // The answerer points at this component; it must not outlive it.
    LivingEntity* entity = Entity();
    if (entity && !entity->IsDestroyed()) entity->ChangeHealth.SetTryer(nullptr);
}

void GenericVitals::SetOriginalMaxHealth() {
    if (LivingEntity* entity = Entity()) entity->Health.Set(m_MaxHealth);
}

bool GenericVitals::Try_ChangeHealth(const HealthEventData& healthEventData) {
    LivingEntity* entity = Entity();
    if (!entity) return false;
    float delta = healthEventData.Delta;
    if (std::isnan(delta)) {
        // A broken record must not turn health into a non-number for good.
        eng::Log::Warning("{}: a health change that is not a number was refused", gameObject().Path());
        return false;
    }
    const float health = entity->Health.Get();
    // Exact comparison is enough because the clamp below yields these very bounds. Health 0
    // refuses healing too, so coming back to life takes a direct Health.Set, which does not pass
    // through here.
    if (health == kMinHealth) return false;
    if (delta > 0 && health == kFullHealth) return false;
    if (delta < 0) {
        // Absorbing more than all of it would turn damage into healing.
        const float resistance = m_DamageResistance.GetDamageResistance(healthEventData);
        // With a resistance of 0.25 a delta of -40 becomes -30, and health 20 then ends at 0, not
        // -10. Full resistance leaves a delta of 0, which is still accepted but does not pause
        // regeneration.
        delta = resistance >= 1 ? 0.0f : delta * (1 - resistance);
    }
    entity->Health.Set(eng::Mathf::Clamp(health + delta, kMinHealth, kFullHealth));
    if (delta < 0) m_HealthRegeneration.Pause();
    return true;
}

void GenericVitals::UpdateHealthRegeneration() {
    LivingEntity* entity = Entity();
    if (!entity || !m_HealthRegeneration.CanRegenerate()) return;
    const float health = entity->Health.Get();
    // Both ends are left out: at 0 the entity must not creep back to life, and at 100 there is
    // nothing to fill.
    if (health > kMinHealth && health < kFullHealth)
        entity->ChangeHealth.Try(HealthEventData(m_HealthRegeneration.RegenDelta(), nullptr));
}

void GenericVitals::OnUpdate() {
    UpdateHealthRegeneration();
}

eng::AudioSource* GenericVitals::SoundSource() {
    if (eng::AudioSource* own = m_AudioSource.get()) return own;
    LivingEntity* entity = Entity();
    return entity ? entity->AudioSource() : nullptr;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::GenericVitals, "Tavrin::GenericVitals");
