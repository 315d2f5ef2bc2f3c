/*
 * Turns each shot that the base weapon accepts into one or more physics rays, and keeps the
 * selected fire mode in step with the wielded item. Wielding reads the mode from the item, and
 * changing it writes the new mode back, so the choice stays with the item. Each ray gets its own
 * random spread, pushes and damages what it strikes, and is then announced through WeaponShoot.
 * Listeners may read LastRayEnd during that message, so it has to be set before the message goes
 * out.
 */
#include "game/weapons/Gun.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentManager.h"
#include "game/items/SaveableItem.h"
#include "game/player/HealthEventData.h"
#include "game/player/IDamageable.h"
#include "game/weapons/DamageableLookup.h"
#include "game/world/SurfaceManager.h"

namespace Tavrin {

namespace {
// Both the next mode change and the next shot wait this many seconds after a change is attempted.
constexpr float kModeChangePause = 0.3f;
constexpr int kLargestMode = static_cast<int>(FireMode::FullAuto);
}  // namespace

void Gun::Describe(eng::TypeBuilder<Gun>& d) {
    d.Inherit<ProjectileBasedWeapon>();
    d.Field("m_Shooting", &Gun::m_Shooting);
}

Gun::Gun(const Gun& other) : ProjectileBasedWeapon(other), m_Shooting(other.m_Shooting) {}

// The base class wields first, then the mode is read from the item. An item without a "FireMode"
// property leaves SelectedFireMode as it was, and ChangeFireMode then refuses because m_FireModes
// is null.
void Gun::Wield(const std::shared_ptr<SaveableItem>& item) {
    ProjectileBasedWeapon::Wield(item);
    m_FireModes = item ? item->GetProperty("FireMode") : nullptr;
    if (!m_FireModes) return;
    SelectedFireMode = static_cast<FireMode>(static_cast<int>(m_FireModes->Val().Current()));
    SelectFireMode(SelectedFireMode);
}

// Applies a mode's input rules and stores it in the item, but does not touch SelectedFireMode;
// callers set that themselves.
void Gun::SelectFireMode(FireMode mode) {
    switch (mode) {
        case FireMode::Safety:
            m_UseClickBuffer = false;
            break;
        case FireMode::SemiAuto:
        case FireMode::Burst:
        case FireMode::FullAuto:
            m_UseClickBuffer = true;
            break;
        // None, All and combined flags are not selectable modes, so they return before the
        // threshold or the item's property changes.
        default:
            return;
    }
    m_UseThreshold = UseThresholdFor(mode);
    if (m_FireModes) {
        ItemProperty::Float value = m_FireModes->Val();
        value.SetCurrent(static_cast<float>(static_cast<int>(mode)));
        m_FireModes->SetValue(value);
    }
}

// Steps to the next offered mode by doubling the flag and wrapping from 8 to 1. With modes 14 and
// full auto (8) selected, it tries 1, which is not offered, then settles on 2, semi-automatic.
bool Gun::ChangeFireMode() {
    const float now = eng::Time::Now();
    if (!m_FireModes || !(now > m_NextTimeCanChangeMode)) return false;
    m_NextTimeCanChangeMode = now + kModeChangePause;
    m_NextTimeCanUse = now + kModeChangePause;
    const int current = static_cast<int>(SelectedFireMode);
    int candidate = current >= kLargestMode ? 1 : std::max(1, current * 2);
    FireMode next = SelectedFireMode;
    // The wrap keeps the candidate within range, so the try limit is what ends the search when no
    // tested flag is offered.
    for (int tries = 0; candidate <= kLargestMode && tries < 21; ++tries) {
        if (HasAllFlags(fireMode.Modes, static_cast<FireMode>(candidate))) {
            next = static_cast<FireMode>(candidate);
            break;
        }
        candidate = candidate == kLargestMode ? 1 : candidate * 2;
    }
    // A gun with a single mode comes full circle to the selected one, which counts as no change:
    // nothing is stored and no sound plays.
    if (next == SelectedFireMode) return false;
    SelectedFireMode = next;
    eng::Log::Info("####{}", static_cast<int>(next));
    SelectFireMode(next);
    if (EquipmentHandler* handler = Handler()) handler->PlaySounds(m_GunAudio.FireModeChangeSounds);
    return true;
}

void Gun::OnAimStart() {
    ProjectileBasedWeapon::OnAimStart();
    nextTimeCanAim = eng::Time::Now() + m_Shooting.AimThreeshold;
}

void Gun::OnUseEnd() {
    EquipmentHandler* handler = Handler();
    EquipmentManager* manager = handler ? handler->EquipmentManager() : nullptr;
    if (manager && m_GunAudio.FireTailSounds.ClipCount() > 0)
        manager->PlayPersistentAudio(m_GunAudio.FireTailSounds, 1, ItemSelection::Method::RandomExcludeLast);
}

bool Gun::Shoot(eng::Camera* camera) {
    // A shot the magazine could not pay for casts no rays and hurts nobody.
    if (!ProjectileBasedWeapon::Shoot(camera)) return false;
    Tavrin::Player* player = Player();
    EquipmentHandler* handler = Handler();
    const auto& drops = m_GunAudio.ShellDropSounds;
    if (handler && player && player->IsGrounded.Get() && !drops.empty())
        handler->PlayDelayedSound(
            drops[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(drops.size())))]);
    // A negative count fires no rays. With 8 rays the loop sends eight WeaponShoot messages for
    // one shot.
    const int rays = std::max(0, m_Shooting.RayCount);
    for (int i = 0; i < rays; ++i) DoHitscan(camera);
    return true;
}

