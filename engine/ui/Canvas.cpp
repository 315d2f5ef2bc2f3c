/*
 * Works out how many screen pixels one canvas unit covers and derives the root layout rectangle
 * from it. Enabling and disabling the component adds it to and removes it from UiSystem. Unusable
 * settings are warned about after loading, and ScaleFor falls back to 1 for them.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Canvas::Describe(TypeBuilder<Canvas>& d) {
    d.Field("scaleMode", &Canvas::scaleMode);
    d.Field("referenceResolution", &Canvas::referenceResolution);
    d.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    d.Field("scaleFactor", &Canvas::scaleFactor);
    d.Field("sortingOrder", &Canvas::sortingOrder);
}
ENG_REGISTER_TYPE(Canvas, "eng::Canvas");

// For a 2560x720 screen, a 1280x720 reference and a match of 0.5, lw is 1 and lh is 0, so the
// scale is 2^0.5, about 1.41.
float Canvas::ScaleFor(Vector2 screen) const {
    float s = 1;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
        // Logarithmic blend, so that halfway between a wide and a tall match is a fair compromise.
        const float lw = std::log2(screen.x / referenceResolution.x);
        const float lh = std::log2(screen.y / referenceResolution.y);
        s = std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
    }
    // RootGeometry divides by this value, so zero, negative, tiny, infinite and NaN results all
    // become 1.
    return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

UiGeometry Canvas::RootGeometry(Vector2 screen) const {
    const float s = ScaleFor(screen);
    UiGeometry g;
    g.toScreen = UiAffine::Scale({s, s});
    // At 1920x1080 with a 1280x720 reference s is 1.5, which gives back 1280x720 units.
    g.local = {0, 0, screen.x / s, screen.y / s};
    return g;
}

bool Canvas::IsRootCanvas() const {
    // A canvas without an owner has no parents to search and counts as a root.
    if (!HasOwner()) return true;
    for (const GameObject* p = gameObject().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// A canvas with no size to scale from still draws, at one unit per pixel; the author hears of it.
void Canvas::OnAfterLoad() {
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize &&
        !(referenceResolution.x > 0 && referenceResolution.y > 0))
        Log::Warning("{}: eng::Canvas: referenceResolution {}x{} is empty; drawn at one unit per pixel",
                     gameObject().Path(), referenceResolution.x, referenceResolution.y);
    else if (scaleMode == CanvasScaleMode::ConstantPixelSize && !(scaleFactor > 1e-4f))
        Log::Warning("{}: eng::Canvas: scaleFactor {} is not positive; drawn at one unit per pixel",
                     gameObject().Path(), scaleFactor);
}

void Canvas::OnEnable() {
    if (Engine* e = Engine::Current()) e->GetSubsystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // The engine or its UiSystem may be absent here; then there is nothing to unregister from.
    if (Engine* e = Engine::Current())
        if (UiSystem* ui = e->FindSubsystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace eng
