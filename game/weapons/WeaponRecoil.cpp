/*
 * Listens to the handler's use events and the player's fire-mode change, and turns them into
 * spring kicks, camera kicks and view movement. A successful use kicks at once through
 * AddImpulseRecoil, while the start and stop of a use move OnUpdate from adding the pattern's
 * climb to giving it back. m_RecoilToAdd carries the climb still owed between those two phases.
 * StopRecoil only sets a time; StepRecovery works out the rate once that time has come. OnStart
 * has to run first, since it finds the weapon, binds the springs and adds the listeners.
 */
#include "game/weapons/WeaponRecoil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/EquipmentPhysicsHandler.h"
#include "game/player/FirstPersonCamera.h"
#include "game/player/MouseLook.h"
#include "game/weapons/ProjectileBasedWeapon.h"

namespace Tavrin {

void WeaponRecoilModule::Describe(eng::TypeBuilder<WeaponRecoilModule>& d) {
    d.Field("RecoilOverTime", &WeaponRecoilModule::RecoilOverTime);
    d.Field("PositionSpring", &WeaponRecoilModule::PositionSpring);
    d.Field("RotationSpring", &WeaponRecoilModule::RotationSpring);
    d.Field("ShootForce", &WeaponRecoilModule::ShootForce);
    d.Field("AimShootForce", &WeaponRecoilModule::AimShootForce);
    d.Field("DryFireForce", &WeaponRecoilModule::DryFireForce);
    d.Field("ChangeFireModeForce", &WeaponRecoilModule::ChangeFireModeForce);
}

void CameraRecoilModule::Describe(eng::TypeBuilder<CameraRecoilModule>& d) {
    d.Field("AimMultiplier", &CameraRecoilModule::AimMultiplier);
    d.Field("RecoilPatternMultiplier", &CameraRecoilModule::RecoilPatternMultiplier);
    d.Field("RecoilPattern", &CameraRecoilModule::RecoilPattern);
    d.Field("RecoilControlDelay", &CameraRecoilModule::RecoilControlDelay);
    d.Field("RecoilControlDuration", &CameraRecoilModule::RecoilControlDuration);
    d.Field("SpringData", &CameraRecoilModule::SpringData);
    d.Field("ShootForce", &CameraRecoilModule::ShootForce);
    d.Field("ShootShake", &CameraRecoilModule::ShootShake);
}

void WeaponRecoil::Describe(eng::TypeBuilder<WeaponRecoil>& d) {
    d.Field("m_WeaponModelRecoil", &WeaponRecoil::m_WeaponModelRecoil);
    d.Field("m_CameraRecoil", &WeaponRecoil::m_CameraRecoil);
    d.Field("m_Model", &WeaponRecoil::m_Model);
    // Can be read by name, but the setter drops its value, so the climb cannot be overwritten
    // through the registry.
    d.Property<eng::Vector2>(
        "RecoilToAdd", [](const WeaponRecoil& r) { return r.m_RecoilToAdd; },
        [](WeaponRecoil&, eng::Vector2) {});
}

// Copies the settings only. Timers, flags, the weapon reference and the listening state keep their
// defaults, so the copy finds its own weapon and adds its own listeners in OnStart.
WeaponRecoil::WeaponRecoil(const WeaponRecoil& other)
    : FPEquipmentComponent(other),
      m_WeaponModelRecoil(other.m_WeaponModelRecoil),
      m_CameraRecoil(other.m_CameraRecoil),
      m_Model(other.m_Model) {}

// Looked up on every call rather than stored, so a kick follows whatever handler the item has at
// that moment.
Spring& WeaponRecoil::ModelPositionSpring() {
    EquipmentHandler* handler = Handler();
    EquipmentPhysicsHandler* motion = handler ? handler->PhysicsHandler() : nullptr;
    return motion ? motion->PositionSpring : m_PositionSpring;
}

Spring& WeaponRecoil::ModelRotationSpring() {
    EquipmentHandler* handler = Handler();
    EquipmentPhysicsHandler* motion = handler ? handler->PhysicsHandler() : nullptr;
    return motion ? motion->RotationSpring : m_RotationSpring;
}

void WeaponRecoil::OnStart() {
    m_AttachedWeapon = gameObject().GetComponent<ProjectileBasedWeapon>();
    EquipmentHandler* handler = Handler();
    const bool rigSprings = handler && handler->PhysicsHandler();
    // The component's own springs are bound only when the rig has none; otherwise two sets would
    // drive the held item. The model's current local pose becomes their rest pose, so it should be
    // at rest when this runs.
    if (eng::GameObject* model = rigSprings ? nullptr : m_Model.get()) {
        eng::Transform& t = model->transform();
        m_PositionSpring = Spring(Spring::Type::OverrideLocalPosition, &t, t.LocalPosition());
        m_RotationSpring = Spring(Spring::Type::OverrideLocalRotation, &t, t.LocalEulerAngles());
        m_PositionSpring.Adjust(m_WeaponModelRecoil.PositionSpring);
        m_RotationSpring.Adjust(m_WeaponModelRecoil.RotationSpring);
    }
    Listen(true);
    // The same spring data is passed for both arguments, so one authored setting serves the two.
    if (Tavrin::Player* player = Player())
        if (FirstPersonCamera* camera = player->Camera())
            camera->AdjustRecoilSettings(m_CameraRecoil.SpringData, m_CameraRecoil.SpringData);
}

void WeaponRecoil::OnDestroy() {
    Listen(false);
}

// Adds or removes the four listeners as one set. m_Listening makes a repeated call with the same
// value do nothing, so no listener is added twice.
void WeaponRecoil::Listen(bool add) {
    if (add == m_Listening) return;
    // Removal goes to the handler remembered when adding, because Handler() may by then give
    // another one or none.
    EquipmentHandler* handler = add ? Handler() : m_ListenedHandler.get();
    Tavrin::Player* player = Player();
    // Leaves before m_Listening is set, so a later call can still add the listeners.
    if (add && !handler) return;
    m_Listening = add;
    m_ListenedHandler = add ? handler : nullptr;
    // Built the same way for adding and removing, so that a removal names the same object and
    // method as the earlier addition.
    const Activity::Listener start(this, &WeaponRecoil::StartRecoil);
    const Activity::Listener stop(this, &WeaponRecoil::StopRecoil);
    const Message<bool, bool>::Callback used(this, &WeaponRecoil::AddImpulseRecoil);
    const Attempt<>::Listener modeChanged(this, &WeaponRecoil::OnFireModeChanged);
    if (add) {
        handler->UsingItem.AddStartListener(start);
        handler->UsingItem.AddStopListener(stop);
        handler->ItemUsed.AddListener(used);
        if (player) player->ChangeFireMode.AddListener(modeChanged);
    } else {
        if (handler) {
            handler->UsingItem.RemoveStartListener(start);
            handler->UsingItem.RemoveStopListener(stop);
            handler->ItemUsed.RemoveListener(used);
        }
        if (player) player->ChangeFireMode.RemoveListener(modeChanged);
    }
}

void WeaponRecoil::AddImpulseRecoil(bool successfully, bool continuously) {
    ProjectileBasedWeapon* weapon = m_AttachedWeapon.get();
    if (!weapon) return;
    Tavrin::Player* player = Player();
    const bool aiming = player && player->Aim.Active();
    if (successfully) {
        // The hip-fire spring settings are applied on the first shot of a run, or on the first
        // unaimed shot since the last StopRecoil. Aimed shots leave both the springs and the flag
        // alone.
        if ((weapon->continuouslyUsedTimes == 1 || !m_ChangedSpring) && !aiming) {
            ModelPositionSpring().Adjust(m_WeaponModelRecoil.PositionSpring);
            ModelRotationSpring().Adjust(m_WeaponModelRecoil.RotationSpring);
            m_ChangedSpring = true;
        }
        const int size = weapon->TryGetMagazineSize();
        // How far into the magazine this run of shots is: the 5th shot with a size of 20 gives
        // 0.25. The cast avoids integer division, and a size of zero or less gives 0 instead of
        // dividing by it.
        const float fraction =
            size > 0 ? static_cast<float>(weapon->continuouslyUsedTimes) / static_cast<float>(size) : 0.0f;
        const float m = m_WeaponModelRecoil.RecoilOverTime.Evaluate(fraction);
        (aiming ? m_WeaponModelRecoil.AimShootForce : m_WeaponModelRecoil.ShootForce)
            .PlayRecoilForce(m, ModelRotationSpring(), ModelPositionSpring());
        if (FirstPersonCamera* camera = player ? player->Camera() : nullptr) {
            camera->ApplyRecoil(m_CameraRecoil.ShootForce, aiming ? m_CameraRecoil.AimMultiplier : 1.0f);
            const CameraShakeSettings& shake = m_CameraRecoil.ShootShake;
            // Both amplitudes must be nonzero; a shake with only position or only rotation is not
            // played.
            if (glm::length(shake.PositionAmplitude) != 0 && glm::length(shake.RotationAmplitude) != 0)
                camera->DoShake(shake, 1);
        }
        return;
    }
    // A failed use that is only the continuation of a held one gives no dry-fire kick, so holding
    // on does not repeat it.
    if (continuously) return;
    EquipmentHandler* handler = Handler();
    const bool safety = weapon->SelectedFireMode == FireMode::Safety;
    const bool using_ = handler && handler->UsingItem.Active();
    // With rounds left, only the Safety mode counts as dry. With an empty magazine it is dry in
    // Safety, or whenever the use activity is not running.
    const bool dry = weapon->MagazineCount() > 0 ? safety : (!using_ || safety);
    if (dry)
        m_WeaponModelRecoil.DryFireForce.PlayRecoilForce(1, ModelRotationSpring(), ModelPositionSpring());
}

void WeaponRecoil::OnFireModeChanged() {
    m_WeaponModelRecoil.ChangeFireModeForce.PlayRecoilForce(1, ModelRotationSpring(), ModelPositionSpring());
}

// A new use forgets any climb still owed and cancels a recovery that is waiting for its delay.
void WeaponRecoil::StartRecoil() {
    m_RecoilStartTime = eng::Time::Now();
    m_AdditiveRecoilActive = true;
    m_RecoilToAdd = eng::Vector2(0);
    m_RecoveryPending = false;
}

void WeaponRecoil::StopRecoil() {
    m_ChangedSpring = false;
    m_AdditiveRecoilActive = false;
    m_RecoveryPending = true;
    // A use that stops at 10 with a delay of 1 starts recovering at 11, unless StartRecoil clears
    // the pending flag first.
    m_RecoveryStartTime = eng::Time::Now() + m_CameraRecoil.RecoilControlDelay;
}

// Steps only this component's own pair; the rig's springs are not advanced here.
void WeaponRecoil::OnFixedUpdate() {
    m_PositionSpring.StepPhysics();
    m_RotationSpring.StepPhysics();
}

void WeaponRecoil::StepRecovery() {
    if (!m_RecoveryPending || eng::Time::Now() < m_RecoveryStartTime) return;
    m_RecoveryPending = false;
    // The rate is divided by how long the use lasted; a zero duration gives the climb back at once.
    const float span = m_CameraRecoil.RecoilControlDuration * (eng::Time::Now() - m_RecoilStartTime);
    // The elapsed time includes the control delay: firing for 1 s with a delay of 1 and a duration
    // of 3 gives a span of 3 * 2 = 6, so an owed 12 yields a rate of 2.
    m_RecoilFrameRemove = span > 0 ? m_RecoilToAdd * (1.0f / span) : eng::Vector2(0);
    if (!(span > 0)) {
        EquipmentHandler* handler = Handler();
        EquipmentManager* manager = handler ? handler->EquipmentManager() : nullptr;
        // Only the vertical part is handed back to the view; the horizontal part is simply
        // dropped.
        if (MouseLook* look = manager ? manager->MouseLook() : nullptr) look->MoveCamera(m_RecoilToAdd.x, 0);
        m_RecoilToAdd = eng::Vector2(0);
        return;
    }
    m_RecoilControlActive = true;
}

void WeaponRecoil::OnUpdate() {
    m_PositionSpring.StepFrame();
    m_RotationSpring.StepFrame();
    // Comes before the early returns below, so a pending recovery is started even when there is no
    // pattern or weapon.
    StepRecovery();
    const auto& pattern = m_CameraRecoil.RecoilPattern;
    ProjectileBasedWeapon* weapon = m_AttachedWeapon.get();
    if (pattern.empty() || !weapon) return;
    EquipmentHandler* handler = Handler();
    EquipmentManager* manager = handler ? handler->EquipmentManager() : nullptr;
    MouseLook* look = manager ? manager->MouseLook() : nullptr;
    if (!look) return;
    const float dt = eng::Time::Delta();
    const auto sign = [](float v) { return v >= 0 ? 1.0f : -1.0f; };
    if (m_AdditiveRecoilActive) {
        const int last = static_cast<int>(pattern.size()) - 1;
        // Shot 1 uses entry 0, and shots past the end repeat the last entry: with 3 entries, shot
        // 7 uses entry 2. A count of 0 is also held at entry 0.
        const int i = std::clamp(weapon->continuouslyUsedTimes - 1, 0, last);
        // Scaled by the frame time, so the climb does not depend on frame rate. An x of -6 at 0.02
        // s moves -0.12, or -0.09 with an aim multiplier of 0.75, and the subtraction below then
        // adds 0.09 to the owed climb.
        eng::Vector2 a = pattern[static_cast<size_t>(i)] * m_CameraRecoil.RecoilPatternMultiplier * dt;
        Tavrin::Player* player = Player();
        if (player && player->Aim.Active()) a *= m_CameraRecoil.AimMultiplier;
        look->MoveCamera(a.x, a.y);
        const eng::Vector2 o = -look->LastMovement();
        m_RecoilToAdd -= a;
        for (int axis = 0; axis < 2; ++axis)
            if (m_RecoilToAdd[axis] != 0 && sign(o[axis]) != sign(m_RecoilToAdd[axis]))
                m_RecoilToAdd[axis] = std::max(0.0f, o[axis] + m_RecoilToAdd[axis]);
    } else if (m_RecoilControlActive) {
        const eng::Vector2 moved = look->LastMovement();
        for (int axis = 0; axis < 2; ++axis)
            if (m_RecoilToAdd[axis] != 0 && sign(moved[axis]) != sign(m_RecoilToAdd[axis]))
                m_RecoilToAdd[axis] = std::max(0.0f, moved[axis] + m_RecoilToAdd[axis]);
        // Taken after the player's own movement is counted, so the difference below holds only
        // this frame's recovery.
        const eng::Vector2 old = m_RecoilToAdd;
        for (int axis = 0; axis < 2; ++axis) {
            // The step is proportional to what is left, so it slows as it goes: 12 owed at rate 2
            // over 0.01 s becomes 11.76, and the view moves by 0.24. A long frame that would
            // overshoot past zero is stopped at zero.
            const float v = m_RecoilToAdd[axis] - dt * m_RecoilFrameRemove[axis] * m_RecoilToAdd[axis];
            m_RecoilToAdd[axis] = sign(v) != sign(old[axis]) ? 0.0f : v;
        }
        const eng::Vector2 delta = m_RecoilToAdd - old;
        look->MoveCamera(-delta.x, 0);
        const float sq = m_RecoilToAdd.x * m_RecoilToAdd.x + m_RecoilToAdd.y * m_RecoilToAdd.y;
        if (sq == 0.0f) m_RecoilControlActive = false;
    }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::WeaponRecoil, "Tavrin::WeaponRecoil");
