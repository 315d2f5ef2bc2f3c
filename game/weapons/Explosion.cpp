/*
 * Sets off a blast, either when told to or by itself on the second update when m_DetonateOnStart
 * is set. Explode collects the colliders in reach, harms the living ones as it goes, then pushes
 * each rigid body once and last measures the ghosts. The collider and body lists are refilled on
 * every blast.
 */
#include "game/weapons/Explosion.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instantiate.h"
#include "game/core/LivingEntity.h"
#include "game/player/HealthEventData.h"
#include "game/player/IDamageable.h"
#include "game/player/ShakeManager.h"
#include "game/weapons/DamageableLookup.h"
#include "game/world/GhostController.h"

namespace Tavrin {

void Explosion::Describe(eng::TypeBuilder<Explosion>& d) {
    d.Field("m_DetonateOnStart", &Explosion::m_DetonateOnStart);
    d.Field("m_Force", &Explosion::m_Force);
    d.Field("m_Damage", &Explosion::m_Damage);
    d.Field("m_Radius", &Explosion::m_Radius);
    d.Field("m_Scale", &Explosion::m_Scale);
    d.Property<bool>(
        "Exploded", [](const Explosion& e) { return e.Exploded(); }, [](Explosion&, bool) {});
}

// A copy starts as not exploded, even when made from one that has gone off.
Explosion::Explosion(const Explosion& other)
    : eng::Component(other),
      m_DetonateOnStart(other.m_DetonateOnStart),
      m_Force(other.m_Force),
      m_Damage(other.m_Damage),
      m_Radius(other.m_Radius),
      m_Scale(other.m_Scale) {}

void Explosion::OnStart() {
    // Explodes on the frame after it starts.
    if (m_DetonateOnStart) m_PendingStartExplosion = true;
}

void Explosion::OnUpdate() {
    if (!m_PendingStartExplosion) return;
    if (m_DetonateOnStart && m_PendingStartExplosion && !m_Exploded) {
        // First update is the start frame itself; wait for the next one.
        m_DetonateOnStart = false;
        return;
    }
    m_PendingStartExplosion = false;
    Explode(nullptr);
}

float Explosion::DamageAtDistanceSqr(float distanceSqr) const {
    const float r2 = m_Radius * m_Radius;
    // With m_Radius 15 and m_Damage 100, a distance of 7.5 gives 56.25 / 225 = 0.25 and so -75.
    // The clamp keeps a centre beyond the radius at zero instead of turning damage into healing.
    const float f = r2 > 0 ? std::clamp(distanceSqr / r2, 0.0f, 1.0f) : 1.0f;
    return -m_Damage * (1 - f);
}

void Explosion::Explode(LivingEntity*) {
    m_Exploded = true;
    const eng::Vector3 centre = transform().Position();
    eng::Log::Info("explode");
    ShakeManager::ShakeEvent.Send(ShakeEventData(centre, m_Radius, m_Scale, ShakeType::Explosion));

    eng::Physics::OverlapSphere(centre, std::max(0.0f, m_Radius), m_Colliders, eng::kAllLayers);
    m_Bodies.clear();
    for (eng::Collider* collider : m_Colliders) {
        if (!collider || collider->IsDestroyed()) continue;
        // A body with several colliders is listed once, or it would be pushed once for each.
        if (eng::RigidBody* body = collider->AttachedBody())
            if (std::find(m_Bodies.begin(), m_Bodies.end(), body) == m_Bodies.end()) m_Bodies.push_back(body);
        LivingEntity* entity = collider->gameObject().GetComponent<LivingEntity>();
        if (!entity) continue;
        const eng::Vector3 offset = collider->transform().Position() - centre;
        const float d2 = glm::dot(offset, offset);
        eng::Log::Info("normal dist {}", d2);
        // At the very centre there is no direction, and dividing by zero would give NaN.
        const eng::Vector3 direction = d2 > 0 ? offset / std::sqrt(d2) : eng::Vector3(0);
        HealthEventData data(DamageAtDistanceSqr(d2), DamageType::Generic, centre, direction, m_Force,
                             eng::Vector3(0), nullptr);
        entity->ChangeHealth.Try(data);
    }
    for (eng::RigidBody* body : m_Bodies) {
        if (body->IsDestroyed()) continue;
        float force = m_Force;
        IDamageable* damageable = FindDamageable(body->gameObject());
        // An entity with 15 hitboxes has 105 cut to 7 for each body, so hitting them all adds up
        // to about one m_Force.
        if (LivingEntity* owner = damageable ? damageable->GetEntity() : nullptr)
            force /= static_cast<float>(std::max<size_t>(1, owner->Hitboxes.size()));
        body->AddExplosionForce(force, centre, 2, m_Radius, eng::ForceKind::Impulse);
    }

    // The old list goes, so a second blast sees only the scene's present ghosts.
    ghostController.clear();
    for (::GhostController* ghost : eng::FindAll<::GhostController>()) ghostController.emplace_back(ghost);
    for (auto& ref : ghostController) {
        ::GhostController* ghost = ref.get();
        if (!ghost || ghost->IsDestroyed()) continue;
        const eng::Vector3 offset = ghost->transform().Position() - centre;
        const float d2 = glm::dot(offset, offset);
        eng::Log::Info("distToGhost {}", d2);
        ghost->distanceFromGrenade = d2;
        // The limit is about 3.9 metres and does not depend on m_Radius.
        if (d2 < kGhostKillDistanceSqr) ghost->GrenadeDeath();
    }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::Explosion, "Tavrin::Explosion");
