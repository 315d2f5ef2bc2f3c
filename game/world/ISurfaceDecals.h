#pragma once
#include "engine/physics/Physics.h"
#include "game/world/SurfaceEffects.h"

namespace Tavrin {

class SurfaceInfo;

// Where an impact leaves a mark (a bullet hole, a scorch). The renderer's decals install one; until
// then every impact goes on without a mark. Called after the impact's sound and particles.
class ISurfaceDecals {
public:
    virtual ~ISurfaceDecals() = default;
    // `surface` is the surface the hit was resolved to (null when none was found).
    virtual void SpawnDecal(const eng::RayHit& hit, SurfaceEffects effect, const SurfaceInfo* surface) = 0;

    // The installed spawner, or null; the installer removes itself before it goes away.
    static ISurfaceDecals* Installed() { return s_Installed; }
    static void Install(ISurfaceDecals* decals) { s_Installed = decals; }
    static void Spawn(const eng::RayHit& hit, SurfaceEffects effect, const SurfaceInfo* surface) {
        if (s_Installed) s_Installed->SpawnDecal(hit, effect, surface);
    }

private:
    static inline ISurfaceDecals* s_Installed = nullptr;
};

}  // namespace Tavrin
