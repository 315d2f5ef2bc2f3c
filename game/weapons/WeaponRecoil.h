#pragma once
#include <vector>

#include "engine/anim/KeyframeCurve.h"
#include "engine/anim/KeyframeCurveField.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/Spring.h"
#include "game/equipment/FPEquipmentComponent.h"
#include "game/player/CameraShakeSettings.h"
#include "game/weapons/RecoilForce.h"

namespace eng {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace eng

namespace Tavrin {

class ProjectileBasedWeapon;
class EquipmentHandler;

struct WeaponRecoilModule {
    eng::KeyframeCurve RecoilOverTime{{{0, 1, 0, 0}, {1, 1, 0, 0}}, eng::CurveInterpolation::Smooth};
    Spring::Data PositionSpring = Spring::Data::Default();
    Spring::Data RotationSpring = Spring::Data::Default();
    RecoilForce ShootForce;
    RecoilForce AimShootForce;
    RecoilForce DryFireForce;
    RecoilForce ChangeFireModeForce;
    static void Describe(eng::TypeBuilder<WeaponRecoilModule>& d);
};

struct CameraRecoilModule {
    float AimMultiplier = 0.75f;
    float RecoilPatternMultiplier = 1;
    std::vector<eng::Vector2> RecoilPattern;  // x vertical, y horizontal, degrees per second, by shot
    float RecoilControlDelay = 1;
    float RecoilControlDuration = 3;
    Spring::Data SpringData = Spring::Data::Default();
    RecoilForce ShootForce;
    CameraShakeSettings ShootShake;
    static void Describe(eng::TypeBuilder<CameraRecoilModule>& d);
};

// Turns each shot of the weapon on the same object into kicks: the held model springs back, the
// camera kicks (and shakes), and the view climbs by the pattern while firing; the climb is given
// back after firing stops. Also kicks the model on dry fire and on a fire-mode change.
class WeaponRecoil : public FPEquipmentComponent {
public:
    static void Describe(eng::TypeBuilder<WeaponRecoil>& d);

    WeaponRecoil() = default;
    WeaponRecoil(const WeaponRecoil& other);

    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void AddImpulseRecoil(bool successfully, bool continuously);
    void StartRecoil();
    void StopRecoil();
    void OnFireModeChanged();

    WeaponRecoilModule m_WeaponModelRecoil;
    CameraRecoilModule m_CameraRecoil;
    eng::Ref<ProjectileBasedWeapon> m_AttachedWeapon;
    bool m_ChangedSpring = false;
    bool m_AdditiveRecoilActive = false;
    bool m_RecoilControlActive = false;
    float m_RecoilStartTime = 0;
    eng::Vector2 m_RecoilToAdd{0};
    eng::Vector2 m_RecoilFrameRemove{0};
    // The held model kicked when the rig has no motion springs (the item's "Model" child).
    eng::Ref<eng::GameObject> m_Model;

    // The item springs the kicks go to: the rig's motion springs when it has them, else this
    // component's own pair on m_Model.
    Spring& ModelPositionSpring();
    Spring& ModelRotationSpring();

private:
    void Listen(bool add);
    void StepRecovery();

    Spring m_PositionSpring;
    Spring m_RotationSpring;
    eng::Ref<EquipmentHandler> m_ListenedHandler;
    bool m_Listening = false;
    bool m_RecoveryPending = false;
    float m_RecoveryStartTime = 0;
};

}  // namespace Tavrin
