#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void Light::Describe(TypeBuilder<Light>& d) {
    // "type" names the component in scene files, so the kind of light goes by "lightType".
    d.Field("lightType", &Light::type);
    d.Field("color", &Light::color);
    d.Field("intensity", &Light::intensity);
    d.Field("range", &Light::range);
    d.Field("spotAngle", &Light::spotAngle);
    d.Field("spotBlend", &Light::spotBlend);
}
ENG_REGISTER_TYPE(Light, "eng::Light");

void Light::OnEnable() {
    Engine::Get().GetSubsystem<RenderSystem>().Add(this);
}
void Light::OnDisable() {
    if (auto* r = Engine::Get().FindSubsystem<RenderSystem>()) r->Remove(this);
}

}  // namespace eng
