#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/IDamageable.h"

namespace eng {
class AudioSource;
class ParticleSystem;
class RigidBody;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// A barrel of water: every shot makes a leak where it hit, the water runs out faster the more leaks
// there are, and the barrel gets lighter as it empties.
class WaterBarrel : public eng::Component, public IDamageable {
public:
    static void Describe(eng::TypeBuilder<WaterBarrel>& d);

    eng::Ref<eng::AudioSource> m_AudioSource;
    eng::Ref<eng::RigidBody> m_Rigidbody;
    float m_MassWithoutWater = 15;
    // One leak's particles, copied for each hole.
    eng::Ref<eng::ParticleSystem> m_WaterFX;
    float m_WaterQuantity = 10;
    float m_DefaultStartSpeed = 2;
    std::vector<eng::Ref<eng::ParticleSystem>> m_WaterLeaks;
    float m_CurrentWaterQuantity = 0;
    float m_InitialMass = 0;

    WaterBarrel() = default;
    // A copy starts full and without leaks.
    WaterBarrel(const WaterBarrel& other);

    void OnStart() override;
    void OnUpdate() override;

    void TakeDamage(const HealthEventData& damage) override;
    LivingEntity* GetEntity() override { return nullptr; }
};

}  // namespace Tavrin
