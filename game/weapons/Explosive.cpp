/*
 * Gives a projectile a fuse. Launch arms it once; then either the fuse starts at once or the first
 * collision after launch starts it, and OnUpdate calls Detonate when the time is reached. Detonate
 * frees the explosion and fire objects from this one, sets them going and destroys this object.
 * The detonator is kept from launch to blast.
 */
#include "game/weapons/Explosive.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/LivingEntity.h"
#include "game/weapons/Explosion.h"
#include "game/weapons/LingeringFire.h"

namespace Tavrin {

void Explosive::Describe(eng::TypeBuilder<Explosive>& d) {
    d.Field("m_DetonateOnImpact", &Explosive::m_DetonateOnImpact);
    d.Field("m_DetonationDelay", &Explosive::m_DetonationDelay);
    d.Field("m_ObjectToDisable", &Explosive::m_ObjectToDisable);
    d.Field("m_Explosion", &Explosive::m_Explosion);
    d.Field("m_LingeringFire", &Explosive::m_LingeringFire);
    d.Field("m_OnExplosiveLaunched", &Explosive::m_OnExplosiveLaunched);
    d.Property<bool>(
        "m_IsDetonating", [](const Explosive& e) { return e.m_IsDetonating; }, [](Explosive&, bool) {});
}

// m_IsDetonating, the fuse and the detonator are not copied, so a copy of a launched one can be
// launched itself.
Explosive::Explosive(const Explosive& other)
    : Projectile(other),
      m_DetonateOnImpact(other.m_DetonateOnImpact),
      m_DetonationDelay(other.m_DetonationDelay),
      m_ObjectToDisable(other.m_ObjectToDisable),
      m_Explosion(other.m_Explosion),
      m_LingeringFire(other.m_LingeringFire),
      m_OnExplosiveLaunched(other.m_OnExplosiveLaunched) {}

void Explosive::Launch(LivingEntity* launcher) {
    // A second launch neither repeats the event nor restarts the fuse.
    if (m_IsDetonating) return;
    m_IsDetonating = true;
    m_OnExplosiveLaunched.Invoke();
    if (!m_DetonateOnImpact)
        StartDetonation(launcher);
    else
        m_Detonator = launcher;
}

void Explosive::OnCollisionEnter(const eng::Collision&) {
    if (m_DetonateOnImpact && m_IsDetonating) StartDetonation(m_Detonator.get());
}

void Explosive::StartDetonation(LivingEntity* detonator) {
    m_DetonateOnImpact = false;  // later impacts do not restart the fuse
    m_Detonator = detonator;
    if (eng::GameObject* hidden = m_ObjectToDisable.get()) hidden->SetActive(false);
    m_FuseRunning = true;
    // Even a delay of zero waits for OnUpdate, so nothing blows up inside the collision callback.
    m_DetonationTime = eng::Time::Now() + m_DetonationDelay;
}

void Explosive::OnUpdate() {
    if (m_FuseRunning && eng::Time::Now() >= m_DetonationTime) Detonate();
}

void Explosive::Detonate() {
    m_FuseRunning = false;
    if (Explosion* explosion = m_Explosion.get()) {
        // Freed first, as a child would be destroyed along with this object at the end.
        explosion->gameObject().SetParent(nullptr, true);
        explosion->gameObject().SetActive(true);
        explosion->Explode(m_Detonator.get());
    }
    if (LingeringFire* fire = m_LingeringFire.get()) {
        fire->gameObject().SetParent(nullptr, true);
        // Drops the rotation the projectile landed with.
        fire->transform().SetRotation(eng::Quaternion(1, 0, 0, 0));
        fire->gameObject().SetActive(true);
        fire->StartFire();
    }
    eng::Log::Info("Blast");
    eng::Destroy(&gameObject());
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::Explosive, "Tavrin::Explosive");
