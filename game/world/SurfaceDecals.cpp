#include "game/world/SurfaceDecals.h"

#include "engine/render/DecalSystem.h"
#include "game/world/SurfaceInfo.h"

namespace Tavrin {

namespace {

// Installs itself before main runs; nothing takes it down, it lives as long as the program.
struct Installer {
    SurfaceDecals decals;
    Installer() {
        if (!ISurfaceDecals::Installed()) ISurfaceDecals::Install(&decals);
    }
} g_Installer;

}  // namespace

bool SurfaceDecals::Bleeds(const SurfaceInfo* surface) {
    return surface && (surface->m_Name == "flesh" || surface->m_Name == "ghost");
}

void SurfaceDecals::SpawnDecal(const eng::RayHit& hit, SurfaceEffects effect, const SurfaceInfo* surface) {
    if (effect != SurfaceEffects::BulletHit) return;
    if (Bleeds(surface))
        eng::DecalSystem::Spawn(hit, kBloodSize, eng::DecalKind::Blood);
    else
        eng::DecalSystem::Spawn(hit, kBulletHoleSize, eng::DecalKind::BulletHole);
}

}  // namespace Tavrin
