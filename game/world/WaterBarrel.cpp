/*
 * Turns hits into particle leaks and drains the barrel through them. OnStart sets the water level
 * and records the full mass, TakeDamage adds a leak at the hit point, and OnUpdate lowers the
 * level, then derives jet speed and body mass from the share of water left. Until OnStart has run
 * the level is 0, so hits are ignored.
 */
#include "game/world/WaterBarrel.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "game/player/HealthEventData.h"

namespace Tavrin {

void WaterBarrel::Describe(eng::TypeBuilder<WaterBarrel>& d) {
    d.Field("m_AudioSource", &WaterBarrel::m_AudioSource);
    d.Field("m_Rigidbody", &WaterBarrel::m_Rigidbody);
    d.Field("m_MassWithoutWater", &WaterBarrel::m_MassWithoutWater);
    d.Field("m_WaterFX", &WaterBarrel::m_WaterFX);
    d.Field("m_WaterQuantity", &WaterBarrel::m_WaterQuantity);
    d.Field("m_DefaultStartSpeed", &WaterBarrel::m_DefaultStartSpeed);
    // The level and leak count can be read through the type's description, but their setters
    // discard what is written.
    d.Property<float>(
        "m_CurrentWaterQuantity", [](const WaterBarrel& b) { return b.m_CurrentWaterQuantity; },
        [](WaterBarrel&, float) {});
    d.Property<int>(
        "Leaks", [](const WaterBarrel& b) { return static_cast<int>(b.m_WaterLeaks.size()); },
        [](WaterBarrel&, int) {});
}

// Leaks, level and recorded mass are left at their defaults; sharing the leaks would let the copy
// steer the original's particles.
WaterBarrel::WaterBarrel(const WaterBarrel& other)
    : eng::Component(other),
      IDamageable(other),
      m_AudioSource(other.m_AudioSource),
      m_Rigidbody(other.m_Rigidbody),
      m_MassWithoutWater(other.m_MassWithoutWater),
      m_WaterFX(other.m_WaterFX),
      m_WaterQuantity(other.m_WaterQuantity),
      m_DefaultStartSpeed(other.m_DefaultStartSpeed) {}

void WaterBarrel::OnStart() {
    // A barrel authored without water behaves as an empty one.
    m_CurrentWaterQuantity = std::max(m_WaterQuantity, 0.0f);
    if (eng::RigidBody* body = m_Rigidbody.get()) {
        // The body's mass at start counts as the mass of a full barrel.
        m_InitialMass = body->mass;
    } else {
        m_InitialMass = m_MassWithoutWater;
        eng::Log::Warning("WaterBarrel on {}: no m_Rigidbody, the barrel's weight stays as it is",
                          gameObject().Path());
    }
}

void WaterBarrel::TakeDamage(const HealthEventData& damage) {
    if (m_CurrentWaterQuantity <= 0 || m_WaterQuantity <= 0) return;
    // A zero vector counts as not given: without a point or direction the leak can't be placed.
    if (damage.HitPoint == eng::Vector3(0) || damage.HitDirection == eng::Vector3(0)) return;
    const eng::ParticleSystem* fx = m_WaterFX.get();
    if (!fx) {
        eng::Log::Warning("WaterBarrel on {}: no m_WaterFX, the shot makes no leak", gameObject().Path());
        return;
    }
    // Without a normal the jet faces back along the shot: a hit travelling +Z gives a leak facing
    // -Z.
    const eng::Vector3 facing = damage.HitNormal != eng::Vector3(0) ? damage.HitNormal : -damage.HitDirection;
    eng::GameObject* copy =
        eng::Instantiate(fx->gameObject(), damage.HitPoint, eng::Quat::LookRotation(facing), &gameObject());
    eng::ParticleSystem* leak = copy ? copy->GetComponent<eng::ParticleSystem>() : nullptr;
    if (!leak) return;
    copy->SetActive(true);
    leak->Play();
    m_WaterLeaks.emplace_back(leak);
    // The sound starts with the first leak; later ones join it without restarting it.
    if (m_WaterLeaks.size() == 1)
        if (eng::AudioSource* source = m_AudioSource.get()) source->Play();
}

void WaterBarrel::OnUpdate() {
    if (m_CurrentWaterQuantity <= 0 || m_WaterLeaks.empty() || m_WaterQuantity <= 0) return;
    // One unit per second per leak: from 10, two leaks leave 8 after a second. That is a ratio of
    // 0.8, so a start speed of 2 becomes 1.6, and a barrel of 35 full and 15 empty weighs 31.
    m_CurrentWaterQuantity =
        std::max(0.0f, m_CurrentWaterQuantity - eng::Time::Delta() * static_cast<float>(m_WaterLeaks.size()));
    const float ratio = m_CurrentWaterQuantity / m_WaterQuantity;
    const float top = std::max(m_DefaultStartSpeed, 0.0f);
    const float speed = std::clamp(ratio * top, 0.0f, top);
    for (const auto& ref : m_WaterLeaks) {
        eng::ParticleSystem* leak = ref.get();
        if (!leak) continue;
        leak->startSpeedMultiplier = speed;
        if (speed <= 0) {
            leak->Stop();
            if (eng::AudioSource* source = m_AudioSource.get()) source->Stop();
        }
    }
    if (eng::RigidBody* body = m_Rigidbody.get())
        body->mass = m_MassWithoutWater + ratio * (m_InitialMass - m_MassWithoutWater);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::WaterBarrel, "Tavrin::WaterBarrel");
