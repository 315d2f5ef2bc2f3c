#pragma once
#include "game/world/ISurfaceDecals.h"

namespace Tavrin {

// The game's marks on surfaces through the renderer's decals: a bullet hole where a shot struck a
// hard surface, blood where it struck flesh or the ghost. Blows and footsteps leave none. Installed
// for the whole run when the program starts.
class SurfaceDecals : public ISurfaceDecals {
public:
    static constexpr float kBulletHoleSize = 0.08f;
    static constexpr float kBloodSize = 0.35f;

    void SpawnDecal(const eng::RayHit& hit, SurfaceEffects effect, const SurfaceInfo* surface) override;

    // Whether `surface` bleeds rather than breaks.
    static bool Bleeds(const SurfaceInfo* surface);
};

}  // namespace Tavrin
