#pragma once
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace Tavrin {

class Spring;

struct ForceJitter {
    float xJitter = 0;
    float yJitter = 0;
    float zJitter = 0;
    static void Describe(eng::TypeBuilder<ForceJitter>& d) {
        d.Field("xJitter", &ForceJitter::xJitter);
        d.Field("yJitter", &ForceJitter::yJitter);
        d.Field("zJitter", &ForceJitter::zJitter);
    }
};

// One recoil kick: a rotation and a position force (the position one in hundredths), jittered per
// axis and spread over `Distribution` physics steps.
struct RecoilForce {
    eng::Vector3 RotForce{0};
    eng::Vector3 PosForce{0};
    std::int32_t Distribution = 0;
    ForceJitter JitterForce;

    // Either spring may be null (an item without springs still gets its camera kick).
    void PlayRecoilForce(float multiplier, Spring* rotationSpring, Spring* positionSpring) const;
    void PlayRecoilForce(float multiplier, Spring& rotationSpring, Spring& positionSpring) const {
        PlayRecoilForce(multiplier, &rotationSpring, &positionSpring);
    }
    eng::Vector3 Jittered(eng::Vector3 force) const;

    static void Describe(eng::TypeBuilder<RecoilForce>& d) {
        d.Field("RotForce", &RecoilForce::RotForce);
        d.Field("PosForce", &RecoilForce::PosForce);
        d.Field("Distribution", &RecoilForce::Distribution);
        d.Field("JitterForce", &RecoilForce::JitterForce);
    }
};

}  // namespace Tavrin
