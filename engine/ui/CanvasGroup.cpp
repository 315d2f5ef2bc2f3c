/*
 * Combines the canvas groups on an object and its ancestors into one state, from the topmost
 * parent down: alphas multiply, so 0.5 under 0.5 gives 0.25, and one false flag switches off
 * everything below.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& d) {
    d.Field("alpha", &CanvasGroup::alpha);
    d.Field("interactable", &CanvasGroup::interactable);
    d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    d.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
ENG_REGISTER_TYPE(CanvasGroup, "eng::CanvasGroup");

CanvasGroup::State CanvasGroup::Apply(const GameObject& o, State s) {
    for (const auto& c : o.Components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || g->IsDestroyed() || !g->Enabled()) continue;
        // Drops what was gathered so far, including from earlier groups on this same object,
        // before this group's own values apply.
        if (g->ignoreParentGroups) s = State{};
        s.alpha *= Mathf::Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

CanvasGroup::State CanvasGroup::Effective(const GameObject& o) {
    return Apply(o, o.Parent() ? Effective(*o.Parent()) : State{});
}

}  // namespace eng
