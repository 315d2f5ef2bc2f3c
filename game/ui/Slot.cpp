/*
 * Turns pointer events into a visual state and into messages for others. The handlers update the
 * pressed and hovering flags and pass a state to RefreshState, which chooses the fade colour and
 * sends StateChanged. Selection is a separate flag: it overrides the colour but not the stored
 * state.
 */
#include "game/ui/Slot.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace Tavrin::UserInterface {

void Slot::Transition::Describe(eng::TypeBuilder<Transition>& d) {
    d.Field("NormalColor", &Transition::NormalColor);
    d.Field("HighlightedColor", &Transition::HighlightedColor);
    d.Field("PressedColor", &Transition::PressedColor);
    d.Field("FadeDuration", &Transition::FadeDuration);
}

void Slot::Describe(eng::TypeBuilder<Slot>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("Graphic", &Slot::Graphic);
    d.Field("m_Transition", &Slot::m_Transition);
    d.Field("m_PointerDownAudio", &Slot::m_PointerDownAudio);
}

// The copy takes the look and the sound but no listeners and no pointer state, so it starts
// Normal, unpressed and unselected.
Slot::Slot(const Slot& other)
    : UserInterfaceBehaviour(other),
      Graphic(other.Graphic),
      m_Transition(other.m_Transition),
      m_PointerDownAudio(other.m_PointerDownAudio) {}

void Slot::Select() {
    m_Selected = true;
    // The state is unchanged, but the colour must be chosen again with the new flag; StateChanged
    // is sent as well.
    RefreshState(m_State);
}

void Slot::Deselect() {
    m_Selected = false;
    RefreshState(m_PointerHovering ? State::Highlighted : State::Normal);
}

void Slot::RefreshState(State state) {
    m_State = state;
    if (eng::Graphic* g = Graphic.get()) {
        // Selection wins over a press: a selected slot in the Pressed state still shows
        // HighlightedColor.
        const eng::Color target = m_Selected || state == State::Highlighted ? m_Transition.HighlightedColor
                                  : state == State::Pressed                 ? m_Transition.PressedColor
                                                                            : m_Transition.NormalColor;
        // Inventory screens are used while the game is paused.
        g->CrossFadeColor(target, m_Transition.FadeDuration, true, true);
    }
    StateChanged.Send(state);
}

void Slot::OnPointerEnter(const eng::PointerEvent&) {
    m_PointerHovering = true;
    // A pointer that returns during a press finds the slot still Pressed, so only the hovering
    // flag changes.
    if (!m_Pressed) RefreshState(State::Highlighted);
}

void Slot::OnPointerExit(const eng::PointerEvent&) {
    m_PointerHovering = false;
    RefreshState(m_Pressed ? State::Pressed : State::Normal);
}

void Slot::OnPointerDown(const eng::PointerEvent& ev) {
    if (ev.button == 0) {
        m_Pressed = true;
        RefreshState(State::Pressed);
    }
    // Unlike the pressed state, the sound and the message are not limited to button 0; listeners
    // can check ev.button.
    m_PointerDownAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1);
    PointerDown.Send(this, ev);
}

void Slot::OnPointerUp(const eng::PointerEvent& ev) {
    m_Pressed = false;
    // The object under the release decides, searched upwards so that a child of the slot counts as
    // the slot. Released over another slot or over nothing, this one returns to Normal.
    const Slot* under = ev.under ? ev.under->GetComponentInParent<Slot>() : nullptr;
    RefreshState(under == this ? State::Highlighted : State::Normal);
    PointerUp.Send(this, ev);
}

void Slot::OnBeginDrag(const eng::PointerEvent& ev) {
    BeginDrag.Send(ev, this);
}

void Slot::OnDrag(const eng::PointerEvent& ev) {
    Drag.Send(ev, this);
}

void Slot::OnEndDrag(const eng::PointerEvent& ev) {
    EndDrag.Send(ev, this);
}

void Slot::OnEnable() {
    // A graphic that was set beforehand is kept; the one on this object is the fallback.
    if (!Graphic) Graphic.Reset(gameObject().GetComponent<eng::Graphic>());
    if (eng::Graphic* g = Graphic.get()) g->SetRendererColor(m_Transition.NormalColor);
}

void Slot::OnDisable() {
    if (eng::Graphic* g = Graphic.get()) g->SetRendererColor(eng::Color::White());
}

void Slot::OnDestroy() {
    OnDisable();
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::Slot, "Tavrin::UserInterface::Slot");
