/*
 * Lines children up along a main axis chosen by Vertical(), with the same code serving rows and
 * columns through axis indices, 0 for x and 1 for y. Arrange first settles each child's size, then
 * shares spare room out as slots, and last places each child in its slot and across it. The member
 * vectors are refilled on each run, so no result carries over.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace eng {

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& d) {
    d.Inherit<LayoutGroup>();
    d.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    d.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    d.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    d.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    d.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& self) {
    const std::vector<UiRect*>& children = LaidOutChildren();
    if (children.empty()) return;
    const Vector2 parentSize{self.width, self.height};
    const Vector2 inner{std::max(0.0f, self.width - padding.left - padding.right),
                        std::max(0.0f, self.height - padding.top - padding.bottom)};
    const int main = Vertical() ? 1 : 0, cross = 1 - main;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const size_t n = children.size();

    std::vector<Vector2>& size = m_Size;
    size.assign(n, Vector2(0));
    for (size_t i = 0; i < n; ++i) {
        const Vector2 current = CurrentSize(*children[i], parentSize);
        // The preferred height can depend on the width, so a controlled child is asked about the
        // inner width and others about the width they have.
        const Vector2 pref = PreferredSize(*children[i], control[0] ? inner.x : current.x, current);
        for (int a = 0; a < 2; ++a) size[i][a] = control[a] ? pref[a] : current[a];
    }

    // Along the main axis: slots of each child's size, grown by the spare room for children that
    // expand (forced) or are flexible.
    std::vector<float>& slot = m_Slot;
    std::vector<float>& flex = m_Flex;
    slot.assign(n, 0.0f);
    flex.assign(n, 0.0f);
    // n is at least 1 here, so n - 1 cannot wrap around.
    float used = spacing * static_cast<float>(n - 1), flexSum = 0;
    for (size_t i = 0; i < n; ++i) {
        slot[i] = size[i][main];
        used += slot[i];
        const float f = Flexible(*children[i], main);
        // Forced expansion gives a weight of at least 1; without it a negative answer counts as 0.
        flex[i] = expand[main] ? std::max(1.0f, f) : std::max(0.0f, f);
        flexSum += flex[i];
    }
    const float spare = inner[main] - used;
    if (spare > 0 && flexSum > 0) {
        // Spare 60 with weights 1 and 2 adds 20 and 40. When children overflow, their slots are
        // left alone and nothing shrinks.
        for (size_t i = 0; i < n; ++i) slot[i] += spare * flex[i] / flexSum;
        used = inner[main];
    }
    const float alignMain = main == 1 ? 1.0f - AnchorY(childAlignment) : AnchorX(childAlignment);
    const float alignCross = cross == 1 ? 1.0f - AnchorY(childAlignment) : AnchorX(childAlignment);
    // Overflowing children start at the padding edge and run past the far side.
    float pos = (main == 1 ? padding.top : padding.left) + std::max(0.0f, inner[main] - used) * alignMain;

    for (size_t i = 0; i < n; ++i) {
        UiRect& r = *children[i];
        const float mainSize = control[main] ? slot[i] : size[i][main];
        // A child whose main size is not controlled keeps it and is aligned in its slot: size 60
        // in a slot of 100, centred, moves 20.
        const float mainPos = pos + (slot[i] - mainSize) * alignMain;
        float crossSize = size[i][cross];
        if (control[cross] && (expand[cross] || Flexible(r, cross) > 0)) crossSize = inner[cross];
        const float crossPos =
            (cross == 1 ? padding.top : padding.left) + (inner[cross] - crossSize) * alignCross;
        if (main == 1) {
            r.SetInsetAndSizeFromParentEdge(UiRect::Edge::Top, mainPos, mainSize);
            r.SetInsetAndSizeFromParentEdge(UiRect::Edge::Left, crossPos, crossSize);
        } else {
            r.SetInsetAndSizeFromParentEdge(UiRect::Edge::Left, mainPos, mainSize);
            r.SetInsetAndSizeFromParentEdge(UiRect::Edge::Top, crossPos, crossSize);
        }
        pos += slot[i] + spacing;
    }
}

}  // namespace eng
