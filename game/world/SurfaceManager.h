#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/core/Singleton.h"
#include "game/world/SurfaceEffects.h"
#include "game/world/SurfaceInfo.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

class SurfaceEffect;

// Plays the effect (sound, particles) that fits the surface a hit struck. Footsteps, guns and
// melee weapons call SpawnEffect; while the level has no surface manager the call does nothing.
// The surface comes from a SurfaceIdentity marker, a terrain's strongest layer or the texture of
// the struck mesh's material; every effect object is made when the manager is created, in pools.
class SurfaceManager : public Singleton<SurfaceManager> {
public:
    static constexpr int kPooledKinds = 6;  // SoftFootstep .. Stab
    static constexpr float kEffectLifetime = 5;

    static void Describe(eng::TypeBuilder<SurfaceManager>& d);

    SurfaceManager() = default;
    SurfaceManager(const SurfaceManager& other);

    // At the hit point, facing along the hit normal, at `audioVolume`.
    static void SpawnEffect(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume);
    // The hit only chooses the surface; the effect plays at `position` and `rotation`.
    static void SpawnEffect(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume,
                            eng::Vector3 position, eng::Quaternion rotation);
    // By index into the loaded surfaces; an index out of range plays nothing.
    static void SpawnEffect(int surfaceId, SurfaceEffects effect, float audioVolume, eng::Vector3 position,
                            eng::Quaternion rotation);
    static const SurfaceInfo* GetSurfaceInfo(const eng::RayHit& hit);

    const SurfaceInfo* Internal_GetSurfaceInfo(const eng::RayHit& hit) const;
    int SurfaceCount() const { return static_cast<int>(m_Surfaces.size()); }
    const SurfaceInfo* Surface(int index) const;
    const SurfaceInfo* DefaultSurface() const { return m_DefaultSurfaceInfo; }
    int SurfaceIndex(const SurfaceInfo* surface) const;
    // The texture identifier a hit on a mesh or terrain reports, or null.
    static const std::string* GetMeshTextureId(const eng::RayHit& hit);

    // What the last effect played: its surface's name and its clip (tests and the console read them).
    std::string LastEffectSurface() const;
    std::string LastEffectClip() const;
    int EffectsPlayed() const { return m_EffectsPlayed; }

    void OnCreate() override;

    bool m_SpatializeAudio = false;
    std::string m_DefaultSurface;  // by name
    std::string m_SurfacesPath = "surfaces/";

protected:
    virtual void Internal_SpawnEffect(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume);
    virtual void Internal_SpawnEffectAt(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume,
                                        eng::Vector3 position, eng::Quaternion rotation);
    void SpawnAt(int surfaceIndex, SurfaceEffects effect, float audioVolume, eng::Vector3 position,
                 eng::Quaternion rotation);

private:
    void LoadSurfaces();
    void CacheSurfaceEffects();
    void CreatePoolForEffect(const std::string& name, const SurfaceInfo::EffectPair& effectPair, int poolSize,
                             bool autoShrink, const std::string& poolId);

    std::vector<std::shared_ptr<SurfaceInfo>> m_Surfaces;
    std::vector<std::array<std::string, kPooledKinds>> m_PoolIds;
    const SurfaceInfo* m_DefaultSurfaceInfo = nullptr;
    bool m_Loaded = false;
    const SurfaceInfo* m_LastSurface = nullptr;
    eng::Ref<SurfaceEffect> m_LastEffect;
    int m_EffectsPlayed = 0;
};

}  // namespace Tavrin
