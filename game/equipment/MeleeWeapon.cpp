/*
 * Turns a use into a swing: TryUseOnce checks the cooldown, picks a swing, starts its animation,
 * camera forces and sound, and stores a blow due CastDelay later. OnUpdate lets that blow land
 * when its time comes. At most one blow is pending, held in m_PendingHit, while SphereCast strikes
 * at once without touching it.
 */
#include "game/equipment/MeleeWeapon.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/player/FirstPersonCamera.h"

namespace Tavrin {

void MeleeWeapon::Describe(eng::TypeBuilder<MeleeWeapon>& d) {
    d.Inherit<EquipmentItem>();
    d.Field("m_MeleeWeaponSettings", &MeleeWeapon::m_MeleeWeaponSettings);
    d.Field("m_SwingSelection", &MeleeWeapon::m_SwingSelection);
    d.Field("m_Swings", &MeleeWeapon::m_Swings);
    d.Field("m_LastFreeSwing", &MeleeWeapon::m_LastFreeSwing);
    d.Property<bool>(
        "HitPending", [](const MeleeWeapon& m) { return m.PendingHit().Pending; }, [](MeleeWeapon&, bool) {});
}

// A copy has no blow on its way.
MeleeWeapon::MeleeWeapon(const MeleeWeapon& other)
    : EquipmentItem(other),
      m_MeleeWeaponSettings(other.m_MeleeWeaponSettings),
      m_SwingSelection(other.m_SwingSelection),
      m_Swings(other.m_Swings),
      m_LastFreeSwing(other.m_LastFreeSwing),
      m_NextResetSwingSelectionTime(other.m_NextResetSwingSelectionTime) {}

void MeleeWeapon::OnStart() {
    m_UseClickBuffer = true;
}

bool MeleeWeapon::TryUseOnce(eng::Camera* camera) {
    const float now = eng::Time::Now();
    if (now < m_NextTimeCanUse) return false;
    // The choice below may take front(), which needs at least one swing. No cooldown starts on
    // this path.
    if (m_Swings.empty()) {
        eng::Log::Warning("{}: the melee weapon has no swings", gameObject().Name());
        return false;
    }
    const MeleeWeaponSettings& settings = m_MeleeWeaponSettings;
    const SwingData* swing = nullptr;
    // After a pause longer than ResetSwingsDelay the sequence starts over at the first swing. With
    // a delay of 2, a use at 10 sets the limit to 12: a use at 11.5 goes through Select, one at
    // 12.5 takes the front.
    if (settings.ResetSwingsIfNotUsed && now > m_NextResetSwingSelectionTime)
        swing = &m_Swings.front();
    else
        swing = ItemSelection::Select(m_Swings, m_LastFreeSwing, m_SwingSelection);
    if (!swing) return false;
    m_UseThreshold = swing->Cooldown;
    m_NextTimeCanUse = now + m_UseThreshold;
    if (settings.ResetSwingsIfNotUsed) m_NextResetSwingSelectionTime = now + settings.ResetSwingsDelay;
    if (eng::Animator* animator = Animator()) {
        animator->SetFloat("Swing Speed", swing->AnimationSpeed);
        animator->SetFloat("Swing Index", static_cast<float>(swing->AnimationIndex));
        animator->SetTrigger("Swing");
    }
    EquipmentHandler* handler = Handler();
    if (handler) handler->PlayCameraForce(swing->SwingCamForce);
    Tavrin::Player* player = Player();
    // The position force is a bare vector, so it borrows its distribution from SwingCamForce.
    if (FirstPersonCamera* view = player ? player->Camera() : nullptr)
        view->AddPositionForce(swing->SwingCamPositionForce, swing->SwingCamForce.Force.Distribution);
    if (handler) handler->PlayDelayedSound(swing->Audio);
    // A blow still on its way (a cooldown shorter than the cast delay) lands now rather than being lost.
    m_PendingHit.Update(std::numeric_limits<float>::max(), Handler(), Player());
    // Overwrites the whole record, which is why the older blow has to land first.
    m_PendingHit = MakeHit(camera, *swing);
    m_PendingHit.Pending = true;
    // With a CastDelay of 0.4, a use at 20.0 lands in the first update at or after 20.4.
    m_PendingHit.HitTime = now + swing->CastDelay;
    return true;
}

bool MeleeWeapon::TryUseContinuously(eng::Camera* camera) {
    // With the setting off, holding the button returns false before the cooldown or the swing
    // choice is touched.
    return m_MeleeWeaponSettings.CanContinuouslyAttack && TryUseOnce(camera);
}

// Copies every value, so later changes to the swing do not alter a blow on its way. Pending stays
// false; the caller arms the blow if it is to wait.
MeleeHit MeleeWeapon::MakeHit(eng::Camera* camera, const SwingData& swing) const {
    MeleeHit hit;
    hit.Camera.Reset(camera);
    hit.HitMask = m_MeleeWeaponSettings.HitMask;
    hit.CastDistance = m_MeleeWeaponSettings.CastDistance;
    hit.CastRadius = swing.CastRadius;
    hit.DamagePerHit = swing.DamagePerHit;
    hit.ImpactForcePerHit = swing.ImpactForcePerHit;
    hit.ImpactEffect = m_MeleeWeaponSettings.ImpactEffect;
    hit.DamageType = m_MeleeWeaponSettings.DamageType;
    hit.ImpactCamForce = swing.ImpactCamForce;
    return hit;
}

IDamageable* MeleeWeapon::SphereCast(eng::Camera* camera, const SwingData& swing) {
    return MakeHit(camera, swing).Cast(Handler(), Player());
}

void MeleeWeapon::OnUpdate() {
    m_PendingHit.Update(eng::Time::Now(), Handler(), Player());
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::MeleeWeapon, "Tavrin::MeleeWeapon");
