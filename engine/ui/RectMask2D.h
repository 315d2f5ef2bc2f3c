#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

template <class T>
class TypeBuilder;
class GameObject;
struct UiGeometry;

// Clips everything drawn below this object to its rect's screen bounds (and to any mask above it):
// what lies outside is neither drawn nor hit. Scrolling lists use it.
class RectMask2D : public Component {
public:
    static void Describe(TypeBuilder<RectMask2D>& d);

    // Pixels the clip rect is grown by on each side (negative shrinks it).
    Vector2 padding{0, 0};

    // The clip this object's masks give inside `parent` (or `parent` itself when it has none);
    // `clipped` tells whether any clip holds.
    static Rect Apply(const GameObject& o, const UiGeometry& geometry, Rect parent, bool& clipped);
};

}  // namespace eng
