/*
 * Supplies the measuring helpers that Arrange implementations build on. One filters the object's
 * children down to the rects to place; the others answer how large a child is, wants to be, or may
 * stretch. Components are looked up afresh on each call, so a change shows in the next one.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiPadding.h"
#include "engine/ui/UiRect.h"

namespace eng {

void UiPadding::Describe(TypeBuilder<UiPadding>& d) {
    d.Field("left", &UiPadding::left);
    d.Field("right", &UiPadding::right);
    d.Field("top", &UiPadding::top);
    d.Field("bottom", &UiPadding::bottom);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& d) {
    d.Field("padding", &LayoutGroup::padding);
    d.Field("childAlignment", &LayoutGroup::childAlignment);
}

// The reference points at one buffer per group, so a second call on the same group overwrites the
// list a caller still holds.
const std::vector<UiRect*>& LayoutGroup::LaidOutChildren() const {
    std::vector<UiRect*>& out = m_LaidOut;
    out.clear();
    for (const auto& ch : gameObject().Children()) {
        if (ch->IsDestroyed() || !ch->ActiveSelf()) continue;
        UiRect* r = ch->GetComponent<UiRect>();
        if (!r) continue;
        const LayoutElement* e = ch->GetComponent<LayoutElement>();
        if (e && e->Enabled() && e->ignoreLayout) continue;
        out.push_back(r);
    }
    return out;
}

// sizeDelta adds to the anchor span: anchors 0 to 1 in a 200 wide parent with sizeDelta -20 give
// 180, while equal anchors give sizeDelta itself.
Vector2 LayoutGroup::CurrentSize(const UiRect& child, Vector2 parentSize) {
    return (child.anchorMax - child.anchorMin) * parentSize + child.sizeDelta;
}

float LayoutGroup::Flexible(const UiRect& child, int axis) {
    const LayoutElement* e = child.gameObject().GetComponent<LayoutElement>();
    if (!e || !e->Enabled()) return -1;
    return axis == 0 ? e->flexibleWidth : e->flexibleHeight;
}

// The axes are settled separately. The first enabled graphic with a wish of zero or more wins an
// axis, and the layout element, applied last, overrides it. Fallback (50, 20), a graphic wanting
// (-1, 30) and preferredWidth 80 give (80, 30).
Vector2 LayoutGroup::PreferredSize(const UiRect& child, float availableWidth, Vector2 fallback) {
    const GameObject& o = child.gameObject();
    Vector2 size = fallback;
    bool fromGraphic[2] = {false, false};
    for (const auto& c : o.Components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->Enabled()) continue;
        const Vector2 want = g->PreferredSize(availableWidth);
        for (int i = 0; i < 2; ++i)
            if (want[i] >= 0 && !fromGraphic[i]) {
                size[i] = want[i];
                fromGraphic[i] = true;
            }
    }
    if (const LayoutElement* e = o.GetComponent<LayoutElement>(); e && e->Enabled()) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

}  // namespace eng
