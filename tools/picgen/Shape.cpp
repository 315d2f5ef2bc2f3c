/*
 * Builds shapes as closures returning a signed distance, each paired with a box. Factories capture
 * their parameters and operators copy their operands' fields into a new closure, so no shape is
 * altered and a compound shape is a tree evaluated for each point asked. The boxes matter because
 * a union uses them to skip an operand: one smaller than its region could make parts of it vanish.
 * Transforms sample the source field at the inversely mapped point but map the box forwards.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace picgen {
namespace {

constexpr float kDeg = eng::Mathf::Deg2Rad;

// Projects p onto the segment and clamps to its ends, which gives strokes their round caps. When a
// equals b the division would be 0/0, so h stays 0 and the result is the distance to that point.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Angle of `d` in the y-down frame, counter-clockwise on screen, in [0, 360).
float ScreenAngle(Vector2 d) {
    // Negating y makes up positive: (0, -1), a point above, gives 90, while (0, 1) gives -90 and
    // is returned as 270.
    float a = std::atan2(-d.y, d.x) / kDeg;
    return a < 0 ? a + 360 : a;
}

// Measures a forward from `from`, so a sweep may run past 360, but `to` must not be less than
// `from`. For 120 to 400, angle 30 gives -90, wrapped to 270, inside the span of 280; angle 100
// wraps to 340 and is outside.
bool WithinSweep(float a, float from, float to) {
    const float span = to - from;
    if (span >= 360) return true;
    float rel = std::fmod(a - from, 360.0f);
    if (rel < 0) rel += 360;
    return rel <= span;
}

using Box = Shape::Box;

Box Around(Vector2 c, Vector2 half) {
    return {c - half, c + half};
}
Box Grow(Box b, float by) {
    return {b.min - Vector2(by), b.max + Vector2(by)};
}
Box Join(Box a, Box b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}
Box Meet(Box a, Box b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}
Box OfPoints(const std::vector<Vector2>& pts) {
    // Starts inside out, so the first point sets both corners.
    Box b{Vector2(1e9f), Vector2(-1e9f)};
    for (Vector2 p : pts) b = {glm::min(b.min, p), glm::max(b.max, p)};
    return b;
}
// Distance from p to the box, 0 inside it.
float BoxDistance(const Box& b, Vector2 p) {
    const Vector2 d = glm::max(glm::max(b.min - p, p - b.max), Vector2(0));
    return glm::length(d);
}
bool Unbounded(const Box& b) {
    // The limit lies well short of the default 1e9, so an unbounded box that was grown or moved a
    // little still counts.
    return b.min.x <= -1e8f || b.min.y <= -1e8f || b.max.x >= 1e8f || b.max.y >= 1e8f;
}
// The box around `b` after mapping its corners with `f`, which must be affine.
template <class F>
Box Mapped(const Box& b, F f) {
    if (Unbounded(b)) return {};
    return OfPoints({f(b.min), f(b.max), f({b.min.x, b.max.y}), f({b.max.x, b.min.y})});
}

}  // namespace

Vector2 OnCircle(Vector2 centre, float radius, float deg) {
    return centre + Vector2(std::cos(deg * kDeg), -std::sin(deg * kDeg)) * radius;
}

Shape Shape::Circle(Vector2 c, float r) {
    return Shape([=](Vector2 p) { return glm::length(p - c) - r; }, Around(c, Vector2(r)));
}

Shape Shape::Ellipse(Vector2 c, Vector2 radii) {
    // A close estimate near the edge, which is all anti-aliasing and outlines need.
    return Shape(
        [=](Vector2 p) {
            // k0 is 1 on the edge, and k0 / k1 turns its excess into pixels. With radii (16, 40)
            // and q = (20, 0), k0 is 1.25 and k1 is 0.078, giving 4. At the centre k1 is 0, hence
            // the fallback.
            const Vector2 q = p - c;
            const float k0 = glm::length(q / radii);
            const float k1 = glm::length(q / (radii * radii));
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(radii.x, radii.y);
        },
        Around(c, radii));
}

Shape Shape::Ring(Vector2 c, float r, float width) {
    return Shape([=](Vector2 p) { return std::fabs(glm::length(p - c) - r) - width * 0.5f; },
                 Around(c, Vector2(r + width * 0.5f)));
}

Shape Shape::Rect(Vector2 mn, Vector2 mx) {
    return RoundedRect(mn, mx, 0);
}

Shape Shape::RoundedRect(Vector2 mn, Vector2 mx, float radius) {
    const Vector2 c = (mn + mx) * 0.5f;
    const Vector2 half = (mx - mn) * 0.5f;
    // Capped at half the shorter side, where the ends become half circles.
    const float r = std::min({radius, half.x, half.y});
    return Shape(
        [=](Vector2 p) {
            // q is measured from the corner circle's centre. With half (25, 27) and r 16, a point
            // at mid left edge has q = (16, -11), so 16 + 0 - 16 = 0; the centre has (-9, -11) and
            // gives -25.
            const Vector2 q = glm::abs(p - c) - half + Vector2(r);
            return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        Around(c, half));
}

Shape Shape::Polygon(std::vector<Vector2> v) {
    // Must be computed before the capture below moves v away.
    const Box box = OfPoints(v);
    return Shape(
        [v = std::move(v)](Vector2 p) {
            const size_t n = v.size();
            if (n < 3) return 1e9f;
            float d2 = glm::dot(p - v[0], p - v[0]);
            float sign = 1;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Vector2 e = v[j] - v[i], w = p - v[i];
                // Nearest point on the edge, kept as a squared distance so one root at the end
                // suffices. Neighbouring points must differ, since this divides by the edge's
                // squared length.
                const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
                d2 = std::min(d2, glm::dot(b, b));
                // Crossing count: the sign flips once for every edge a ray from p crosses.
                const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
            }
            return sign * std::sqrt(d2);
        },
        box);
}

Shape Shape::Line(Vector2 a, Vector2 b, float width) {
    return Shape([=](Vector2 p) { return SegmentDistance(p, a, b) - width * 0.5f; },
                 Grow(OfPoints({a, b}), width * 0.5f));
}

Shape Shape::Polyline(std::vector<Vector2> pts, float width) {
    const Box box = Grow(OfPoints(pts), width * 0.5f);
    return Shape(
        [pts = std::move(pts), width](Vector2 p) {
            float d = 1e9f;
            for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
            if (pts.size() == 1) d = glm::length(p - pts[0]);
            return d - width * 0.5f;
        },
        box);
}

Shape Shape::Arc(Vector2 c, float r, float from, float to, float width) {
    const Vector2 a = OnCircle(c, r, from), b = OnCircle(c, r, to);
    return Shape(
        [=](Vector2 p) {
            const Vector2 d = p - c;
            // Beyond the sweep the nearest part is an end point, which rounds the ends.
            const float dist = WithinSweep(ScreenAngle(d), from, to)
                                   ? std::fabs(glm::length(d) - r)
                                   : std::min(glm::length(p - a), glm::length(p - b));
            return dist - width * 0.5f;
        },
        Around(c, Vector2(r + width * 0.5f)));
}

Shape Shape::Sector(Vector2 c, float inner, float outer, float from, float to) {
    const Shape ring = Ring(c, (inner + outer) * 0.5f, outer - inner);
    // The wedge between the two edge rays: distance to the nearer edge ray, signed by the sweep.
    const Vector2 ea = OnCircle(c, outer * 4, from), eb = OnCircle(c, outer * 4, to);
    // Taking the sign from the sweep rather than from half-planes lets the wedge exceed 180
    // degrees. Its box stays unbounded, so the intersection ends up with the ring's box.
    const Shape wedge([=](Vector2 p) {
        const float d = std::min(SegmentDistance(p, c, ea), SegmentDistance(p, c, eb));
        return WithinSweep(ScreenAngle(p - c), from, to) ? -d : d;
    });
    return ring & wedge;
}

Shape Shape::operator|(const Shape& o) const {
    // Lets a default Shape serve as the starting value when parts are added in a loop.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    // Nothing is nearer than its box: when p is outside the other part's box and the nearer part is
    // already closer than that box, the other need not be asked. Keeps unions of many strokes cheap.
    return Shape(
        [a = m_Field, b = o.m_Field, ba = m_Box, bb = o.m_Box](Vector2 p) {
            // With da 0, db 10 and a(p) = 3, b is skipped; with a(p) = 12 it is asked. The db > 0
            // test matters inside both boxes, where a distance of -5 must not hide a deeper -9.
            const float da = BoxDistance(ba, p), db = BoxDistance(bb, p);
            if (da <= db) {
                const float d = a(p);
                return db > 0 && d <= db ? d : std::min(d, b(p));
            }
            const float d = b(p);
            return da > 0 && d <= da ? d : std::min(d, a(p));
        },
        Join(m_Box, o.m_Box));
}

Shape Shape::operator&(const Shape& o) const {
    // Both operands need a field: calling an empty std::function throws.
    return Shape([a = m_Field, b = o.m_Field](Vector2 p) { return std::max(a(p), b(p)); },
                 Meet(m_Box, o.m_Box));
}

Shape Shape::operator-(const Shape& o) const {
    if (o.Empty()) return *this;
    return Shape([a = m_Field, b = o.m_Field](Vector2 p) { return std::max(a(p), -b(p)); }, m_Box);
}

Shape Shape::Grown(float by) const {
    // A shrunken shape keeps the old box, which still encloses it.
    return Shape([f = m_Field, by](Vector2 p) { return f(p) - by; }, by > 0 ? Grow(m_Box, by) : m_Box);
}

Shape Shape::Shell(float width) const {
    return Shape([f = m_Field, width](Vector2 p) { return std::fabs(f(p)) - width * 0.5f; },
                 Grow(m_Box, width * 0.5f));
}

Shape Shape::Moved(Vector2 by) const {
    return Shape([f = m_Field, by](Vector2 p) { return f(p - by); },
                 Mapped(m_Box, [&](Vector2 q) { return q + by; }));
}

Shape Shape::Rotated(Vector2 about, float deg) const {
    // Counter-clockwise on screen; sample the source at the point turned the other way.
    const float c = std::cos(deg * kDeg), s = std::sin(deg * kDeg);
    return Shape(
        [f = m_Field, about, c, s](Vector2 p) {
            const Vector2 d = p - about;
            // At 90 degrees a point 10 above `about` samples the source 10 to its right, so what
            // was on the right appears on top.
            return f(about + Vector2(c * d.x - s * d.y, s * d.x + c * d.y));
        },
        Mapped(m_Box, [&](Vector2 q) {
            const Vector2 d = q - about;
            return about + Vector2(c * d.x + s * d.y, -s * d.x + c * d.y);
        }));
}

Shape Shape::Scaled(Vector2 about, float k) const {
    // Multiplying by k restores pixel units: at k = 2, a source distance of 5 becomes 10. k must
    // be positive, or the division fails or the sign flips.
    return Shape([f = m_Field, about, k](Vector2 p) { return f(about + (p - about) / k) * k; },
                 Mapped(m_Box, [&](Vector2 q) { return about + (q - about) * k; }));
}

Shape Shape::Mirrored(float axisX) const {
    return Shape(
        [f = m_Field, axisX](Vector2 p) {
            return f({2 * axisX - p.x, p.y});
        },
        Mapped(m_Box, [&](Vector2 q) { return Vector2(2 * axisX - q.x, q.y); }));
}

}  // namespace picgen
