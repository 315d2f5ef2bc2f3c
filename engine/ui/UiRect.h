#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

template <class T>
class TypeBuilder;
class GameObject;

// The rectangle of an interface object inside its parent's rect: anchors (fractions of the parent),
// pivot (fraction of itself), size beyond the anchors and the pivot's offset from its anchor point.
// Scale and rotation (about z) come from the object's Transform; its position is not used.
class UiRect : public Component {
public:
    static void Describe(TypeBuilder<UiRect>& d);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};

    enum class Edge { Left, Right, Bottom, Top };
    enum class Axis { Horizontal, Vertical };

    // Computed from this rect and everything above it, now (works headless, no frame needed).
    UiGeometry Geometry() const;
    Rect ScreenRect() const { return Geometry().ScreenBounds(); }
    // The rect in its own frame, canvas units (origin at the pivot).
    Rect LocalRect() const { return Geometry().local; }
    Vector2 Size() const {
        const Rect r = LocalRect();
        return {r.width, r.height};
    }
    bool ContainsScreenPoint(Vector2 screen) const { return Geometry().Contains(screen); }
    Vector2 ScreenToLocal(Vector2 screen) const { return Geometry().ToLocal(screen); }

    // Layout helpers (what layout groups use).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Geometry of `rect` (on an object with transform `t`) inside a parent's geometry; a null rect
    // passes the parent's through.
    static UiGeometry ChildGeometry(const UiGeometry& parent, const UiRect* rect, const Transform& t);
    // Geometry that an object's contents lie in: its canvas or rect, else its parent's, else the screen.
    static UiGeometry GeometryOf(const GameObject& o);
    static UiGeometry ScreenGeometry();
};

}  // namespace eng
