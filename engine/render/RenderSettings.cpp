/*
 * Lists the render settings by name, brings their values into range and turns them into post
 * effect bits. Validate edits the settings in place and logs what it changes. PostEffectsFor gives
 * the bits that the quality and the settings allow; PostActive takes such a mask and drops the
 * effects that the frame's PostState shows at zero strength.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/DecalSystem.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderFrame.h"

namespace eng {

// Validate's warnings repeat these names as plain strings, so a renamed setting has to be changed
// in both places.
void RenderSettings::Describe(TypeBuilder<RenderSettings>& d) {
    d.Field("ambientColor", &RenderSettings::ambientColor);
    d.Field("ambientIntensity", &RenderSettings::ambientIntensity);
    d.Field("fog", &RenderSettings::fog);
    d.Field("fogColor", &RenderSettings::fogColor);
    d.Field("fogStart", &RenderSettings::fogStart);
    d.Field("fogEnd", &RenderSettings::fogEnd);
    d.Field("fogDensity", &RenderSettings::fogDensity);
    d.Field("exposure", &RenderSettings::exposure);
    d.Field("toneMapping", &RenderSettings::toneMapping);
    d.Field("whitePoint", &RenderSettings::whitePoint);
    d.Field("maxShadowMaps", &RenderSettings::maxShadowMaps);
    d.Field("shadowResolution", &RenderSettings::shadowResolution);
    d.Field("shadowDepthBias", &RenderSettings::shadowDepthBias);
    d.Field("shadowSlopeBias", &RenderSettings::shadowSlopeBias);
    d.Field("shadowNormalOffset", &RenderSettings::shadowNormalOffset);
    d.Field("pointShadows", &RenderSettings::pointShadows);
    d.Field("pointShadowResolution", &RenderSettings::pointShadowResolution);
    d.Field("antiAliasing", &RenderSettings::antiAliasing);
    d.Field("vignette", &RenderSettings::vignette);
    d.Field("filmGrain", &RenderSettings::filmGrain);
    d.Field("aimBlur", &RenderSettings::aimBlur);
    d.Field("damageTint", &RenderSettings::damageTint);
    d.Field("decalBudget", &RenderSettings::decalBudget);
}

}  // namespace eng

namespace eng {
namespace {

// T is deduced from the value and both bounds together, so the bounds must be written in the
// setting's own type: 0.0f for a float, 0 for an int. lo must not exceed hi.
template <class T>
void Clamp(std::string_view where, const char* name, T& value, T lo, T hi) {
    const T fixed = std::clamp(value, lo, hi);
    if (fixed == value) return;
    Log::Warning("{}: render setting {} = {} is out of range, {} is used", where, name, value, fixed);
    value = fixed;
}

}  // namespace

void RenderSettings::Validate(std::string_view where) {
    // 1024 keeps a two-by-two atlas within the 2048 texels every GLES 3.0 device takes.
    Clamp(where, "shadowResolution", shadowResolution, 128, 1024);
    // The upper bound is also the size of FrameData::shadows.
    Clamp(where, "maxShadowMaps", maxShadowMaps, 0, kMaxShadowMaps);
    // Three sides across: 512 keeps the map within 2048 texels too.
    Clamp(where, "pointShadowResolution", pointShadowResolution, 64, 512);
    Clamp(where, "exposure", exposure, 0.01f, 100.0f);
    Clamp(where, "whitePoint", whitePoint, 0.1f, 100.0f);
    Clamp(where, "shadowDepthBias", shadowDepthBias, 0.0f, 100.0f);
    Clamp(where, "shadowSlopeBias", shadowSlopeBias, 0.0f, 100.0f);
    Clamp(where, "shadowNormalOffset", shadowNormalOffset, 0.0f, 20.0f);
    Clamp(where, "vignette", vignette, 0.0f, 1.0f);
    Clamp(where, "filmGrain", filmGrain, 0.0f, 0.5f);
    Clamp(where, "aimBlur", aimBlur, 0.0f, 4.0f);
    Clamp(where, "damageTint", damageTint, 0.0f, 1.0f);
    Clamp(where, "decalBudget", decalBudget, 0, DecalSystem::kMostDecals);
    // 0 is in range, so Clamp says nothing about it. A negative budget has become 0 by now and
    // gives both warnings.
    if (decalBudget == 0)
        Log::Warning("{}: render setting decalBudget = 0: no marks are left on surfaces", where);
}

int PostEffectsFor(RenderQuality q, const RenderSettings& s) {
    // The damage bit is settled first because it is the only one that Low keeps. With the default
    // settings Low gives 16, Medium 30 and High 31.
    int bits = s.damageTint > 0 ? kPostDamage : 0;
    if (q == RenderQuality::Low) return bits;
    if (q == RenderQuality::High && s.antiAliasing) bits |= kPostAntiAliasing;
    if (s.vignette > 0) bits |= kPostVignette;
    if (s.filmGrain > 0) bits |= kPostGrain;
    if (s.aimBlur > 0) bits |= kPostAimBlur;
    return bits;
}

// Only clears bits, so an effect ruled out by quality or settings stays out. Medium's 30 becomes
// 6, vignette and grain, while the player neither aims nor is hurt. The negated tests count NaN as
// nothing to show.
int PostActive(int effects, const PostState& state) {
    if (!(state.aimBlur > 0)) effects &= ~kPostAimBlur;
    if (!(state.damage > 0)) effects &= ~kPostDamage;
    return effects;
}

}  // namespace eng
