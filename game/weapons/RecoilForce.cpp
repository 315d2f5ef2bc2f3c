/*
 * Applies one kick to an item's springs: each force is jittered per axis, scaled by the multiplier
 * and handed to its spring.
 */
#include "game/weapons/RecoilForce.h"

#include "engine/core/Random.h"
#include "game/core/Spring.h"

namespace Tavrin {

eng::Vector3 RecoilForce::Jittered(eng::Vector3 f) const {
    // A component of 10 with jitter 0.2 lands between 8 and 12; zero stays zero.
    const auto jitter = [](float c, float j) { return c + c * eng::Random::Range(-j, j); };
    return {jitter(f.x, JitterForce.xJitter), jitter(f.y, JitterForce.yJitter),
            jitter(f.z, JitterForce.zJitter)};
}

void RecoilForce::PlayRecoilForce(float multiplier, Spring* rotationSpring, Spring* positionSpring) const {
    if (positionSpring) positionSpring->AddForce(Jittered(PosForce / 100.0f) * multiplier, Distribution);
    if (rotationSpring) rotationSpring->AddForce(Jittered(RotForce) * multiplier, Distribution);
}

}  // namespace Tavrin
