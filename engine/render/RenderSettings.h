#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/core/NamedEnum.h"

namespace eng {

enum class FogMode { Off = 0, Linear = 1, Exponential = 2, ExponentialSquared = 3 };
template <>
struct EnumNames<FogMode> {
    static constexpr std::pair<std::string_view, FogMode> names[] = {{"off", FogMode::Off},
                                                                     {"linear", FogMode::Linear},
                                                                     {"exp", FogMode::Exponential},
                                                                     {"exp2", FogMode::ExponentialSquared}};
};

// Scene-wide look, from the scene file's settings: "render": {"ambientColor": [...], "fog": "linear", ...}.
// The defaults keep an unlit building dark.
struct RenderSettings {
    static void Describe(TypeBuilder<RenderSettings>& d);

    Color ambientColor{0.06f, 0.06f, 0.07f, 1};
    float ambientIntensity = 1;
    FogMode fog = FogMode::Off;
    Color fogColor{0.02f, 0.02f, 0.025f, 1};
    float fogStart = 5;
    float fogEnd = 40;
    float fogDensity = 0.05f;
};

}  // namespace eng
