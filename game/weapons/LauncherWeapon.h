#pragma once
#include <array>

#include "engine/core/Ref.h"
#include "game/weapons/LauncherSettings.h"
#include "game/weapons/ProjectileBasedWeapon.h"
#include "game/weapons/ProjectileSettings.h"

namespace eng {
class GameObject;
}

namespace Tavrin {

// A weapon that fires bodies instead of rays (a crossbow): each shot sends a copy of its projectile
// off along the view, a little spread, a moment after the trigger.
class LauncherWeapon : public ProjectileBasedWeapon {
public:
    static constexpr int kMaxPendingLaunches = 4;

    static void Describe(eng::TypeBuilder<LauncherWeapon>& d);

    LauncherWeapon() = default;
    LauncherWeapon(const LauncherWeapon& other);

    bool Shoot(eng::Camera* camera) override;
    void OnWeaponStart() override;
    void OnUpdate() override;

    // The spread of the next projectile in degrees, from movement and aiming.
    float CurrentSpread();
    // The projectile of the last launch (null before one, or once it is gone).
    eng::GameObject* LastProjectile() const { return m_LastProjectile.get(); }

    LauncherSettings m_Launcher;
    ProjectileSettings m_Projectile;
    float m_WaitAfterLaunch = 0.3f;

private:
    void LaunchProjectile(eng::Camera* camera);
    // Shows the model's loaded projectile (its "Bolt" node) only while the magazine holds one.
    void ShowLoaded();

    struct PendingLaunch {
        eng::Ref<eng::Camera> camera;
        float time = 0;
        bool due = false;
    };
    std::array<PendingLaunch, kMaxPendingLaunches> m_Pending;
    eng::Ref<eng::GameObject> m_LastProjectile;
    eng::Ref<eng::GameObject> m_Loaded;
    int m_LoadedSearches = 0;
};

}  // namespace Tavrin
