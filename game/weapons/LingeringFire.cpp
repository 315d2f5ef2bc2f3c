/*
 * Runs a patch of fire through its life: idle until StartFire, burning for a set time, fading,
 * then out. The trigger callbacks keep a list of the living entities inside, and the stay callback
 * hurts those on it while the fire burns or fades. OnUpdate moves the phases on by the clock and
 * lowers the damage multiplier that the stay callback reads, so harm dies down along with the
 * sound.
 */
#include "game/weapons/LingeringFire.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/LivingEntity.h"
#include "game/equipment/LightEffect.h"
#include "game/player/HealthEventData.h"

namespace Tavrin {

void LingeringFire::Describe(eng::TypeBuilder<LingeringFire>& d) {
    d.Field("m_LightEffect", &LingeringFire::m_LightEffect);
    d.Field("m_DamagePerSecond", &LingeringFire::m_DamagePerSecond);
    d.Field("m_LingeringTime", &LingeringFire::m_LingeringTime);
    d.Field("m_StopDuration", &LingeringFire::m_StopDuration);
    d.Field("m_LayerMask", &LingeringFire::m_LayerMask);
    d.Field("m_FireParticles", &LingeringFire::m_FireParticles);
    d.Field("m_AudioS", &LingeringFire::m_AudioS);
    d.Field("m_CanDamage", &LingeringFire::m_CanDamage);
    d.Field("m_DamageMultiplier", &LingeringFire::m_DamageMultiplier);
}

// The entity list and the phase are left out: a copy begins idle with nobody inside and needs its
// own StartFire.
LingeringFire::LingeringFire(const LingeringFire& other)
    : eng::Component(other),
      m_LightEffect(other.m_LightEffect),
      m_DamagePerSecond(other.m_DamagePerSecond),
      m_LingeringTime(other.m_LingeringTime),
      m_StopDuration(other.m_StopDuration),
      m_LayerMask(other.m_LayerMask),
      m_FireParticles(other.m_FireParticles),
      m_AudioS(other.m_AudioS),
      m_CanDamage(other.m_CanDamage),
      m_DamageMultiplier(other.m_DamageMultiplier) {}

void LingeringFire::StartFire() {
    // References set beforehand are kept; the object is searched only for those that are missing.
    if (!m_AudioS) m_AudioS = gameObject().GetComponent<eng::AudioSource>();
    if (!m_FireParticles) m_FireParticles = gameObject().GetComponentInChildren<eng::ParticleSystem>(true);
    if (eng::ParticleSystem* p = m_FireParticles.get()) {
        // The system is stopped first so that it plays from the beginning with the new duration.
        p->Stop();
        p->duration = m_LingeringTime;
        p->Play();
    }
    if (LightEffect* light = m_LightEffect.get()) light->Play(true);
    eng::RayHit ground;
    // Drops the fire onto ground at most 10 units below, and leaves it in place when there is
    // none. Triggers are ignored, so a trigger volume cannot pass for ground.
    if (eng::Physics::Raycast(transform().Position(), eng::Vector3(0, -1, 0), &ground, 10, m_LayerMask,
                              eng::TriggerMode::Ignore))
        transform().SetPosition(ground.point);
    m_Phase = Phase::Burning;
    m_PhaseEnd = eng::Time::Now() + m_LingeringTime;
}

void LingeringFire::OnTriggerEnter(eng::Collider& other) {
    // Entities are listed even while the fire is idle, so those already inside are hurt once it
    // starts.
    if (LivingEntity* entity = other.gameObject().GetComponent<LivingEntity>())
        m_AffectedEntities.emplace_back(entity);
}

void LingeringFire::OnTriggerExit(eng::Collider& other) {
    LivingEntity* entity = other.gameObject().GetComponent<LivingEntity>();
    if (!entity) return;
    auto it = std::find_if(m_AffectedEntities.begin(), m_AffectedEntities.end(),
                           [&](const eng::Ref<LivingEntity>& r) { return r.get() == entity; });
    // Removes a single entry, the counterpart of the one added on entering.
    if (it != m_AffectedEntities.end()) m_AffectedEntities.erase(it);
}

void LingeringFire::OnTriggerStay(eng::Collider&) {
    if (!m_CanDamage || m_Phase == Phase::Idle) return;
    // Entities destroyed while inside never report leaving.
    m_AffectedEntities.erase(
        std::remove_if(m_AffectedEntities.begin(), m_AffectedEntities.end(),
                       [](const eng::Ref<LivingEntity>& r) { return !r || r->IsDestroyed(); }),
        m_AffectedEntities.end());
    // The change is negative because it takes health away, and the clamp keeps a negative
    // multiplier from healing. At 20 damage per second, a multiplier of 1 and a fixed step of 0.02
    // s, one call changes health by -0.4.
    const float delta = -m_DamagePerSecond * std::max(0.0f, m_DamageMultiplier) * eng::Time::FixedDelta();
    for (auto& entity : m_AffectedEntities) entity->ChangeHealth.Try(HealthEventData(delta, nullptr));
}

void LingeringFire::OnUpdate() {
    const float now = eng::Time::Now();
    if (m_Phase == Phase::Burning && now >= m_PhaseEnd) {
        if (eng::ParticleSystem* p = m_FireParticles.get()) p->Stop();
        if (LightEffect* light = m_LightEffect.get()) light->Stop(true);
        m_Phase = Phase::Fading;
        m_PhaseEnd = now + std::max(0.0f, m_StopDuration);
        // The fade starts with the next update; until then damage and volume keep their full
        // values.
        return;
    }
    if (m_Phase != Phase::Fading) return;
    // A fade of no length ends at once.
    const float step = m_StopDuration > 0 ? eng::Time::Delta() / m_StopDuration : 1.0f;
    m_DamageMultiplier = std::max(0.0f, m_DamageMultiplier - step);
    // The volume drops by the same amount as the multiplier, not in proportion: with a fade of 1
    // s, a source at 0.5 is silent after about half a second.
    if (eng::AudioSource* audio = m_AudioS.get()) audio->volume = std::max(0.0f, audio->volume - step);
    if (now >= m_PhaseEnd) {
        // This is what ends the damage, as OnTriggerStay lets every phase but Idle through.
        m_CanDamage = false;
        m_Phase = Phase::Out;
    }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::LingeringFire, "Tavrin::LingeringFire");
