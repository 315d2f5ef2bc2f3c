/*
 * Moves and turns a figure by applying one shape transform to its parts and details alike, so the
 * engraving stays in register while tones and outline flags are kept.
 */
#include "Figure.h"

namespace picgen {
namespace {

template <class F>
Figure Map(const Figure& in, F f) {
    Figure out;
    for (const Figure::Part& p : in.parts) out.parts.push_back({f(p.shape), p.tone, p.outlined});
    if (!in.details.Empty()) out.details = f(in.details);
    return out;
}

}  // namespace

Shape Figure::Body() const {
    Shape all;
    for (const Part& p : parts) all = all | p.shape;
    return all;
}

Figure Figure::Placed(Vector2 centre, float scale) const {
    // With scale 0.5 and centre x 24, a point at x 72 goes to 64 + 4 = 68, then to 68 - 40 = 28.
    return Map(*this, [&](const Shape& s) { return s.Scaled({64, 64}, scale).Moved(centre - Vector2(64)); });
}

Figure Figure::Rotated(float deg) const {
    return Map(*this, [&](const Shape& s) { return s.Rotated({64, 64}, deg); });
}

}  // namespace picgen
