/*
 * Paints or wipes a brush image by animating its fill amount between 0 and 1. SplashIn and
 * SplashOut differ in the fill origin and direction they hand to Sweep, which keeps one tween at a
 * time in m_Sweep.
 */
#include "game/menu/BrushSplash.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace Tavrin {

void BrushSplash::Describe(eng::TypeBuilder<BrushSplash>& d) {
    d.Field("brush", &BrushSplash::brush);
    d.Field("duration", &BrushSplash::duration);
    d.Method("SplashIn", &BrushSplash::SplashIn);
    d.Method("SplashOut", &BrushSplash::SplashOut);
}

void BrushSplash::SplashIn() {
    Sweep(0, 0, 1);
}

// The fill is anchored at the opposite end from SplashIn, so the shrinking stroke clears from the
// side where it began.
void BrushSplash::SplashOut() {
    Sweep(1, 1, 0);
}

void BrushSplash::Sweep(int origin, float from, float to) {
    eng::Image* image = brush.get();
    if (!image) return;
    // Cancelled before the fill is set, so an earlier sweep cannot write over the new start value.
    m_Sweep.Cancel();
    image->type = eng::ImageType::Filled;
    image->fillMethod = eng::FillMethod::Horizontal;
    image->fillOrigin = origin;
    image->fillAmount = from;
    // A zero or negative duration jumps straight to the end value without a tween.
    const float seconds = std::max(duration, 0.0f);
    if (seconds == 0) {
        image->fillAmount = to;
        return;
    }
    // The callback checks this reference at each step because the image may be destroyed while the
    // tween runs.
    eng::Ref<eng::Image> target(image);
    m_Sweep = eng::Tween::Value(image->gameObject(), from, to, seconds,
                                [target](float v) {
                                    if (eng::Image* i = target.get()) i->fillAmount = v;
                                })
                  .SetEase(eng::Ease::OutCubic)
                  .SetIgnoreTimeScale();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::BrushSplash, "Tavrin::BrushSplash");
