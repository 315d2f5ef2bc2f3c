#pragma once

namespace Tavrin {

// The kind of effect a hit on a surface asks for.
enum class SurfaceEffects : int {
    SoftFootstep = 0,
    HardFootstep = 1,
    FallImpact = 2,
    BulletHit = 3,
    Slash = 4,
    Stab = 5,
    Hit = 6,
};

}  // namespace Tavrin
