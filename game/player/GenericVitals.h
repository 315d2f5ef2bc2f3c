#pragma once
#include "engine/core/Ref.h"
#include "game/core/LivingEntityComponent.h"
#include "game/player/DamageResistance.h"
#include "game/player/StatRegenData.h"

namespace eng {
class AudioSource;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

struct HealthEventData;

// Health of a living entity: the one answerer of its health changes, with resistance, fixed limits
// and regeneration after a pause.
class GenericVitals : public LivingEntityComponent {
public:
    static void Describe(eng::TypeBuilder<GenericVitals>& d);

    DamageResistance m_DamageResistance;
    float m_MaxHealth = 100;
    StatRegenData m_HealthRegeneration;
    eng::Ref<eng::AudioSource> m_AudioSource;
    float m_HealthDelta = 0;

    // The answer to a health change: refuses at 0 health and healing at full health, absorbs the
    // resisted share of damage, keeps health within 0..100 and pauses regeneration after damage.
    virtual bool Try_ChangeHealth(const HealthEventData& healthEventData);
    void SetOriginalMaxHealth();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

protected:
    // Makes the most derived Try_ChangeHealth the answerer of the entity's ChangeHealth.
    void RegisterHealthAnswerer();
    void UpdateHealthRegeneration();
    // Where the entity's sounds play: this component's source, else the entity's own.
    eng::AudioSource* SoundSource();
};

}  // namespace Tavrin
