/*
 * Keeps hover, press and canvas-group flags for a control and turns them into one tint on its
 * target graphic. The pointer handlers and RefreshState change flags, then hand over to
 * ApplyState, which works out the state afresh and acts only when it differs from the last one
 * applied.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"

namespace eng {

void ColorBlock::Describe(TypeBuilder<ColorBlock>& d) {
    d.Field("normalColor", &ColorBlock::normalColor);
    d.Field("highlightedColor", &ColorBlock::highlightedColor);
    d.Field("pressedColor", &ColorBlock::pressedColor);
    d.Field("disabledColor", &ColorBlock::disabledColor);
    d.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    d.Field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::Describe(TypeBuilder<Selectable>& d) {
    d.Field("interactable", &Selectable::interactable);
    d.Field("transition", &Selectable::transition);
    d.Field("targetGraphic", &Selectable::targetGraphic);
    d.Field("colors", &Selectable::colors);
}

// Asks the canvas groups at the moment of the call, while CurrentState relies on the answer last
// stored in m_GroupsAllow.
bool Selectable::IsInteractable() const {
    if (!interactable || !HasOwner() || !IsActiveAndEnabled()) return false;
    return CanvasGroup::Effective(gameObject()).interactable;
}

// The order of the tests is the priority: disabled beats pressed, and pressed beats hovered. A
// press dragged off the control therefore stays Pressed until the button is released.
Selectable::State Selectable::CurrentState() const {
    if (!interactable || !m_GroupsAllow) return State::Disabled;
    if (m_Pressed) return State::Pressed;
    if (m_Hovered) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return HasOwner() ? gameObject().GetComponent<Graphic>() : nullptr;
}

void Selectable::OnEnable() {
    m_GroupsAllow = HasOwner() ? CanvasGroup::Effective(gameObject()).interactable : true;
    ApplyState(true);
}

void Selectable::OnDisable() {
    m_Hovered = m_Pressed = false;
    // No State has the value -1, so the next OnEnable applies its state even if it is the same as
    // before.
    m_Applied = -1;
    if (transition == SelectionTransition::ColorTint)
        if (Graphic* g = TargetGraphic()) g->SetRendererColor(Color::White());
}

// Hover is recorded even on a disabled control, so it shows the highlight as soon as it becomes
// interactable under a resting pointer.
void Selectable::OnPointerEnter(const PointerEvent&) {
    m_Hovered = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(const PointerEvent&) {
    m_Hovered = false;
    ApplyState(false);
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    if (e.button != 0 || !IsInteractable()) return;
    m_Pressed = true;
    ApplyState(false);
}

// Unlike the press, the release does not ask IsInteractable, so a control disabled in mid-press
// still lets go.
void Selectable::OnPointerUp(const PointerEvent& e) {
    if (e.button != 0) return;
    m_Pressed = false;
    ApplyState(false);
}

void Selectable::RefreshState(bool groupsAllow) {
    m_GroupsAllow = groupsAllow;
    // Without this, a control disabled while held would come back as Pressed when enabled again.
    if (!interactable || !groupsAllow) m_Pressed = false;
    ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
    const State s = CurrentState();
    // RefreshState comes here repeatedly; without this return each call would start the fade anew.
    if (static_cast<int>(s) == m_Applied) return;
    m_Applied = static_cast<int>(s);
    if (transition != SelectionTransition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color c = colors.normalColor;
    switch (s) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    // Alpha is multiplied too, and the clamp stops overshoot: with a multiplier of 2, 0.3 becomes
    // 0.6 and 0.7 becomes 1.
    c = {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)};
    g->CrossFadeColor(c, instant ? 0.0f : colors.fadeDuration, true, true);
}

}  // namespace eng
