#pragma once
#include "engine/math/Math.h"

namespace eng {

// A 2D affine map p -> x * p.x + y * p.y + t: where an interface rect's own frame lies on screen.
struct UiAffine {
    Vector2 x{1, 0}, y{0, 1}, t{0, 0};

    static UiAffine Translate(Vector2 d) { return {{1, 0}, {0, 1}, d}; }
    static UiAffine Scale(Vector2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }

    Vector2 Apply(Vector2 p) const { return x * p.x + y * p.y + t; }
    Vector2 ApplyVector(Vector2 v) const { return x * v.x + y * v.y; }
    // this ∘ o: first o, then this.
    UiAffine operator*(const UiAffine& o) const { return {ApplyVector(o.x), ApplyVector(o.y), Apply(o.t)}; }
    float Determinant() const { return x.x * y.y - y.x * x.y; }
    bool Invertible() const { return std::fabs(Determinant()) > 1e-12f; }
    // Only meaningful when Invertible().
    UiAffine Inverse() const {
        const float d = Determinant();
        const Vector2 ix{y.y / d, -x.y / d};
        const Vector2 iy{-y.x / d, x.x / d};
        const Vector2 it = -(ix * t.x + iy * t.y);
        return {ix, iy, it};
    }
    // Screen pixels per local unit along x (text is rasterised at this size).
    float ScaleX() const { return glm::length(x); }
    float ScaleY() const { return glm::length(y); }
};

}  // namespace eng
