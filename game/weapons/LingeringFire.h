#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace eng {
template <class T>
class TypeBuilder;
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace eng

namespace Tavrin {

class LightEffect;
class LivingEntity;

// A burning patch left by a blast: hurts the living things inside its trigger volume for a while,
// then dies down and stops hurting.
class LingeringFire : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<LingeringFire>& d);

    LingeringFire() = default;
    LingeringFire(const LingeringFire& other);

    void StartFire();
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnUpdate() override;

    eng::Ref<LightEffect> m_LightEffect;
    float m_DamagePerSecond = 20;
    float m_LingeringTime = 5;
    float m_StopDuration = 1;
    eng::LayerMask m_LayerMask = eng::kAllLayers;
    eng::Ref<eng::ParticleSystem> m_FireParticles;
    eng::Ref<eng::AudioSource> m_AudioS;
    bool m_CanDamage = true;
    std::vector<eng::Ref<LivingEntity>> m_AffectedEntities;
    float m_DamageMultiplier = 1;

private:
    enum class Phase { Idle, Burning, Fading, Out };
    Phase m_Phase = Phase::Idle;
    float m_PhaseEnd = 0;
};

}  // namespace Tavrin
