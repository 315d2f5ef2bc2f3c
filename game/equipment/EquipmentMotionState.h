/*
 * Holds the per-pose data that the physics handler turns into spring forces. On a pose change the
 * handler retunes both springs from here and adds the leaving pose's exit kicks and the new pose's
 * enter kicks; on each fixed step it then adds offset, bob and noise. The values are authoring
 * units, which the handler scales down before they reach the springs.
 */
#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/Spring.h"
#include "game/core/SpringForce.h"

namespace Tavrin {

// One pose of a held item's motion profile (idle, walk, run, aim, crouch): how stiff its springs
// are, where it sits, how it bobs and jitters, and the kicks of entering and leaving it.
struct EquipmentMotionState {
    struct OffsetModule {
        bool Enabled = true;
        eng::Vector3 PositionOffset{0};
        eng::Vector3 RotationOffset{0};
        // The inline body calls into the builder, so this header includes TypeRegistry.h instead
        // of forward declaring TypeBuilder.
        static void Describe(eng::TypeBuilder<OffsetModule>& d) {
            d.Field("Enabled", &OffsetModule::Enabled);
            d.Field("PositionOffset", &OffsetModule::PositionOffset);
            d.Field("RotationOffset", &OffsetModule::RotationOffset);
        }
    };

    // Position sways in x and z once per two steps and in y once per step; rotation has the
    // doubled rate on x instead.
    struct BobModule {
        bool Enabled = true;
        eng::Vector3 PositionAmplitude{0.35f, 0.5f, 0};
        eng::Vector3 RotationAmplitude{0.35f, 0.5f, 0};
        static void Describe(eng::TypeBuilder<BobModule>& d) {
            d.Field("Enabled", &BobModule::Enabled);
            d.Field("PositionAmplitude", &BobModule::PositionAmplitude);
            d.Field("RotationAmplitude", &BobModule::RotationAmplitude);
        }
    };

    // MaxJitter bounds a random shift of the sampling point, and NoiseSpeed scales how fast time
    // moves through the noise.
    struct NoiseModule {
        float MaxJitter = 0;
        float NoiseSpeed = 1;
        eng::Vector3 PosNoiseAmplitude{0};
        eng::Vector3 RotNoiseAmplitude{0};
        static void Describe(eng::TypeBuilder<NoiseModule>& d) {
            d.Field("MaxJitter", &NoiseModule::MaxJitter);
            d.Field("NoiseSpeed", &NoiseModule::NoiseSpeed);
            d.Field("PosNoiseAmplitude", &NoiseModule::PosNoiseAmplitude);
            d.Field("RotNoiseAmplitude", &NoiseModule::RotNoiseAmplitude);
        }
    };

    Spring::Data PositionSpring = Spring::Data::Default();
    Spring::Data RotationSpring = Spring::Data::Default();
    // When set, EntryOffset is held for EntryOffsetDuration seconds after entering the pose, then
    // Offset fades in. When clear, Offset applies at full strength from the first step.
    bool HasEntryOffset = false;
    float EntryOffsetDuration = 1;
    // Fraction of the remaining gap closed per second of step time: at 2 and a 0.02 s step, 4% per
    // step.
    float LerpToDefaultOffestSpeed = 2;
    OffsetModule EntryOffset;
    OffsetModule Offset;
    BobModule Bob;
    NoiseModule Noise;
    // EnterForce and ExitForce kick the rotation spring; the Pos pair below kicks the position
    // spring.
    SpringForce EnterForce = SpringForce::Default();
    SpringForce ExitForce = SpringForce::Default();
    SpringForce PosEnterForce = SpringForce::Default();
    SpringForce PosExitForce = SpringForce::Default();

    static void Describe(eng::TypeBuilder<EquipmentMotionState>& d) {
        d.Field("PositionSpring", &EquipmentMotionState::PositionSpring);
        d.Field("RotationSpring", &EquipmentMotionState::RotationSpring);
        d.Field("HasEntryOffset", &EquipmentMotionState::HasEntryOffset);
        d.Field("EntryOffsetDuration", &EquipmentMotionState::EntryOffsetDuration);
        d.Field("LerpToDefaultOffestSpeed", &EquipmentMotionState::LerpToDefaultOffestSpeed);
        d.Field("EntryOffset", &EquipmentMotionState::EntryOffset);
        d.Field("Offset", &EquipmentMotionState::Offset);
        d.Field("Bob", &EquipmentMotionState::Bob);
        d.Field("Noise", &EquipmentMotionState::Noise);
        d.Field("EnterForce", &EquipmentMotionState::EnterForce);
        d.Field("ExitForce", &EquipmentMotionState::ExitForce);
        d.Field("PosEnterForce", &EquipmentMotionState::PosEnterForce);
        d.Field("PosExitForce", &EquipmentMotionState::PosExitForce);
    }
};

}  // namespace Tavrin
