#pragma once
#include "engine/math/Math.h"
#include "game/core/SpringForce.h"
#include "game/equipment/EquipmentMotionState.h"
#include "game/equipment/FPEquipmentComponent.h"

namespace eng {
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The motion profile of a held item, on the root of its first-person object: where its pivot sits,
// how it sways, bobs, lands and steps, and its pose per movement state. The rig's physics handler
// reads it on every item change.
class EquipmentPhysics : public FPEquipmentComponent {
public:
    struct BaseSettings {
        eng::Vector3 PivotPosition{-0.006f, -0.1715f, 0.4f};
        eng::Vector3 BasePosOffset{0};
        eng::Vector3 BaseRotOffset{0};  // degrees
        static void Describe(eng::TypeBuilder<BaseSettings>& d);
    };
    struct InputModule {
        float LookInputMultiplier = 1;
        float MaxLookInput = 20;
        static void Describe(eng::TypeBuilder<InputModule>& d);
    };
    struct SwayModule {
        bool Enabled = true;
        float AimMultiplier = 0.2f;
        eng::Vector3 LookPositionSway{0};
        eng::Vector3 LookRotationSway{0};
        eng::Vector3 FallSway{0};
        eng::Vector3 StrafePositionSway{0};
        eng::Vector3 StrafeRotationSway{0};
        SpringForce JumpForce = SpringForce::Default();
        static void Describe(eng::TypeBuilder<SwayModule>& d);
    };
    struct FallImpactModule {
        bool Enabled = true;
        SpringForce PositionForce = SpringForce::Default();
        SpringForce RotationForce = SpringForce::Default();
        static void Describe(eng::TypeBuilder<FallImpactModule>& d);
    };
    struct StepForceModule {
        bool Enabled = true;
        SpringForce PositionForce = SpringForce::Default();
        SpringForce RotationForce = SpringForce::Default();
        static void Describe(eng::TypeBuilder<StepForceModule>& d);
    };

    static void Describe(eng::TypeBuilder<EquipmentPhysics>& d);

    EquipmentPhysics() = default;
    EquipmentPhysics(const EquipmentPhysics& other) = default;

    BaseSettings GeneralSettings;
    InputModule Input;
    SwayModule Sway;
    FallImpactModule FallImpact;
    StepForceModule WalkStepForce;
    StepForceModule CrouchStepForce;
    StepForceModule RunStepForce;
    EquipmentMotionState IdleState;
    EquipmentMotionState WalkState;
    EquipmentMotionState RunState;
    EquipmentMotionState AimState;
    EquipmentMotionState CrouchState;
};

}  // namespace Tavrin
