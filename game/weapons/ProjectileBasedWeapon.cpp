/*
 * Turns use requests into shots and runs the timing around them. A request passes the cooldown,
 * ammunition and safety checks in TryUseOnce, then reaches the virtual Shoot directly or through a
 * burst, and Shoot takes the round and plays the effects. Nothing here blocks: bursts, automatic
 * reload and reload steps store a due time and are compared with the clock on later calls. A
 * reload begins in TryStartReloading, advances each time IsDoneReloading is polled, and is closed
 * by OnReloadEnd, which resets the state the next one relies on.
 */
#include "game/weapons/ProjectileBasedWeapon.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentManager.h"

namespace Tavrin {

namespace {
// Stands in for a rate of 0 or less, giving 60 / 450 = 0.133 s between shots.
constexpr float kDefaultRoundsPerMinute = 450;
}  // namespace

void ProjectileBasedWeapon::Describe(eng::TypeBuilder<ProjectileBasedWeapon>& d) {
    d.Inherit<EquipmentItem>();
    d.Field("SelectedFireMode", &ProjectileBasedWeapon::SelectedFireMode);
    d.Field("fireMode", &ProjectileBasedWeapon::fireMode);
    d.Field("m_ReloadSettings", &ProjectileBasedWeapon::m_ReloadSettings);
    d.Field("m_CameraForces", &ProjectileBasedWeapon::m_CameraForces);
    d.Field("m_GunAudio", &ProjectileBasedWeapon::m_GunAudio);
    d.Field("continuouslyUsedTimes", &ProjectileBasedWeapon::continuouslyUsedTimes);
    // Goes through SetMagazineCount, so a value written from outside is clamped and the ammo info
    // refreshed.
    d.Property<int>(
        "MagazineCount", [](const ProjectileBasedWeapon& w) { return w.MagazineCount(); },
        [](ProjectileBasedWeapon& w, int rounds) { w.SetMagazineCount(rounds); });
}

// Timers, burst and reload state stay at their defaults. m_Started is false again, so the copy
// derives its own waits when it starts.
ProjectileBasedWeapon::ProjectileBasedWeapon(const ProjectileBasedWeapon& other)
    : EquipmentItem(other),
      SelectedFireMode(other.SelectedFireMode),
      fireMode(other.fireMode),
      m_ReloadSettings(other.m_ReloadSettings),
      m_CameraForces(other.m_CameraForces),
      m_GunAudio(other.m_GunAudio) {}

int ProjectileBasedWeapon::MagazineCount() const {
    return m_AmmoProperty ? static_cast<int>(m_AmmoProperty->Val().Current()) : 0;
}

void ProjectileBasedWeapon::SetMagazineCount(int rounds) {
    if (!m_AmmoProperty) return;
    ItemProperty::Float value = m_AmmoProperty->Val();
    // A negative magazine size counts as 0, because std::clamp needs its upper bound to be no
    // lower than its lower one.
    value.SetCurrent(static_cast<float>(std::clamp(rounds, 0, std::max(0, m_Ammo.Settings.MagazineSize))));
    m_AmmoProperty->SetValue(value);
    UpdateAmmoInfo();
}

float ProjectileBasedWeapon::UsedFraction() const {
    const int size = m_Ammo.Settings.MagazineSize;
    // 15 shots with a magazine of 30 give 0.5. A weapon that needs no ammunition can go past 1.
    return size > 0 ? static_cast<float>(continuouslyUsedTimes) / static_cast<float>(size) : 0.0f;
}

// For a burst this spans the burst and its pause, so the next one cannot start before both are
// over. Automatic fire at 600 rounds a minute gives 0.1 s.
float ProjectileBasedWeapon::UseThresholdFor(FireMode mode) const {
    switch (mode) {
        case FireMode::Safety:
        case FireMode::SemiAuto:
            return fireMode.FireDuration;
        case FireMode::Burst:
            return fireMode.BurstDuration + fireMode.BurstPause;
        default: {
            const float rpm = fireMode.RoundsPerMinute > 0 ? static_cast<float>(fireMode.RoundsPerMinute)
                                                           : kDefaultRoundsPerMinute;
            return 60.0f / rpm;
        }
    }
}

void ProjectileBasedWeapon::OnWeaponStart() {
    if (fireMode.RoundsPerMinute <= 0)
        eng::Log::Warning("{}: fireMode.RoundsPerMinute must be above 0 (is {}); firing at {} a minute",
                          gameObject().Path(), fireMode.RoundsPerMinute, kDefaultRoundsPerMinute);
    if (m_Ammo.NeedAmmoToUse && m_Ammo.Settings.MagazineSize <= 0)
        eng::Log::Warning("{}: magazine size must be above 0 (is {}); the weapon can only dry-fire",
                          gameObject().Path(), m_Ammo.Settings.MagazineSize);
    // A length below 1 counts as 1, which also avoids dividing by zero. A burst of 3 lasting 0.3 s
    // puts 0.1 s between its shots.
    const int burstLength = std::max(1, fireMode.BurstLength);
    m_BurstWait = fireMode.BurstDuration / static_cast<float>(burstLength);
    // The wait between the shot that empties the magazine and the automatic reload.
    m_FireWait = fireMode.FireDuration + 0.3f;
    // Holds for the mode selected now: after a change of SelectedFireMode this must run again, or
    // the old mode's threshold stays in force.
    m_UseThreshold = UseThresholdFor(SelectedFireMode);
}

void ProjectileBasedWeapon::OnStart() {
    // Repeated starts do nothing, so waits already derived are not made again.
    if (m_Started) return;
    m_Started = true;
    OnWeaponStart();
}

// An override must call this, or a burst stops after its first shots and the automatic reload
// never begins.
void ProjectileBasedWeapon::OnUpdate() {
    StepBurst();
    StepAutoReload();
}

// Answers true once the request is accepted, whatever Shoot then reports. A refused request leaves
// the cooldown and the shot count as they were.
bool ProjectileBasedWeapon::TryUseOnce(eng::Camera* camera) {
    const float now = eng::Time::Now();
    const bool needAmmo = m_Ammo.NeedAmmoToUse;
    const int magazine = MagazineCount();
    if (now < m_NextTimeCanUse || (needAmmo && magazine == 0) || SelectedFireMode == FireMode::Safety) {
        if (magazine != 0 && SelectedFireMode != FireMode::Safety) return false;  // cooling down
        Tavrin::Player* player = Player();
        const bool reloading = player && player->Reload.Active();
        // An empty or locked weapon clicks only when its cooldown is over and no reload is
        // running.
        if (now > m_NextTimeCanUse && !reloading) {
            if (EquipmentHandler* handler = Handler())
                handler->PlayAudio(m_GunAudio.EmptyGunSounds, 1, ItemSelection::Method::RandomExcludeLast);
            if (fireMode.HasDryFireAnim)
                if (eng::Animator* animator = Animator()) {
                    // Shoot uses the indices 0 to 3, so 4 is left for the dry-fire animation.
                    animator->SetFloat("Fire Index", 4);
                    animator->SetTrigger("Fire");
                }
        }
        return false;
    }
    const float rate = fireMode.FireRateOverTime.Evaluate(UsedFraction());
    // The curve gives a rate, so its inverse scales the wait: a rate of 2 halves it. A rate of 0
    // gives the longest wait, ten times the threshold, instead of a division by zero.
    const float m = std::clamp(rate != 0 ? 1.0f / rate : 10.0f, 0.1f, 10.0f);
    m_NextTimeCanUse = now + m_UseThreshold * m;
    EquipmentHandler* handler = Handler();
    // The count grows while the use goes on and otherwise restarts at 1. It changes after the
    // curve was read, so this shot's wait depends on the shots before it.
    continuouslyUsedTimes = handler && handler->UsingItem.Active() ? continuouslyUsedTimes + 1 : 1;
    if (SelectedFireMode == FireMode::Burst)
        StartBurst(camera);
    else
        Shoot(camera);
    return true;
}

bool ProjectileBasedWeapon::TryUseContinuously(eng::Camera* camera) {
    // An empty magazine is turned away before TryUseOnce, so holding the trigger does not repeat
    // the dry-fire click.
    if ((m_Ammo.NeedAmmoToUse && MagazineCount() == 0) || SelectedFireMode != FireMode::FullAuto)
        return false;
    return TryUseOnce(camera);
}

void ProjectileBasedWeapon::StartBurst(eng::Camera* camera) {
    m_BurstCamera = camera;
    m_BurstShotsLeft = std::max(1, fireMode.BurstLength);
    // Due at once, so the StepBurst call below fires the first shot within this request.
    m_NextBurstShotTime = eng::Time::Now();
    StepBurst();
}

void ProjectileBasedWeapon::StepBurst() {
    const float now = eng::Time::Now();
    // A loop, because a slow frame may owe several shots: with a wait of 0.1 s and an update 0.25
    // s after the first shot, those due at 0.1 and 0.2 are both fired.
    while (m_BurstShotsLeft > 0 && now >= m_NextBurstShotTime) {
        --m_BurstShotsLeft;
        // Counted from the due time rather than from now, so late frames do not stretch the burst.
        m_NextBurstShotTime += m_BurstWait;
        // A burst that runs out of rounds ends: the shots it had left are not fired at all.
        if (!Shoot(m_BurstCamera.get())) m_BurstShotsLeft = 0;
    }
}

void ProjectileBasedWeapon::StepAutoReload() {
    if (!m_AutoReloadPending || eng::Time::Now() < m_AutoReloadTime) return;
    // Cleared before the attempt, so a reload that is refused is not tried again every frame.
    m_AutoReloadPending = false;
    if (Tavrin::Player* player = Player()) player->Reload.TryStart();
}

float ProjectileBasedWeapon::GetTimeBetweenUses() {
    // Outside automatic fire this is only a short interval; TryUseOnce still enforces the full
    // threshold.
    if (SelectedFireMode != FireMode::FullAuto) return m_UseThreshold / 10;
    const float rate = fireMode.FireRateOverTime.Evaluate(UsedFraction());
    return m_UseThreshold * std::clamp(rate != 0 ? 1.0f / rate : 10.0f, 0.1f, 10.0f);
}

// Does the part common to all weapons and leaves the camera to overrides. An override calls this
// first and stops when it answers false, as LauncherWeapon does.
bool ProjectileBasedWeapon::Shoot(eng::Camera*) {
    const bool needAmmo = m_Ammo.NeedAmmoToUse;
    if (needAmmo && MagazineCount() <= 0) return false;
    EquipmentHandler* handler = Handler();
    if (handler) {
        handler->PlayAudio(m_GunAudio.FireSounds, 1, ItemSelection::Method::RandomExcludeLast);
        handler->PlaySounds(m_GunAudio.HandlingSounds);
    }
    const int k = m_CurrentFireAnimIndex;
    // The old index is kept in k for this shot, and the flip makes the next one use the other
    // animation.
    if (fireMode.HasAlternativeFireAnim) m_CurrentFireAnimIndex = m_CurrentFireAnimIndex == 0 ? 1 : 0;
    if (eng::Animator* animator = Animator()) {
        Tavrin::Player* player = Player();
        const bool aiming = player && player->Aim.Active();
        // Hip and aimed fire are 0 and 1, and their alternatives 2 and 3: an aimed shot with the
        // alternative animation gives 2 * 1 + 1 = 3.
        animator->SetFloat("Fire Index", static_cast<float>(2 * (k != 0 ? 1 : 0) + (aiming ? 1 : 0)));
        animator->SetFloat("Fire Speed", fireMode.FireAnimationSpeed);
        animator->SetTrigger("Fire");
    }
    if (handler) handler->PlayCameraForces(m_CameraForces.HandlingCamForces);
    if (needAmmo && m_AmmoProperty) {
        m_AmmoProperty->AdjustValue(-1, 0, static_cast<float>(std::max(0, m_Ammo.Settings.MagazineSize)));
        UpdateAmmoInfo();
        EquipmentManager* manager = handler ? handler->EquipmentManager() : nullptr;
        // Reached right after a round was taken, so a count of 0 means that this shot emptied the
        // magazine. The reload is only scheduled here; StepAutoReload starts it.
        if (MagazineCount() == 0 && manager && manager->AutoReload()) {
            m_AutoReloadPending = true;
            m_AutoReloadTime = eng::Time::Now() + m_FireWait;
        }
    }
    return true;
}

bool ProjectileBasedWeapon::CanAim() {
    return eng::Time::Now() > nextTimeCanAim;
}

void ProjectileBasedWeapon::OnAimStart() {
    EquipmentItem::OnAimStart();
    if (EquipmentHandler* handler = Handler())
        handler->PlayAudio(m_GunAudio.AimSounds, 1, ItemSelection::Method::RandomExcludeLast);
}

void ProjectileBasedWeapon::OnAimEnd() {
    EquipmentItem::OnAimEnd();
    if (EquipmentHandler* handler = Handler())
        handler->PlayAudio(m_GunAudio.AimSounds, 1, ItemSelection::Method::RandomExcludeLast);
}

void ProjectileBasedWeapon::OnUseEnd() {
    // The next use begins again at the start of the fire rate curve.
    continuouslyUsedTimes = 0;
}

// Refuses during the cooldown, during a reload that has not ended, and when the magazine is full
// or not needed. No round moves yet; LoadRounds does that as IsDoneReloading advances.
bool ProjectileBasedWeapon::TryStartReloading() {
    const float now = eng::Time::Now();
    const int magazine = MagazineCount();
    if (!(now > m_NextTimeCanUse) || !(m_ReloadLoopEndTime < now) || !m_Ammo.NeedAmmoToUse ||
        !m_AmmoProperty || magazine >= m_Ammo.Settings.MagazineSize)
        return false;
    EquipmentHandler* handler = Handler();
    if (handler) {
        handler->ClearDelayedCamForces();
        handler->ClearDelayedSounds();
    }
    // The smaller of free room and stock: with 12 of 30 loaded and 10 in the inventory, 10 are to
    // be added.
    m_AmmoToAdd = std::min(m_Ammo.Settings.MagazineSize - magazine, GetAmmoCount());
    if (m_AmmoToAdd <= 0) return false;
    eng::Animator* animator = Animator();
    const bool once = m_ReloadSettings.ReloadType == ReloadSettings::Type::Once;
    if (magazine == 0 && m_ReloadSettings.HasEmptyReload) {
        if (animator) animator->SetFloat("Empty Reload Speed", m_ReloadSettings.EmptyReloadAnimationSpeed);
        if (once)
            m_ReloadLoopEndTime = now + m_ReloadSettings.EmptyReloadDuration;
        else
            m_ReloadStartTime = now + m_ReloadSettings.EmptyReloadDuration;
        if (animator) animator->SetTrigger("Empty Reload");
        if (handler) {
            handler->PlayCameraForces(m_CameraForces.EmptyReloadLoopCamForces);
            handler->PlaySounds(m_GunAudio.EmptyReloadSounds);
        }
    } else {
        if (animator) animator->SetFloat("Reload Speed", m_ReloadSettings.ReloadAnimationSpeed);
        if (once) {
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadDuration;
            if (animator) animator->SetTrigger("Reload");
            if (handler) {
                handler->PlayCameraForces(m_CameraForces.ReloadLoopCamForces);
                handler->PlaySounds(m_GunAudio.ReloadSounds);
            }
        } else {
            m_ReloadStartTime = now + m_ReloadSettings.ReloadStartDuration;
            if (animator) animator->SetTrigger("Start Reload");
            if (handler) {
                handler->PlayCameraForces(m_CameraForces.ReloadStartCamForces);
                handler->PlaySounds(m_GunAudio.ReloadStartSounds);
            }
        }
    }
    if (once) UpdateAmmoInfo();
    return true;
}

int ProjectileBasedWeapon::LoadRounds(int count) {
    if (count <= 0 || !m_AmmoProperty) return 0;
    // Only what really left the inventory goes into the magazine.
    const int taken = GetAmmoFromInventory(count);
    if (taken > 0)
        m_AmmoProperty->AdjustValue(static_cast<float>(taken), 0,
                                    static_cast<float>(std::max(0, m_Ammo.Settings.MagazineSize)));
    return taken;
}

// Made to be polled until it answers true. The first pass after the start time opens the loop, and
// later passes act when the current step's end time is reached. A progressive reload of 3 rounds
// runs three loops of one round each, then the end step, and only then answers true.
bool ProjectileBasedWeapon::IsDoneReloading() {
    const float now = eng::Time::Now();
    EquipmentHandler* handler = Handler();
    eng::Animator* animator = Animator();
    const bool progressive = m_ReloadSettings.ReloadType == ReloadSettings::Type::Progressive;
    if (!m_ReloadLoopStarted) {
        if (!(now > m_ReloadStartTime)) return false;
        if (MagazineCount() == 0 && m_ReloadSettings.HasEmptyReload) {
            m_ReloadLoopStarted = true;
            if (m_ReloadSettings.ProgressiveEmptyReload && progressive) {
                // A single round needs no loop: it goes in as the empty reload finishes, and the
                // reload is done.
                if (m_AmmoToAdd < 2) {
                    LoadRounds(1);
                    --m_AmmoToAdd;
                    UpdateAmmoInfo();
                    return true;
                }
                if (handler) {
                    handler->PlayCameraForces(m_CameraForces.ReloadStartCamForces);
                    handler->PlaySounds(m_GunAudio.ReloadStartSounds);
                }
                m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadStartDuration;
                if (animator) animator->SetTrigger("Start Reload");
            }
            // A plain empty reload keeps the end time its start step set.
        } else {
            m_ReloadLoopStarted = true;
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadDuration;
            if (handler) {
                handler->PlayCameraForces(m_CameraForces.ReloadLoopCamForces);
                handler->PlaySounds(m_GunAudio.ReloadSounds);
            }
            if (animator) animator->SetTrigger("Reload");
        }
        return false;
    }
    if (!(now >= m_ReloadLoopEndTime)) return false;
    // Everything goes in at once here. That includes a progressive weapon whose magazine is still
    // empty, unless ProgressiveEmptyReload asks for single rounds.
    if (!progressive || (MagazineCount() == 0 && !m_ReloadSettings.ProgressiveEmptyReload)) {
        LoadRounds(m_AmmoToAdd);
        m_AmmoToAdd = 0;
    } else {
        if (m_AmmoToAdd > 0) {
            // An inventory that gave nothing ends the reload here.
            if (LoadRounds(1) == 0)
                m_AmmoToAdd = 0;
            else
                --m_AmmoToAdd;
        }
        if (m_AmmoToAdd > 0) {
            if (handler) {
                handler->PlayCameraForces(m_CameraForces.ReloadLoopCamForces);
                handler->PlaySounds(m_GunAudio.ReloadSounds);
            }
            if (animator) animator->SetTrigger("Reload");
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadDuration;
        } else if (m_EndReload) {
            m_EndReload = false;
        } else {
            if (animator) animator->SetTrigger("End Reload");
            m_EndReload = true;
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadEndDuration;
            if (handler) {
                handler->PlayCameraForces(m_CameraForces.ReloadEndCamForces);
                handler->PlaySounds(m_GunAudio.ReloadEndSounds);
            }
        }
    }
    UpdateAmmoInfo();
    // During the end step m_AmmoToAdd is already 0, so without this check the reload would finish
    // before its closing animation.
    if (m_EndReload) return false;
    return m_AmmoToAdd == 0;
}

void ProjectileBasedWeapon::OnReloadEnd() {
    // A reload cut short may leave an end time in the future, which would make TryStartReloading
    // refuse until it had passed.
    m_ReloadLoopEndTime = eng::Time::Now();
    m_EndReload = false;
    m_ReloadLoopStarted = false;
    if (EquipmentHandler* handler = Handler()) {
        // Sounds and camera forces still waiting from unfinished steps must not play after the
        // reload is over.
        handler->ClearDelayedSounds();
        handler->ClearDelayedCamForces();
    }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::ProjectileBasedWeapon, "Tavrin::ProjectileBasedWeapon");
