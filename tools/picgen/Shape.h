#pragma once
#include <functional>
#include <vector>

#include "engine/math/Math.h"

namespace picgen {

using eng::Vector2;

// The area outside which a shape's distance is surely positive; everywhere unless told.
struct ShapeBox {
    Vector2 min{-1e9f}, max{1e9f};
};

// A filled region given by its signed distance in pixels (negative inside). Pictures use y down
// with the origin at the top-left corner; angles are degrees, counter-clockwise as seen on screen,
// 0 pointing right. Combining distances keeps every edge anti-aliased and lets one outline or
// shadow follow a whole compound silhouette instead of each part.
class Shape {
public:
    using Field = std::function<float(Vector2)>;

    using Box = ShapeBox;

    Shape() = default;
    explicit Shape(Field field, Box box = {}) : m_Field(std::move(field)), m_Box(box) {}

    float Distance(Vector2 p) const { return m_Field ? m_Field(p) : 1e9f; }
    bool Empty() const { return !m_Field; }
    const Box& Bounds() const { return m_Box; }

    static Shape Circle(Vector2 centre, float radius);
    static Shape Ellipse(Vector2 centre, Vector2 radii);
    // A band `width` wide whose middle lies on the circle of `radius`.
    static Shape Ring(Vector2 centre, float radius, float width);
    static Shape Rect(Vector2 min, Vector2 max);
    static Shape RoundedRect(Vector2 min, Vector2 max, float radius);
    static Shape Polygon(std::vector<Vector2> points);
    // Strokes with round ends and joints.
    static Shape Line(Vector2 a, Vector2 b, float width);
    static Shape Polyline(std::vector<Vector2> points, float width);
    static Shape Arc(Vector2 centre, float radius, float fromDeg, float toDeg, float width);
    // The part of the annulus between two radii and two angles, cut straight (no round ends).
    static Shape Sector(Vector2 centre, float inner, float outer, float fromDeg, float toDeg);

    Shape operator|(const Shape& o) const;  // union
    Shape operator&(const Shape& o) const;  // intersection
    Shape operator-(const Shape& o) const;  // this without o

    Shape Grown(float by) const;     // outward offset (negative shrinks)
    Shape Shell(float width) const;  // a band `width` wide centred on the edge
    Shape Moved(Vector2 by) const;
    Shape Rotated(Vector2 about, float deg) const;
    Shape Scaled(Vector2 about, float factor) const;
    Shape Mirrored(float axisX) const;  // reflected across the vertical line x = axisX

private:
    Field m_Field;
    Box m_Box;
};

// The point at `deg` on the circle, in the picture's y-down frame.
Vector2 OnCircle(Vector2 centre, float radius, float deg);

}  // namespace picgen
