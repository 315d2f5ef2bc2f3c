/*
 * Narrows the clip handed down from above by the object's own enabled masks, one after another,
 * and returns the result.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

void RectMask2D::Describe(TypeBuilder<RectMask2D>& d) {
    d.Field("padding", &RectMask2D::padding);
}
ENG_REGISTER_TYPE(RectMask2D, "eng::RectMask2D");

Rect RectMask2D::Apply(const GameObject& o, const UiGeometry& geometry, Rect parent, bool& clipped) {
    for (const auto& c : o.Components()) {
        const auto* m = dynamic_cast<const RectMask2D*>(c.get());
        if (!m || m->IsDestroyed() || !m->Enabled()) continue;
        Rect r = geometry.ScreenBounds();
        // Padding of -10 turns a rect at x 0, width 100 into x 10, width 80; the clamp stops a
        // large negative padding from giving a negative size.
        r = {r.x - m->padding.x, r.y - m->padding.y, std::max(0.0f, r.width + 2 * m->padding.x),
             std::max(0.0f, r.height + 2 * m->padding.y)};
        if (clipped) {
            const float x0 = std::max(r.x, parent.x), y0 = std::max(r.y, parent.y);
            const float x1 = std::min(r.x + r.width, parent.x + parent.width),
                        y1 = std::min(r.y + r.height, parent.y + parent.height);
            // Rects that do not meet give a zero size while clipped still becomes true, so an
            // empty clip is not mistaken for no clip.
            r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        parent = r;
        clipped = true;
    }
    return parent;
}

}  // namespace eng
