#include "engine/render/RenderSettings.h"

namespace eng {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& d) {
    d.Field("ambientColor", &RenderSettings::ambientColor);
    d.Field("ambientIntensity", &RenderSettings::ambientIntensity);
    d.Field("fog", &RenderSettings::fog);
    d.Field("fogColor", &RenderSettings::fogColor);
    d.Field("fogStart", &RenderSettings::fogStart);
    d.Field("fogEnd", &RenderSettings::fogEnd);
    d.Field("fogDensity", &RenderSettings::fogDensity);
}

}  // namespace eng
