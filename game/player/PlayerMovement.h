#pragma once
#include "engine/anim/KeyframeCurve.h"
#include "engine/anim/KeyframeCurveField.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/core/Delegate.h"
#include "game/core/PlayerComponent.h"

namespace Tavrin {

// Moves the first-person player with the capsule controller: move input becomes a desired velocity
// with acceleration and damping, plus gravity, jumps, crouching, sliding and step counting. Publishes
// grounding, velocity, landings and steps on the player and answers its run, jump and crouch requests.
class PlayerMovement : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<PlayerMovement>& d);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnControllerHit(const eng::ControllerHit& hit) override;
    void OnTriggerEnter(eng::Collider& other) override;

    bool IsGrounded() const;
    eng::Vector3 Velocity() const;
    eng::Vector3 SurfaceNormal() const { return m_SurfaceNormal; }
    float SlopeLimit() const;
    float DefaultHeight() const { return m_DefaultHeight; }

    // Capsule height `height`, centre half-way up, feet where they are.
    void SetHeight(float height);
    // Whether a sphere of the capsule's radius swept up from the head (or down from the feet) over
    // `maxDistance` meets anything of the obstacle mask.
    bool DoCollisionCheck(bool checkAbove, float maxDistance) const;
    bool DoCollisionCheck(bool checkAbove, float maxDistance, eng::RayHit& hit) const;

    // State, for the camera, the console and tests.
    eng::Vector3 DesiredVelocityLocal() const { return m_DesiredVelocityLocal; }
    eng::Vector3 SlideVelocity() const { return m_SlideVelocity; }
    eng::CollisionFlags LastCollisionFlags() const { return m_CollisionFlags; }
    float LastLandTime() const { return m_LastLandTime; }
    float NextTimeCanCrouch() const { return m_NextTimeCanCrouch; }
    float CurrentStepLength() const { return m_CurrentStepLength; }
    float DistMovedSinceLastCycleEnded() const { return m_DistMovedSinceLastCycleEnded; }

    eng::Ref<eng::CharacterController> m_Controller;
    eng::LayerMask m_ObstacleCheckMask = eng::kAllLayers;
    float m_Acceleration = 5;
    float m_Damping = 8;
    float m_AirborneControl = 0.15f;
    float m_StepLength = 1.2f;
    float m_ForwardSpeed = 2.5f;
    float m_BackSpeed = 2.5f;
    float m_SideSpeed = 2.5f;
    // Speed factor by slope angle / slope limit.
    eng::KeyframeCurve m_SlopeSpeedMult{{{0, 1, 0, 0}, {1, 1, 0, 0}}, eng::CurveInterpolation::Linear};
    float m_AntiBumpFactor = 1;
    bool m_EnableRunning = true;
    float m_RunSpeed = 4.5f;
    float m_RunStepLength = 1.9f;
    bool m_EnableJumping = true;
    float m_JumpHeight = 1;
    float m_JumpTimer = 0.3f;
    bool m_EnableCrouching = false;
    float m_CrouchSpeedMult = 0.7f;
    float m_CrouchStepLength = 0.8f;
    float m_CrouchHeight = 1;
    float m_CrouchDuration = 0.3f;
    bool m_EnableSliding = false;
    float m_SlideTreeshold = 32;
    float m_SlideSpeed = 15;
    float m_Gravity = 20;
    float m_UncrouchedHeight = 0;

private:
    bool TryRun();
    bool TryJump();
    bool TryCrouch();
    bool TryUncrouch();
    void KeepRunRule(Tavrin::Player& p);
    void OnGroundingChanged(bool grounded);
    void OnDeath();

    eng::Vector3 CalcTargetVelocity(eng::Vector2 input) const;
    void UpdateAirborneMovement(eng::Vector3 target, float dt);
    void UpdateGroundedMovement(eng::Vector3 target, float dt);
    // Where the player faces: the yaw of its view (the camera rig, else its own), never a pitch.
    eng::Quaternion Heading() const;

    eng::Vector3 m_SurfaceNormal{0, 1, 0};
    float m_DefaultHeight = 0;
    eng::Vector3 m_DesiredVelocityLocal{0};
    eng::Vector3 m_SlideVelocity{0};
    eng::CollisionFlags m_CollisionFlags = eng::CollisionFlags::None;
    bool m_PreviouslyGrounded = false;
    float m_LastLandTime = 0;
    float m_NextTimeCanCrouch = 0;
    float m_DistMovedSinceLastCycleEnded = 0;
    float m_CurrentStepLength = 0;

    eng::Ref<Tavrin::Player> m_Subscribed;
    // The run answerer we put in force, and the other rule it includes (if any).
    TryerDelegate m_RunTryer;
    TryerDelegate m_OtherRunTryer;
};

}  // namespace Tavrin
