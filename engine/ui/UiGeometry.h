#pragma once
#include "engine/math/Math.h"
#include "engine/ui/UiAffine.h"

namespace eng {

// Where one interface rect lies: its own frame (origin at its pivot, canvas units) mapped to
// screen pixels (origin bottom-left), and the rect inside that frame.
struct UiGeometry {
    UiAffine toScreen;
    Rect local;

    // Screen corners, counter-clockwise from the bottom-left of the local rect.
    void Corners(Vector2 (&out)[4]) const {
        out[0] = toScreen.Apply({local.x, local.y});
        out[1] = toScreen.Apply({local.x + local.width, local.y});
        out[2] = toScreen.Apply({local.x + local.width, local.y + local.height});
        out[3] = toScreen.Apply({local.x, local.y + local.height});
    }
    // Axis-aligned bounds on screen.
    Rect ScreenBounds() const {
        Vector2 c[4];
        Corners(c);
        Vector2 lo = c[0], hi = c[0];
        for (const auto& p : c) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // Screen point in the local frame; a collapsed rect maps everything far away.
    Vector2 ToLocal(Vector2 screen) const {
        if (!toScreen.Invertible()) return {1e30f, 1e30f};
        return toScreen.Inverse().Apply(screen);
    }
    bool Contains(Vector2 screen) const {
        if (!toScreen.Invertible()) return false;
        return local.Contains(ToLocal(screen));
    }
    Vector2 LocalCenter() const { return {local.x + local.width * 0.5f, local.y + local.height * 0.5f}; }
};

}  // namespace eng
