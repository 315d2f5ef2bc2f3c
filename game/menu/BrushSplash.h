#pragma once
#include "engine/anim/TweenHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// A brush stroke across a menu panel: it paints itself in from the left when the panel arrives
// and wipes off towards the right when the panel leaves. The stroke is a filled image; the sweep
// runs on real time, so a paused game's menu still paints.
class BrushSplash : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<BrushSplash>& d);

    eng::Ref<eng::Image> brush;
    float duration = 0.35f;

    void SplashIn();
    void SplashOut();
    bool IsSplashing() const { return m_Sweep.IsActive(); }

private:
    void Sweep(int origin, float from, float to);
    eng::TweenHandle m_Sweep;
};

}  // namespace Tavrin