// Only one movement factor applies, with jumping ahead of running, crouching and walking, while
// aiming multiplies on top. A curve value of 0.8 while jumping and aiming gives 0.8 * 1.5 * 0.8 =
// 0.96.
float Gun::CurrentSpread() {
    float s = m_Shooting.SpreadOverTime.Evaluate(UsedFraction());
    if (Tavrin::Player* player = Player()) {
        if (player->Jump.Active())
            s *= m_Shooting.JumpSpreadFactor;
        else if (player->Run.Active())
            s *= m_Shooting.RunSpreadFactor;
        else if (player->Crouch.Active())
            s *= m_Shooting.CrouchSpreadFactor;
        else if (player->Walk.Active())
            s *= m_Shooting.WalkSpreadFactor;
        if (player->Aim.Active()) s *= m_Shooting.AimSpreadFactor;
    }
    return s;
}

eng::RayHit Gun::DoHitscan(eng::Camera* camera) {
    eng::RayHit hit;
    // Without a camera there is no ray to cast, yet listeners still get their message, with an
    // empty hit.
    if (!camera) {
        WeaponShoot.Send(hit);
        return hit;
    }
    const float s = CurrentSpread();
    const eng::Ray centre = camera->ViewportPointToRay({0.5f, 0.5f});
    // The two axes are drawn separately, each between -s and s degrees, then turned into the
    // camera's frame before they rotate the centre ray.
    const eng::Vector3 local(eng::Random::Range(-s, s), eng::Random::Range(-s, s), 0);
    const eng::Vector3 angles = camera->transform().TransformVector(local);
    const eng::Vector3 direction = eng::Vec::Normalized(eng::Quat::Euler(angles) * centre.direction);
    const float range = std::fabs(m_Shooting.MaxDistance);
    if (eng::Physics::Raycast(centre.origin, direction, &hit, range, m_Shooting.Mask,
                              eng::TriggerMode::Ignore)) {
        LastRayEnd = hit.point;
        const GunSettings::HitscanImpact& impact = m_Shooting.RayImpact;
        const float impulse = impact.GetImpulseAtDistance(hit.distance, range);
        if (eng::RigidBody* body = hit.rigidbody())
            body->AddForceAtPosition(direction * impulse, hit.point, eng::ForceKind::Impulse);
        const float damage = impact.GetDamageAtDistance(hit.distance, range);
        if (IDamageable* target = FindDamageable(hit.collider->gameObject())) {
            // Damage goes in as a negative health change. The event's impulse is multiplied by the
            // ray count, while the rigid body above got only this ray's share.
            HealthEventData data(-damage, DamageType::Bullet, hit.point, direction,
                                 impulse * static_cast<float>(m_Shooting.RayCount), hit.normal, Player());
            target->TakeDamage(data);
        }
        // A target destroyed by the hit (a crate that broke) lives to the end of the frame.
        SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1);
    } else {
        LastRayEnd = centre.origin + direction * range;
        // Clears the record so that listeners can tell a miss by testing the hit.
        hit = eng::RayHit{};
    }
    WeaponShoot.Send(hit);
    return hit;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::Gun, "Tavrin::Gun");
