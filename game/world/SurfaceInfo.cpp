/*
 * Describes a surface's textures and effects for loading, and answers two lookups on them: whether
 * a texture belongs to the surface, and which effect suits a kind of hit.
 */
#include "game/world/SurfaceInfo.h"

namespace Tavrin {

void SurfaceInfo::EffectPair::Describe(eng::TypeBuilder<EffectPair>& d) {
    d.Field("AudioEffect", &EffectPair::AudioEffect);
    d.Field("VisualEffect", &EffectPair::VisualEffect);
}

void SurfaceInfo::Describe(eng::TypeBuilder<SurfaceInfo>& d) {
    d.Field("RegisteredTextures", &SurfaceInfo::RegisteredTextures);
    d.Field("SoftFootstepEffect", &SurfaceInfo::SoftFootstepEffect);
    d.Field("HardFootstepEffect", &SurfaceInfo::HardFootstepEffect);
    d.Field("FallImpactEffect", &SurfaceInfo::FallImpactEffect);
    d.Field("BulletHitEffect", &SurfaceInfo::BulletHitEffect);
    d.Field("SlashEffect", &SurfaceInfo::SlashEffect);
    d.Field("StabEffect", &SurfaceInfo::StabEffect);
}

// HasTexture reads only this set, so call this again after changing RegisteredTextures. Clearing
// first drops names no longer registered, and duplicates collapse into one.
void SurfaceInfo::CacheTextures() {
    m_CachedTextures.clear();
    m_CachedTextures.insert(RegisteredTextures.begin(), RegisteredTextures.end());
}

// The pointer leads into this object and must not outlive it. A caller that dereferences it
// unchecked has to keep to values 0 to 5.
const SurfaceInfo::EffectPair* SurfaceInfo::Effect(SurfaceEffects kind) const {
    switch (kind) {
        case SurfaceEffects::SoftFootstep:
            return &SoftFootstepEffect;
        case SurfaceEffects::HardFootstep:
            return &HardFootstepEffect;
        case SurfaceEffects::FallImpact:
            return &FallImpactEffect;
        case SurfaceEffects::BulletHit:
            return &BulletHitEffect;
        case SurfaceEffects::Slash:
            return &SlashEffect;
        case SurfaceEffects::Stab:
            return &StabEffect;
        default:
            return nullptr;
    }
}

}  // namespace Tavrin
