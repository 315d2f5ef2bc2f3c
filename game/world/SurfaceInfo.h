#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/core/SoundPlayer.h"
#include "game/items/ObjectTemplate.h"
#include "game/world/SurfaceEffects.h"

namespace Tavrin {

// One surface material (content/surfaces/NAME.json): the textures that identify it and the effect
// of each kind that a hit on it plays.
class SurfaceInfo {
public:
    struct EffectPair {
        SoundPlayer AudioEffect;
        ObjectTemplate VisualEffect;  // particles; may be unset
        static void Describe(eng::TypeBuilder<EffectPair>& d);
    };

    static void Describe(eng::TypeBuilder<SurfaceInfo>& d);

    // Texture identifiers: a procedural texture's name ("wood") or an image path under content/.
    std::vector<std::string> RegisteredTextures;
    EffectPair SoftFootstepEffect;
    EffectPair HardFootstepEffect;
    EffectPair FallImpactEffect;
    EffectPair BulletHitEffect;
    EffectPair SlashEffect;
    EffectPair StabEffect;

    void CacheTextures();
    bool HasTexture(const std::string& texture) const { return m_CachedTextures.count(texture) != 0; }
    // The effect of a kind that has one (SoftFootstep to Stab); null for Hit and unknown kinds.
    const EffectPair* Effect(SurfaceEffects kind) const;

    // Set when loaded: the file's name without folder and extension, and a per-run unique id.
    std::string m_Name;
    std::int64_t m_RuntimeId = 0;

private:
    std::unordered_set<std::string> m_CachedTextures;
};

}  // namespace Tavrin
