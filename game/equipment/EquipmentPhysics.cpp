/*
 * Tells the type registry how a held item's motion profile is laid out. Each settings module lists
 * its own members, and the profile's Describe then lists the modules and poses as fields, so the
 * description nests the way the data does. The closing macro registers the whole type under its
 * qualified name.
 */
#include "game/equipment/EquipmentPhysics.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void EquipmentPhysics::BaseSettings::Describe(eng::TypeBuilder<BaseSettings>& d) {
    d.Field("PivotPosition", &BaseSettings::PivotPosition);
    d.Field("BasePosOffset", &BaseSettings::BasePosOffset);
    d.Field("BaseRotOffset", &BaseSettings::BaseRotOffset);
}

// MaxLookInput limits the length of the look vector after LookInputMultiplier has been applied, so
// raising the multiplier alone cannot exceed the limit.
void EquipmentPhysics::InputModule::Describe(eng::TypeBuilder<InputModule>& d) {
    d.Field("LookInputMultiplier", &InputModule::LookInputMultiplier);
    d.Field("MaxLookInput", &InputModule::MaxLookInput);
}

void EquipmentPhysics::SwayModule::Describe(eng::TypeBuilder<SwayModule>& d) {
    d.Field("Enabled", &SwayModule::Enabled);
    d.Field("AimMultiplier", &SwayModule::AimMultiplier);
    d.Field("LookPositionSway", &SwayModule::LookPositionSway);
    d.Field("LookRotationSway", &SwayModule::LookRotationSway);
    d.Field("FallSway", &SwayModule::FallSway);
    d.Field("StrafePositionSway", &SwayModule::StrafePositionSway);
    d.Field("StrafeRotationSway", &SwayModule::StrafeRotationSway);
    d.Field("JumpForce", &SwayModule::JumpForce);
}

void EquipmentPhysics::FallImpactModule::Describe(eng::TypeBuilder<FallImpactModule>& d) {
    d.Field("Enabled", &FallImpactModule::Enabled);
    d.Field("PositionForce", &FallImpactModule::PositionForce);
    d.Field("RotationForce", &FallImpactModule::RotationForce);
}

void EquipmentPhysics::StepForceModule::Describe(eng::TypeBuilder<StepForceModule>& d) {
    d.Field("Enabled", &StepForceModule::Enabled);
    d.Field("PositionForce", &StepForceModule::PositionForce);
    d.Field("RotationForce", &StepForceModule::RotationForce);
}

// The three step forces share one module type and the five poses share EquipmentMotionState, so a
// member added to either needs describing once, in that type. A member added to the profile itself
// needs its own entry here.
void EquipmentPhysics::Describe(eng::TypeBuilder<EquipmentPhysics>& d) {
    d.Field("GeneralSettings", &EquipmentPhysics::GeneralSettings);
    d.Field("Input", &EquipmentPhysics::Input);
    d.Field("Sway", &EquipmentPhysics::Sway);
    d.Field("FallImpact", &EquipmentPhysics::FallImpact);
    d.Field("WalkStepForce", &EquipmentPhysics::WalkStepForce);
    d.Field("CrouchStepForce", &EquipmentPhysics::CrouchStepForce);
    d.Field("RunStepForce", &EquipmentPhysics::RunStepForce);
    d.Field("IdleState", &EquipmentPhysics::IdleState);
    d.Field("WalkState", &EquipmentPhysics::WalkState);
    d.Field("RunState", &EquipmentPhysics::RunState);
    d.Field("AimState", &EquipmentPhysics::AimState);
    d.Field("CrouchState", &EquipmentPhysics::CrouchState);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EquipmentPhysics, "Tavrin::EquipmentPhysics");
