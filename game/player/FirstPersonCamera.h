#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/core/Spring.h"
#include "game/core/SpringForce.h"
#include "game/core/SpringSettings.h"
#include "game/player/CameraHeadBob.h"
#include "game/player/CameraShake.h"
#include "game/player/CameraShakeSettings.h"
#include "game/player/ShakeEventData.h"

namespace eng {
class Camera;
}

namespace Tavrin {

class Player;
struct HealthEventData;

// Gives the first-person view its life: eight springs move the camera's local pose, so that jumps,
// landings, hits, steps, explosions, shakes and recoil move the view and settle back. Sits on the
// camera rig; the player is a scene reference.
class FirstPersonCamera : public eng::Component {
public:
    struct SpringsModule {
        float SpringLerpSpeed = 25;
        SpringSettings ForceSprings = SpringSettings::Default();
        SpringSettings HeadbobSprings = SpringSettings::Default();
        static void Describe(eng::TypeBuilder<SpringsModule>& d);
    };
    struct HeadbobsModule {
        CameraHeadBob WalkHeadbob;
        CameraHeadBob CrouchHeadbob;
        CameraHeadBob RunHeadbob;
        static void Describe(eng::TypeBuilder<HeadbobsModule>& d);
    };
    struct ShakesModule {
        Spring::Data ShakeSpringSettings = Spring::Data::Default();
        CameraShakeSettings ExplosionShake;
        CameraShakeSettings DeathShake;
        static void Describe(eng::TypeBuilder<ShakesModule>& d);
    };
    struct FallImpactModule {
        // Landing speed below which nothing happens, and the landing speed of the full effect.
        eng::Vector2 FallImpactRange{0};
        SpringForce PosForce = SpringForce::Default();
        SpringForce RotForce = SpringForce::Default();
        static void Describe(eng::TypeBuilder<FallImpactModule>& d);
    };
    struct JumpForceModule {
        SpringForce PosForce = SpringForce::Default();
        SpringForce RotForce = SpringForce::Default();
        static void Describe(eng::TypeBuilder<JumpForceModule>& d);
    };
    struct GettingHitForceModule {
        float PosForce = 0;
        float RotForce = 0;
        static void Describe(eng::TypeBuilder<GettingHitForceModule>& d);
    };

    static void Describe(eng::TypeBuilder<FirstPersonCamera>& d);

    FirstPersonCamera() = default;
    // Copies carry the authored settings; springs, shakes and subscriptions are made by the copy itself.
    FirstPersonCamera(const FirstPersonCamera& other);

    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Mute the bob for a second, then push the force springs (spread over `distribution` steps).
    void AddPositionForce(eng::Vector3 positionForce, int distribution = 1);
    void AddRotationForce(eng::Vector3 rotationForce, int distribution = 1);
    void AddPositionForce(const SpringForce& force) { AddPositionForce(force.Force, force.Distribution); }
    void AddRotationForce(const SpringForce& force) { AddRotationForce(force.Force, force.Distribution); }
    void DoShake(const CameraShakeSettings& shake, float scale);
    void AddExplosionShake(float scale);
    // The weapon's recoil force plays itself on the two recoil springs (rotation first).
    template <class RecoilForce>
    void ApplyRecoil(const RecoilForce& force, float forceMultiplier) {
        force.PlayRecoilForce(forceMultiplier, m_RotationRecoilSpring, m_PositionRecoilSpring);
    }
    void AdjustRecoilSettings(const Spring::Data& rotSpringData, const Spring::Data& posSpringData);
    // A ray from the camera along its forward direction.
    bool Raycast(float maxDistance, eng::LayerMask mask, eng::RayHit* hit,
                 eng::TriggerMode triggers = eng::TriggerMode::Default) const;

    // The aiming bob in force, or null; the equipment sets it from the wielded item (a copy is kept).
    const CameraHeadBob* AimHeadBob() const { return m_AimHeadBob ? &*m_AimHeadBob : nullptr; }
    void SetAimHeadBob(const CameraHeadBob* bob);

    eng::Camera* Camera() const { return m_Camera.get(); }
    Tavrin::Player* GetPlayer() const { return m_Player.get(); }

    // Read access for the equipment and for tests.
    Spring& PositionForceSpring() { return m_PositionSpring_Force; }
    Spring& RotationForceSpring() { return m_RotationSpring_Force; }
    Spring& PositionHeadbobSpring() { return m_PositionSpring_Headbob; }
    Spring& RotationHeadbobSpring() { return m_RotationSpring_Headbob; }
    Spring& PositionShakeSpring() { return m_PositionShakeSpring; }
    Spring& RotationShakeSpring() { return m_RotationShakeSpring; }
    Spring& PositionRecoilSpring() { return m_PositionRecoilSpring; }
    Spring& RotationRecoilSpring() { return m_RotationRecoilSpring; }
    const std::vector<CameraShake>& Shakes() const { return m_Shakes; }
    const CameraHeadBob* CurrentHeadbob() const { return m_CurrentHeadbob; }
    float FadeInBobMult() const { return m_FadeInBobMult; }
    float FadeOutBobMult() const { return m_FadeOutBobMult; }
    eng::Vector3 FadeInBobPos() const { return m_FadeInBob_Pos; }
    eng::Vector3 FadeOutBobPos() const { return m_FadeOutBob_Pos; }
    float FadeInStartTime() const { return m_FadeInStartTime; }
    float CurrentBobParam() const { return m_CurrentBobParam; }
    std::int32_t LastFootDown() const { return m_LastFootDown; }

    eng::Ref<eng::Camera> m_Camera;
    eng::Ref<Tavrin::Player> m_Player;
    SpringsModule m_Springs;
    HeadbobsModule m_Headbobs;
    ShakesModule m_CamShakes;
    FallImpactModule m_FallImpact;
    JumpForceModule m_JumpForce;
    GettingHitForceModule m_GettingHitForce;

private:
    void Subscribe();
    void Unsubscribe();
    void StepHeadbob(float dt);
    void StepShakes();
    // Hands the bob in force over to the fade-out.
    void FadeOutCurrentBob();
    eng::Transform* CameraTransform() const;

    void OnFallImpact(float landingSpeed);
    void OnJumpStart();
    void OnAimStart();
    void OnMoveCycleEnded();
    void OnMoveCycleChanged(float cycle);
    void OnHit(const HealthEventData& data);
    void OnDeath();
    void OnShake(const ShakeEventData& shake);

    Spring m_PositionSpring_Force;
    Spring m_RotationSpring_Force;
    Spring m_PositionSpring_Headbob;
    Spring m_RotationSpring_Headbob;
    Spring m_PositionShakeSpring;
    Spring m_RotationShakeSpring;
    Spring m_PositionRecoilSpring;
    Spring m_RotationRecoilSpring;

    std::optional<CameraHeadBob> m_AimHeadBob;
    const CameraHeadBob* m_CurrentHeadbob = nullptr;
    float m_CurrentBobParam = 0;
    eng::Vector3 m_FadeOutBob_Pos{0};
    eng::Vector3 m_FadeOutBob_Rot{0};
    eng::Vector3 m_FadeInBob_Pos{0};
    eng::Vector3 m_FadeInBob_Rot{0};
    float m_FadeOutBobMult = 0;
    float m_FadeInBobMult = 0;
    float m_FadeInStartTime = 0;
    std::int32_t m_LastFootDown = 0;
    std::vector<CameraShake> m_Shakes;

    // The player we listen to, so that we can stop listening when either goes.
    eng::Ref<Tavrin::Player> m_Subscribed;
};

}  // namespace Tavrin
