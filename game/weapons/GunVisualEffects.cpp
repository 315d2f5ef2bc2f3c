/*
 * Shows shots and reloads by handing out pooled objects for tracers, muzzle flashes, casings and
 * magazines. Starting up creates the pools and then subscribes to the weapon's shot message and
 * the player's reload. Tracers and flashes appear as soon as the message arrives, while casings
 * and magazines are noted with a due time and released by the per-frame update. An empty pool id
 * means that effect is switched off, and the spawning code checks for it before asking for an
 * object.
 */
#include "game/weapons/GunVisualEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/LightEffect.h"
#include "game/player/FirstPersonCamera.h"
#include "game/weapons/BulletTracer.h"
#include "game/weapons/ProjectileBasedWeapon.h"
#include "game/weapons/TimedPoolReturn.h"
#include "game/world/ObjectPool.h"
#include "game/world/PoolableObject.h"
#include "game/world/PoolingManager.h"

namespace Tavrin {

namespace {
// These values index kPointNames, m_Points and m_PointSearched, so their order must match the
// order of the names.
enum PointIndex { kMuzzle = 0, kCasingEjection = 1, kMagazineEjection = 2 };
constexpr const char* kPointNames[3] = {"Muzzle", "CasingEjection", "Magazine"};
// Least time in seconds between two flashes, light pulses or casing requests; tracers are not held
// back by it.
constexpr float kVfxSpacing = 0.05f;

// A pool per template, created once; the template's own timed return keeps the manager's queue out.
std::string MakePool(const ObjectTemplate& t, int minSize, int maxSize, float releaseDelay) {
    // With no template or no pooling manager the id stays empty, which callers take as "no such
    // effect".
    eng::GameObject* object = t.Get();
    PoolingManager* pools = PoolingManager::Instance();
    if (!object || !pools) return {};
    std::string id = PoolingManager::TemplatePoolId(*object);
    const float delay = object->GetComponent<TimedPoolReturn>() ? ObjectPool::kNeverRelease : releaseDelay;
    // A pool of size 0 would never hand anything out.
    pools->CreatePool(object, std::max(1, minSize), std::max(1, maxSize), true, id, delay);
    return id;
}
}  // namespace

void VisualEffectsSettings::Describe(eng::TypeBuilder<VisualEffectsSettings>& d) {
    d.Field("MuzzleFlashTemplate", &VisualEffectsSettings::MuzzleFlashTemplate);
    d.Field("MuzzleFlashOffset", &VisualEffectsSettings::MuzzleFlashOffset);
    d.Field("MuzzleFlashRandomScale", &VisualEffectsSettings::MuzzleFlashRandomScale);
    d.Field("MuzzleFlashRandomRot", &VisualEffectsSettings::MuzzleFlashRandomRot);
    d.Field("TracerTemplate", &VisualEffectsSettings::TracerTemplate);
    d.Field("TracerOffset", &VisualEffectsSettings::TracerOffset);
    d.Field("LightOffset", &VisualEffectsSettings::LightOffset);
}

void CasingEjectionSettings::Describe(eng::TypeBuilder<CasingEjectionSettings>& d) {
    d.Field("CasingTemplate", &CasingEjectionSettings::CasingTemplate);
    d.Field("SpawnDelay", &CasingEjectionSettings::SpawnDelay);
    d.Field("CasingScale", &CasingEjectionSettings::CasingScale);
    d.Field("Spin", &CasingEjectionSettings::Spin);
    d.Field("SpawnOffset", &CasingEjectionSettings::SpawnOffset);
    d.Field("SpawnVelocity", &CasingEjectionSettings::SpawnVelocity);
}

void MagazineEjectionSettings::Describe(eng::TypeBuilder<MagazineEjectionSettings>& d) {
    d.Field("MagazineTemplate", &MagazineEjectionSettings::MagazineTemplate);
    d.Field("SpawnDelay", &MagazineEjectionSettings::SpawnDelay);
    d.Field("MagazineOffset", &MagazineEjectionSettings::MagazineOffset);
    d.Field("MagazineAngularVelocity", &MagazineEjectionSettings::MagazineAngularVelocity);
}

void GunVisualEffects::Describe(eng::TypeBuilder<GunVisualEffects>& d) {
    d.Field("m_ParticleEffects", &GunVisualEffects::m_ParticleEffects);
    d.Field("m_CasingEjection", &GunVisualEffects::m_CasingEjection);
    d.Field("m_MagazineEjection", &GunVisualEffects::m_MagazineEjection);
    // The three counters are exposed for reading only: their setters ignore the value, so writing
    // the property leaves the count alone.
    d.Property<int>(
        "TracersSpawned", [](const GunVisualEffects& g) { return g.TracersSpawned(); },
        [](GunVisualEffects&, int) {});
    d.Property<int>(
        "FlashesSpawned", [](const GunVisualEffects& g) { return g.FlashesSpawned(); },
        [](GunVisualEffects&, int) {});
    d.Property<int>(
        "CasingsSpawned", [](const GunVisualEffects& g) { return g.CasingsSpawned(); },
        [](GunVisualEffects&, int) {});
}

// Copies the settings only. Pools, cached points, counters and the listening flag start fresh, so
// the copy does its own setup and subscribes for itself in OnStart.
GunVisualEffects::GunVisualEffects(const GunVisualEffects& other)
    : FPEquipmentComponent(other),
      m_ParticleEffects(other.m_ParticleEffects),
      m_CasingEjection(other.m_CasingEjection),
      m_MagazineEjection(other.m_MagazineEjection) {}

// The light's place is computed from the rig's original position, not its current one, so
// initializing again does not add the offset twice.
void GunVisualEffects::Initialize(EquipmentHandler& handler) {
    FPEquipmentComponent::Initialize(handler);
    const EquipmentSettings rig = handler.EquipSettings();
    if (eng::GameObject* light = rig.LightEffect.get())
        light->transform().SetLocalPosition(rig.OriginalLightPosition + m_ParticleEffects.LightOffset);
}

// The weapon must be found first, because the pool sizes and Listen both depend on it. A magazine
// of 30 gives flash, tracer and casing pools of 60 to 120 objects; without a weapon the size
// counts as 1. Magazines drop far less often, so their pool is fixed at 3 to 10.
void GunVisualEffects::OnStart() {
    m_Weapon = gameObject().GetComponent<ProjectileBasedWeapon>();
    const int m = m_Weapon ? m_Weapon->TryGetMagazineSize() : 1;
    m_FlashPool = MakePool(m_ParticleEffects.MuzzleFlashTemplate, 2 * m, 4 * m, 1);
    m_TracerPool = MakePool(m_ParticleEffects.TracerTemplate, 2 * m, 4 * m, 3);
    m_MagazinePool = MakePool(m_MagazineEjection.MagazineTemplate, 3, 10, 10);
    m_CasingPool = MakePool(m_CasingEjection.CasingTemplate, 2 * m, 4 * m, 5);
    Listen(true);
}

void GunVisualEffects::OnDestroy() {
    Listen(false);
}

// Adds or removes both subscriptions. The m_Listening flag makes a repeated call harmless, so a
// shot is not shown twice and OnDestroy does nothing if OnStart never subscribed.
void GunVisualEffects::Listen(bool add) {
    ProjectileBasedWeapon* weapon = m_Weapon.get();
    Tavrin::Player* player = Player();
    if (add == m_Listening || !weapon) return;
    m_Listening = add;
    // Adding and removing build the same callback from this object and method; change them
    // together, or removal will no longer match what was added.
    const Message<eng::RayHit>::Callback shot(this, &GunVisualEffects::SpawnEffects);
    const Activity::Listener reload(this, &GunVisualEffects::SpawnMagazine);
    if (add) {
        weapon->WeaponShoot.AddListener(shot);
        if (player) player->Reload.AddStartListener(reload);
    } else {
        weapon->WeaponShoot.RemoveListener(shot);
        if (player) player->Reload.RemoveStartListener(reload);
    }
}

// The rig's point wins and is looked up on each call, so a change in the rig takes effect at once.
// The model's node is only the fallback.
eng::GameObject* GunVisualEffects::Point(int which) {
    if (EquipmentHandler* handler = Handler()) {
        const EquipmentSettings& rig = handler->m_EquipmentSettings;
        const eng::Ref<eng::GameObject>& fromRig =
            which == kMuzzle ? rig.Muzzle
                             : (which == kCasingEjection ? rig.CasingEjection : rig.MagazineEjection);
        if (fromRig) return fromRig.get();
    }
    const size_t i = static_cast<size_t>(which);
    // The search is marked as done before its result is known, so a missing node costs one deep
    // search and not one per shot. A node added later under that name is not found.
    if (!m_PointSearched[i]) {
        m_PointSearched[i] = true;
        m_Points[i] = gameObject().FindDeepChild(kPointNames[i]);
    }
    return m_Points[i].get();
}

// Runs once per ray. The tracer comes before the time check and the rest after it, so eight rays
// fired in the same frame give eight tracers but one flash, one light pulse and at most one
// casing.
void GunVisualEffects::SpawnEffects(eng::RayHit hit) {
    if (!gameObject().ActiveInHierarchy()) return;
    PoolingManager* pools = PoolingManager::Instance();
    eng::GameObject* muzzle = Point(kMuzzle);
    const float now = eng::Time::Now();
    Tavrin::Player* player = Player();
    FirstPersonCamera* camera = player ? player->Camera() : nullptr;
    if (pools && muzzle && !m_TracerPool.empty()) {
        const eng::Vector3 start = muzzle->transform().Position() +
                                   muzzle->transform().TransformVector(m_ParticleEffects.TracerOffset);
        // A miss flies along the shot to the end of its reach, never towards the world's origin.
        eng::Vector3 target = hit ? hit.point : start + muzzle->transform().Forward() * 150.0f;
        // For a miss, the weapon's own ray end replaces the guess of 150 units ahead of the
        // muzzle, if the weapon offers one.
        if (!hit)
            if (auto* gun = m_Weapon.get())
                if (const auto* end = gun->LastShotEnd()) target = *end;
        // The streak starts at the muzzle but is turned along the line from the camera to the
        // target; with no camera, the muzzle serves for both.
        const eng::Vector3 from = camera ? camera->transform().Position() : start;
        const eng::Vector3 dir = eng::Vec::Normalized(target - from);
        // A target that coincides with the origin gives no usable direction, so no tracer is taken
        // from the pool.
        if (glm::dot(dir, dir) > 0) {
            if (PoolableObject* tracer =
                    pools->GetObject(m_TracerPool, start, eng::Quat::LookRotation(dir))) {
                if (auto* streak = tracer->gameObject().GetComponent<BulletTracer>())
                    streak->m_MaxDistance = glm::length(target - start);
                ++m_Tracers;
            }
        }
        m_LastTracerTarget = target;
    }
    if (m_NextTimeCanSpawnVfx > now) return;
    if (pools && muzzle && !m_FlashPool.empty()) {
        if (PoolableObject* flash = pools->GetObject(m_FlashPool, muzzle->transform().Position(),
                                                     muzzle->transform().Rotation(), muzzle)) {
            eng::Transform& t = flash->transform();
            // Position, angles and scale are all set afresh, since a pooled flash still carries
            // the values of its last use.
            t.SetLocalPosition(m_ParticleEffects.MuzzleFlashOffset);
            const eng::Vector3 r = m_ParticleEffects.MuzzleFlashRandomRot;
            t.SetLocalEulerAngles({eng::Random::Range(-r.x, r.x), eng::Random::Range(-r.y, r.y),
                                   eng::Random::Range(-r.z, r.z)});
            const eng::Vector2 s = m_ParticleEffects.MuzzleFlashRandomScale;
            // A single random draw fills all three axes, so the flash changes size without being
            // stretched.
            t.SetLocalScale(eng::Vector3(eng::Random::Range(s.x, s.y)));
            ++m_Flashes;
        }
    }
    // The wait starts even if no flash could be handed out. After a shot at 2.00, one at 2.03
    // shows only its tracer.
    m_NextTimeCanSpawnVfx = now + kVfxSpacing;
    if (EquipmentHandler* handler = Handler())
        if (eng::GameObject* lightObject = handler->m_EquipmentSettings.LightEffect.get())
            if (muzzle)
                if (auto* light = lightObject->GetComponent<LightEffect>()) light->Play(false);
    // At most eight casings can wait at once; further ones are dropped, which keeps the index
    // inside the array.
    if (!m_CasingPool.empty() && m_PendingCasingCount < kPendingCasings)
        m_CasingTimes[static_cast<size_t>(m_PendingCasingCount++)] = now + m_CasingEjection.SpawnDelay;
}

// There is one slot for a waiting magazine, so a second reload before the drop moves the due time
// instead of queuing another.
void GunVisualEffects::SpawnMagazine() {
    if (m_MagazinePool.empty() || !Point(kMagazineEjection)) return;
    m_MagazinePending = true;
    m_MagazineTime = eng::Time::Now() + m_MagazineEjection.SpawnDelay;
}

void GunVisualEffects::OnUpdate() {
    const float now = eng::Time::Now();
    // Casings in the order they were asked for; the list is short and kept packed.
    while (m_PendingCasingCount > 0 && now >= m_CasingTimes[0]) {
        // With times 1.0 and 1.2 at 1.1, one casing spawns, 1.2 moves to the front and the loop
        // stops. The count drops only after the shift, which needs the old count to reach the last
        // entry.
        SpawnCasing();
        for (int i = 1; i < m_PendingCasingCount; ++i)
            m_CasingTimes[static_cast<size_t>(i - 1)] = m_CasingTimes[static_cast<size_t>(i)];
        --m_PendingCasingCount;
    }
    if (m_MagazinePending && now >= m_MagazineTime) {
        // Cleared before the attempt, so a drop that finds no pool manager or point is given up
        // and not retried every frame.
        m_MagazinePending = false;
        PoolingManager* pools = PoolingManager::Instance();
        // Looked up again because the point seen when the reload began may be gone by the time the
        // delay has passed.
        eng::GameObject* point = Point(kMagazineEjection);
        if (pools && point) {
            const eng::Vector3 at = point->transform().Position() +
                                    point->transform().TransformVector(m_MagazineEjection.MagazineOffset);
            if (PoolableObject* mag = pools->GetObject(m_MagazinePool, at, eng::Quaternion(1, 0, 0, 0)))
                if (auto* body = mag->gameObject().GetComponent<eng::RigidBody>())
                    body->AddRelativeTorque(m_MagazineEjection.MagazineAngularVelocity,
                                            eng::ForceKind::VelocityChange);
        }
    }
}

// Throws out one casing with slightly varied motion. A missing manager or point, or a pool with
// nothing to give, skips it without counting it.
void GunVisualEffects::SpawnCasing() {
    PoolingManager* pools = PoolingManager::Instance();
    eng::GameObject* point = Point(kCasingEjection);
    if (!pools || !point) return;
    const eng::Transform& p = point->transform();
    const eng::Vector3 at = p.Position() + p.TransformVector(m_CasingEjection.SpawnOffset);
    const eng::Quaternion rotation = eng::Quat::Euler(static_cast<float>(eng::Random::Range(-30, 30)),
                                                      static_cast<float>(eng::Random::Range(-30, 30)),
                                                      static_cast<float>(eng::Random::Range(-30, 30)));
    PoolableObject* casing = pools->GetObject(m_CasingPool, at, rotation);
    if (!casing) return;
    ++m_Casings;
    casing->transform().SetLocalScale(eng::Vector3(m_CasingEjection.CasingScale));
    auto* body = casing->gameObject().GetComponent<eng::RigidBody>();
    if (!body) return;  // a casing without a body just appears
    // Raised before the spin is set, so that a large Spin is not cut down by the body's own limit.
    body->maxAngularVelocity = 10000;
    const eng::Vector3 v = m_CasingEjection.SpawnVelocity;
    // Each axis varies by its own margin: a sideways speed of 2 comes out between 1.5 and 2.3.
    const eng::Vector3 local(v.x * eng::Random::Range(0.75f, 1.15f), v.y * eng::Random::Range(0.9f, 1.1f),
                             v.z * eng::Random::Range(0.85f, 1.15f));
    Tavrin::Player* player = Player();
    // The throw is turned by this object's transform, not the ejection point's. Adding the
    // player's velocity keeps casings from seeming to fly backwards when the player runs.
    body->velocity = transform().TransformVector(local) + (player ? player->Velocity.Get() : eng::Vector3(0));
    const float s = m_CasingEjection.Spin;
    // Assigned outright, like the velocity above, so a reused casing keeps no motion from its last
    // flight.
    body->angularVelocity = {eng::Random::Range(-s, s), eng::Random::Range(-s, s), eng::Random::Range(-s, s)};
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::GunVisualEffects, "Tavrin::GunVisualEffects");
