#pragma once
#include "engine/core/Component.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace eng {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Ambient = 3 };
template <>
struct EnumNames<LightType> {
    static constexpr std::pair<std::string_view, LightType> names[] = {
        {"spot", LightType::Spot},
        {"directional", LightType::Directional},
        {"point", LightType::Point},
        {"ambient", LightType::Ambient}};
};

// A light. Point and spot lights fade to nothing at `range`; a spot lights a cone of `spotAngle`
// degrees along the object's forward, its edge softened over the outer `spotBlend` of the angle.
// Ambient lights add to the scene's ambient colour everywhere. A spot light with `shadows` on is
// shadowed when it is among the few most important of the frame (RenderSettings::maxShadowMaps).
class Light : public Component {
public:
    static void Describe(TypeBuilder<Light>& d);

    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    float spotBlend = 0.25f;
    bool shadows = false;

    // `range`, or a small positive one (with one warning) when it is zero or negative.
    float EffectiveRange();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_RangeWarned = false;
};

}  // namespace eng
