#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/PlayerComponent.h"
#include "game/core/Spring.h"

namespace eng {
template <class T>
class TypeBuilder;
class Transform;
}  // namespace eng

namespace Tavrin {

class EquipmentHandler;
class EquipmentPhysics;
struct EquipmentMotionState;

// On the first-person rig beside the equipment handler: two springs move the rig's "Pivot" with the
// held item's motion profile (sway, bob, steps, landing, jump kicks and a pose per movement state).
// Forces are worked out in the physics step; a frame only smooths the springs onto the pivot.
class EquipmentPhysicsHandler : public PlayerComponent {
public:
    struct GeneralSettings {
        float SpringLerpSpeed = 25;
        float PositionBobOffset = 0;     // radians
        float RotationBobOffset = 0.5f;  // radians
        float SpringForceMultiplier = 1;
        static void Describe(eng::TypeBuilder<GeneralSettings>& d);
    };

    // The states of a profile, by name; None before the first step of an item.
    enum class State : std::int32_t { None = 0, Idle = 1, Walk = 2, Run = 3, Aim = 4, Crouch = 5 };

    static void Describe(eng::TypeBuilder<EquipmentPhysicsHandler>& d);

    EquipmentPhysicsHandler() = default;
    // A copy keeps the settings; it finds its rig parts and builds its springs when created.
    EquipmentPhysicsHandler(const EquipmentPhysicsHandler& other);
    ~EquipmentPhysicsHandler() override;

    void ResetSpring();
    void SetOffset();
    // Shows a state regardless of movement, with its own bob clock; None goes back to normal.
    void SetStateToVisualize(State state, float speed);

    State CurrentState() const { return m_CurrentState; }
    EquipmentPhysics* Profile() const { return m_EquipmentPhysics.get(); }
    eng::Transform* Pivot() const { return m_Pivot.get(); }
    eng::Transform* Model() const { return m_Model.get(); }
    eng::Transform* Root() const { return m_Root.get(); }
    float BobPhase() const { return m_CurrentBobParam; }
    eng::Vector3 SwayVelocity() const { return m_SwayVelocity; }

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Spring PositionSpring;
    Spring RotationSpring;
    GeneralSettings m_GeneralSettings;
    State m_StateToVisualize = State::None;
    float m_VisualizationSpeed = 4;

private:
    const EquipmentMotionState* StateData(State state) const;
    void On_ChangeItem(bool selected);
    void OnUseEnd();
    void On_StepTaken();
    void On_Jump();
    void On_FallImpact(float impactSpeed);
    void OnDeath() { ResetSpring(); }
    void SelectState(float now);
    void ChangeState(State state, float now);
    void ApplyOffset(float dt, float now);
    void ApplyBob(float dt);
    void ApplySway(float dt);
    void ApplyNoise(float now);
    void ApplyStepForce();
    void Unsubscribe();

    eng::Ref<EquipmentHandler> m_FPHandler;
    eng::Ref<eng::Transform> m_Pivot;
    eng::Ref<eng::Transform> m_Model;
    eng::Ref<eng::Transform> m_Root;
    eng::Ref<Tavrin::Player> m_Subscribed;
    eng::Vector3 m_OriginalRootPosition{0};
    eng::Quaternion m_OriginalRootRotation{1, 0, 0, 0};
    eng::Vector3 m_ModelOriginalPos{0};
    eng::Vector2 m_LookInput{0};
    eng::Vector3 m_SwayVelocity{0};
    State m_CurrentState = State::None;
    eng::Ref<EquipmentPhysics> m_EquipmentPhysics;
    float m_ChangeToDefaultOffestTime = 0;
    float m_LerpedOffset = 0;
    eng::Vector3 m_StatePosition{0};
    eng::Vector3 m_StateRotation{0};
    int m_LastFootDown = 0;
    float m_CurrentBobParam = 0;
    bool m_FirstStepTriggered = false;
    bool m_Broken = false;  // no pivot or model: no motion at all
};

}  // namespace Tavrin
