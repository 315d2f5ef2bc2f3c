#pragma once
#include <functional>

#include "engine/math/Math.h"

namespace picgen {

using eng::Color;
using eng::Vector2;

// What fills a shape: a colour (straight alpha) for every point of the picture.
class Paint {
public:
    using Source = std::function<Color(Vector2)>;

    Paint(Color c) : m_Source([c](Vector2) { return c; }) {}  // NOLINT: a colour is a paint
    explicit Paint(Source s) : m_Source(std::move(s)) {}

    Color At(Vector2 p) const { return m_Source(p); }

    // From c0 at `from` to c1 at `to`, held beyond both ends.
    static Paint Linear(Vector2 from, Vector2 to, Color c0, Color c1);
    // From `inner` at the centre to `outer` at `radius` and beyond.
    static Paint Radial(Vector2 centre, float radius, Color inner, Color outer);

private:
    Source m_Source;
};

Color Mix(Color a, Color b, float t);
Color WithAlpha(Color c, float a);

}  // namespace picgen
