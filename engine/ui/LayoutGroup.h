#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiPadding.h"

namespace eng {

template <class T>
class TypeBuilder;
class UiRect;

// Places the rects of the active children of its object (those without ignoreLayout). The
// interface system runs it every frame before laying out the children.
class LayoutGroup : public Component {
public:
    static void Describe(TypeBuilder<LayoutGroup>& d);

    UiPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // `self` is this object's rect in its own frame.
    virtual void Arrange(const Rect& self) = 0;

protected:
    // Refilled on every call (kept for its capacity: layouts run every frame).
    const std::vector<UiRect*>& LaidOutChildren() const;
    // The child's size inside a parent rect of `parentSize`, as its anchors and size make it now.
    static Vector2 CurrentSize(const UiRect& child, Vector2 parentSize);
    // Preferred size of a child: its layout element, else its graphic's wish, else `fallback`.
    static Vector2 PreferredSize(const UiRect& child, float availableWidth, Vector2 fallback);
    // Flexible share of a child along one axis (0 x, 1 y); negative when unset.
    static float Flexible(const UiRect& child, int axis);

private:
    mutable std::vector<UiRect*> m_LaidOut;
};

}  // namespace eng
