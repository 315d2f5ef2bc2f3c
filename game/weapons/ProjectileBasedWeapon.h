#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/core/Message.h"
#include "game/equipment/EquipmentItem.h"
#include "game/weapons/CameraForcesModule.h"
#include "game/weapons/FireModeSettings.h"
#include "game/weapons/ReloadSettings.h"
#include "game/weapons/WeaponAudioSetttings.h"

namespace eng {
template <class T>
class TypeBuilder;
class Camera;
}  // namespace eng

namespace Tavrin {

// Base of every weapon that fires in shots: fire modes and their rates, bursts, dry fire, the
// magazine kept in the held inventory item's "Ammo" property, automatic reload and the reload steps
// (all at once or one round per step).
class ProjectileBasedWeapon : public EquipmentItem {
public:
    static void Describe(eng::TypeBuilder<ProjectileBasedWeapon>& d);

    ProjectileBasedWeapon() = default;
    ProjectileBasedWeapon(const ProjectileBasedWeapon& other);

    bool TryUseOnce(eng::Camera* camera) override;
    bool TryUseContinuously(eng::Camera* camera) override;
    bool CanAim() override;
    void OnAimStart() override;
    void OnAimEnd() override;
    void OnUseEnd() override;
    bool TryStartReloading() override;
    bool IsDoneReloading() override;
    void OnReloadEnd() override;
    float GetTimeBetweenUses() override;

    // Fires one shot; answers whether a round was actually fired (a weapon without ammunition
    // always fires). Nothing that follows a shot may happen when this answers false.
    virtual bool Shoot(eng::Camera* camera);
    // Makes the waits and the use threshold from the settings (at start and after every edit).
    virtual void OnWeaponStart();

    void OnStart() override;
    void OnUpdate() override;

    // Rounds in the magazine (the integer part of "Ammo"); 0 without the property.
    int MagazineCount() const;
    // Puts `rounds` (within the magazine size) into the magazine without touching the inventory.
    void SetMagazineCount(int rounds);
    // Shots of this use over the magazine size; 0 for a magazine size of 0.
    float UsedFraction() const;
    // The shortest time between two shots in `mode`.
    float UseThresholdFor(FireMode mode) const;
    bool BurstRunning() const { return m_BurstShotsLeft > 0; }
    // Where the last shot ended when it struck nothing (the far end of its ray); null if unknown.
    virtual const eng::Vector3* LastShotEnd() const { return nullptr; }

    Message<eng::RayHit> WeaponShoot;
    FireMode SelectedFireMode = FireMode::SemiAuto;
    FireModeSettings fireMode;
    ReloadSettings m_ReloadSettings;
    CameraForcesModule m_CameraForces;
    WeaponAudioSetttings m_GunAudio;
    int continuouslyUsedTimes = 0;
    float nextTimeCanAim = 0;
    bool m_ReloadLoopStarted = false;
    float m_ReloadLoopEndTime = 0;
    float m_ReloadStartTime = 0;
    bool m_EndReload = false;
    float m_BurstWait = 0.1f;
    float m_FireWait = 0.52f;
    int m_CurrentFireAnimIndex = 0;

protected:
    // Takes `count` rounds from the inventory into the magazine; answers how many really came.
    int LoadRounds(int count);
    void StartBurst(eng::Camera* camera);
    void StepBurst();
    void StepAutoReload();

private:
    int m_BurstShotsLeft = 0;
    float m_NextBurstShotTime = 0;
    eng::Ref<eng::Camera> m_BurstCamera;
    bool m_AutoReloadPending = false;
    float m_AutoReloadTime = 0;
    bool m_Started = false;
};

}  // namespace Tavrin
