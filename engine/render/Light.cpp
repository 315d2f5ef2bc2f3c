/*
 * Describes a light's fields for scene files and keeps the render system's list of lights in step
 * with the component: enabling adds this light, disabling takes it out.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
    d.Field("shadows", &Light::shadows);
}
ENG_REGISTER_TYPE(Light, "eng::Light");

// NaN fails the comparison too, so it also yields kLeast; m_RangeWarned keeps repeated calls from
// logging again.
float Light::EffectiveRange() {
    constexpr float kLeast = 0.01f;
    if (range >= kLeast) return range;
    if (!m_RangeWarned) {
        m_RangeWarned = true;
        Log::Warning("Light on {}: range {} is too small, {} is used", gameObject().Name(), range, kLeast);
    }
    return kLeast;
}

void Light::OnEnable() {
    Engine::Get().GetSubsystem<RenderSystem>().Add(this);
}
void Light::OnDisable() {
    // Unlike enabling, this tolerates a render system that does not exist.
    if (auto* r = Engine::Get().FindSubsystem<RenderSystem>()) r->Remove(this);
}

}  // namespace eng
