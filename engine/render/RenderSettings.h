#pragma once
#include "engine/core/NamedEnum.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace eng {

enum class FogMode { Off = 0, Linear = 1, Exponential = 2, ExponentialSquared = 3 };
template <>
struct EnumNames<FogMode> {
    static constexpr std::pair<std::string_view, FogMode> names[] = {{"off", FogMode::Off},
                                                                     {"linear", FogMode::Linear},
                                                                     {"exp", FogMode::Exponential},
                                                                     {"exp2", FogMode::ExponentialSquared}};
};

enum class ToneMapping { None = 0, Reinhard = 1, Aces = 2 };
template <>
struct EnumNames<ToneMapping> {
    static constexpr std::pair<std::string_view, ToneMapping> names[] = {
        {"none", ToneMapping::None}, {"reinhard", ToneMapping::Reinhard}, {"aces", ToneMapping::Aces}};
};

// Scene-wide look, from the scene file's settings: "render": {"ambientColor": [...], "fog": "linear", ...}.
// The defaults keep an unlit building dark.
struct RenderSettings {
    static void Describe(TypeBuilder<RenderSettings>& d);
    // Brings values outside what the renderer can do back into range, one warning each.
    void Validate(std::string_view where);

    Color ambientColor{0.06f, 0.06f, 0.07f, 1};
    float ambientIntensity = 1;
    FogMode fog = FogMode::Off;
    Color fogColor{0.02f, 0.02f, 0.025f, 1};
    float fogStart = 5;
    float fogEnd = 40;
    float fogDensity = 0.05f;

    // Lighting is done in linear light and encoded as sRGB. Ambient is linear radiance; light and
    // material colours are sRGB, light intensities linear.
    float exposure = 1;
    ToneMapping toneMapping = ToneMapping::Reinhard;
    float whitePoint = 4;  // Reinhard: the linear value shown as full white

    // Spot lights with `shadows` on get a shadow map, the most important few per frame.
    int maxShadowMaps = 2;
    int shadowResolution = 1024;      // per map, clamped to what every phone's GPU takes
    float shadowDepthBias = 2;        // depth offset while drawing the map, in the GPU's depth units
    float shadowSlopeBias = 2;        // that offset times the surface's depth slope
    float shadowNormalOffset = 1.5f;  // receivers are looked up this many map texels off their surface
    // One point light with `shadows` on (the most important) gets a six-sided map: the level's key lamps.
    bool pointShadows = true;
    int pointShadowResolution = 512;  // per side

    // Post-processing, each off at 0 / false; the player's "quality" setting may switch them off too.
    bool antiAliasing = true;  // edge smoothing (FXAA-like)
    float vignette = 0.35f;    // how much the corners darken
    float filmGrain = 0.04f;   // grain amplitude, strongest in the dark
    float aimBlur = 1;         // strength of the edge blur while aiming (0: never)
    float damageTint = 1;      // strength of the red tint when hurt (0: never)

    // Marks left on surfaces (bullet holes, blood) before the oldest are reused; 0 switches them off.
    int decalBudget = 64;
};

// The player's graphics quality ("quality" in the settings store): which post effects run.
enum class RenderQuality { Low = 0, Medium = 1, High = 2 };
// Post effect bits for a quality. Low: only the damage tint (it tells the player something); medium:
// also vignette, grain and the aim blur; high: also anti-aliasing. The aim blur and the tint run
// only while the game shows them (PostActive).
enum PostEffect {
    kPostAntiAliasing = 1,
    kPostVignette = 2,
    kPostGrain = 4,
    kPostAimBlur = 8,
    kPostDamage = 16
};
int PostEffectsFor(RenderQuality q, const RenderSettings& s);
struct PostState;
// The bits of `effects` that have something to show this frame.
int PostActive(int effects, const PostState& state);

}  // namespace eng
