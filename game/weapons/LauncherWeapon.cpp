/*
 * Fires bodies instead of rays: a shot spends its round and plays its effects at once, while the
 * projectile itself leaves after a short wait. Shoot puts the launch into a small fixed set of
 * slots, and OnUpdate sends it off once its time has come, so a weapon that is not updated
 * launches only what finds no free slot. Aim, spread and position are read at the moment of
 * launch, not at the trigger pull. The base class keeps the magazine, which also decides whether
 * the loaded projectile is shown on the model.
 */
#include "game/weapons/LauncherWeapon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/weapons/ShaftedProjectile.h"

namespace Tavrin {

namespace {
// The model's nodes appear once it has loaded: looked for over the first frames only.
constexpr int kLoadedSearchFrames = 10;

// Searches depth first: a child's whole subtree is tried before its next sibling, and the root
// itself is not tested. Answers null when no node has the name.
eng::GameObject* FindNode(eng::GameObject& root, std::string_view name) {
    for (const auto& child : root.Children()) {
        if (child->Name() == name) return child.get();
        if (eng::GameObject* found = FindNode(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void LauncherWeapon::Describe(eng::TypeBuilder<LauncherWeapon>& d) {
    d.Inherit<ProjectileBasedWeapon>();
    d.Field("m_Launcher", &LauncherWeapon::m_Launcher);
    d.Field("m_Projectile", &LauncherWeapon::m_Projectile);
}

// Only settings are copied. Waiting launches and found nodes start empty, and m_WaitAfterLaunch
// holds its default until OnWeaponStart derives it again.
LauncherWeapon::LauncherWeapon(const LauncherWeapon& other)
    : ProjectileBasedWeapon(other), m_Launcher(other.m_Launcher), m_Projectile(other.m_Projectile) {}

void LauncherWeapon::OnWeaponStart() {
    ProjectileBasedWeapon::OnWeaponStart();
    // A negative delay counts as none.
    m_WaitAfterLaunch = std::max(0.0f, m_Projectile.SpawnDelay);
}

bool LauncherWeapon::Shoot(eng::Camera* camera) {
    // The base answers false for an empty magazine, and then no launch may be queued. After true
    // the round is already spent, so each path below must lead to a launch.
    if (!ProjectileBasedWeapon::Shoot(camera)) return false;
    const float due = eng::Time::Now() + m_WaitAfterLaunch;
    for (PendingLaunch& p : m_Pending)
        if (!p.due) {
            p = {camera, due, true};
            return true;
        }
    // More shots in flight than the launcher can hold: this one leaves at once.
    LaunchProjectile(camera);
    return true;
}

void LauncherWeapon::OnUpdate() {
    // The base goes first because its burst step can call Shoot: a shot queued there with no delay
    // still leaves in this same update, and ShowLoaded sees the magazine after it.
    ProjectileBasedWeapon::OnUpdate();
    ShowLoaded();
    const float now = eng::Time::Now();
    for (PendingLaunch& p : m_Pending)
        if (p.due && now >= p.time) {
            // Freeing the slot keeps the launch from repeating next frame and lets a later shot
            // use it.
            p.due = false;
            LaunchProjectile(p.camera.get());
        }
}

void LauncherWeapon::ShowLoaded() {
    if (!m_Loaded && m_LoadedSearches < kLoadedSearchFrames) {
        ++m_LoadedSearches;
        m_Loaded = FindNode(gameObject(), "Bolt");
    }
    eng::GameObject* loaded = m_Loaded.get();
    // A weapon that needs no ammunition shows its projectile all the time, since its magazine
    // count may stay 0.
    const bool show = !m_Ammo.NeedAmmoToUse || MagazineCount() > 0;
    if (loaded && loaded->ActiveSelf() != show) loaded->SetActive(show);
}

float LauncherWeapon::CurrentSpread() {
    float s = m_Launcher.ProjectileSpread;
    if (Tavrin::Player* player = Player()) {
        // Only the first active movement counts, in this order, while aiming multiplies on top.
        // With the default settings, running and aiming gives 1.5 * 0.95 * 0.8 = 1.14 degrees.
        if (player->Jump.Active())
            s *= m_Launcher.JumpSpreadFactor;
        else if (player->Run.Active())
            s *= m_Launcher.RunSpreadFactor;
        else if (player->Crouch.Active())
            s *= m_Launcher.CrouchSpreadFactor;
        else if (player->Walk.Active())
            s *= m_Launcher.WalkSpreadFactor;
        if (player->Aim.Active()) s *= m_Launcher.AimSpreadFactor;
    }
    return s;
}

void LauncherWeapon::LaunchProjectile(eng::Camera* camera) {
    eng::GameObject* projectileTemplate = m_Projectile.Projectile.Get();
    if (!projectileTemplate) {
        eng::Log::Error("No Projectile prefab assigned in the inspector! Please assign one.");
        return;
    }
    // Without a camera the weapon's own transform gives the aim.
    const eng::Transform& view = camera ? camera->transform() : transform();
    const float s = CurrentSpread();
    const eng::Ray centre =
        camera ? camera->ViewportPointToRay({0.5f, 0.5f}) : eng::Ray{view.Position(), view.Forward()};
    // Pitch and yaw are drawn separately, so the spread fills a square: at 1.5 degrees a corner
    // lies about 2.1 degrees off centre.
    const eng::Vector3 local(eng::Random::Range(-s, s), eng::Random::Range(-s, s), 0);
    const eng::Vector3 direction =
        eng::Vec::Normalized(eng::Quat::Euler(view.TransformVector(local)) * centre.direction);
    // The projectile starts at the weapon, not at the camera, with the offset measured along the
    // axes of the view.
    const eng::Vector3 position = transform().Position() + view.TransformVector(m_Projectile.SpawnOffset);
    eng::GameObject* copy =
        eng::Instantiate(*projectileTemplate, position, eng::Quat::LookRotation(direction));
    m_LastProjectile = copy;
    if (copy) {
        if (auto* body = copy->GetComponent<eng::RigidBody>()) {
            body->velocity = copy->transform().Forward() * m_Projectile.LaunchSpeed;
            body->angularVelocity = m_Projectile.AngularVelocity;
        } else {
            eng::Log::Warning(
                "{}: the launched projectile \"{}\" has no rigid body; it stays where it appears",
                gameObject().Path(), copy->Name());
        }
        if (auto* shafted = copy->GetComponent<ShaftedProjectile>()) {
            shafted->Launch(Player());
            // What stands right in front of the launcher is struck at once.
            shafted->CheckForSurfaces(view.Position(), view.Forward());
        } else if (auto* projectile = copy->GetComponent<Projectile>()) {
            projectile->Launch(Player());
        } else {
            eng::Log::Warning("{}: the launched \"{}\" is no projectile", gameObject().Path(), copy->Name());
        }
    }
    // The hit is empty because the projectile has yet to fly; listeners learn of the shot, not of
    // what it strikes.
    WeaponShoot.Send(eng::RayHit{});
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::LauncherWeapon, "Tavrin::LauncherWeapon");
