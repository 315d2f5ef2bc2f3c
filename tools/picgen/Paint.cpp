/*
 * Mixes colours and builds gradient paints: Linear and Radial return a Paint whose lambda keeps
 * copies of the arguments and works out the colour of each point through Mix.
 */
#include "Paint.h"

#include <algorithm>

namespace picgen {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

Paint Paint::Linear(Vector2 from, Vector2 to, Color c0, Color c1) {
    const Vector2 d = to - from;
    // The floor avoids a division by zero when both ends coincide.
    const float len2 = std::max(glm::dot(d, d), 1e-6f);
    return Paint(
        [=](Vector2 p) { return Mix(c0, c1, std::clamp(glm::dot(p - from, d) / len2, 0.0f, 1.0f)); });
}

Paint Paint::Radial(Vector2 centre, float radius, Color inner, Color outer) {
    return Paint([=](Vector2 p) {
        return Mix(inner, outer, std::clamp(glm::length(p - centre) / std::max(radius, 1e-3f), 0.0f, 1.0f));
    });
}

}  // namespace picgen
