#pragma once
#include "engine/physics/Physics.h"
#include "game/core/Singleton.h"
#include "game/world/SurfaceEffects.h"

namespace Tavrin {

// Plays the effect (sound, particles) that fits the surface a hit struck. Footsteps, guns and
// melee weapons call SpawnEffect; while the level has no surface manager the call does nothing.
class SurfaceManager : public Singleton<SurfaceManager> {
public:
    // At the hit point, facing along the hit normal, at `audioVolume`.
    static void SpawnEffect(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume);

protected:
    virtual void Internal_SpawnEffect(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume) = 0;
};

}  // namespace Tavrin
