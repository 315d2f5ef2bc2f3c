#pragma once
#include <cstdint>

#include "engine/anim/KeyframeCurve.h"
#include "engine/anim/KeyframeCurveField.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace Tavrin {

// The two settings records of a hit-scan gun.
struct GunSettings {
    // What one ray does to what it strikes, falling off with distance.
    struct HitscanImpact {
        float m_MaxDamage = 15;
        float m_MaxImpulse = 15;
        eng::KeyframeCurve m_DistanceCurve{{{0, 1, 0, 0}, {0.8f, 0.5f, 0, 0}, {1, 0, 0, 0}},
                                           eng::CurveInterpolation::Smooth};

        float GetDamageAtDistance(float distance, float maxDistance) const;
        float GetImpulseAtDistance(float distance, float maxDistance) const;
        // The fall-off factor at `distance`; a zero range counts as out of reach.
        float FallOff(float distance, float maxDistance) const;

        static void Describe(eng::TypeBuilder<HitscanImpact>& d);
    };

    struct Shooting {
        eng::LayerMask Mask = eng::kAllLayers;
        float MaxDistance = 150;
        std::int32_t RayCount = 1;
        HitscanImpact RayImpact;
        float AimThreeshold = 0.35f;
        eng::KeyframeCurve SpreadOverTime{{{0, 0.8f, 0, 0}, {1, 1, 0, 0}}, eng::CurveInterpolation::Smooth};
        float AimSpreadFactor = 0.8f;
        float CrouchSpreadFactor = 0.95f;
        float WalkSpreadFactor = 0.95f;
        float RunSpreadFactor = 0.95f;
        float JumpSpreadFactor = 1.5f;

        static void Describe(eng::TypeBuilder<Shooting>& d);
    };
};

}  // namespace Tavrin
