/*
 * Keeps one slot of a set selected by listening to presses and releases. SetSlots swaps the set,
 * dropping the old listeners and selection first. A release leads to SelectSlot, which deselects
 * the old slot, selects the new one, moves the frame and then sends SlotSelected. Detach must run
 * before the group goes, so both OnDestroy and the destructor call it.
 */
#include "game/ui/SlotGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"
#include "game/ui/Slot.h"

namespace Tavrin::UserInterface {

void SlotGroup::Describe(eng::TypeBuilder<SlotGroup>& d) {
    d.Field("m_FindChildrenAtStart", &SlotGroup::m_FindChildrenAtStart);
    d.Field("m_SelectFirstChildAtStart", &SlotGroup::m_SelectFirstChildAtStart);
    d.Field("m_SelectionFrame", &SlotGroup::m_SelectionFrame);
}

// The copy has no slots and no selection; its own OnStart collects its children if the flag is
// set.
SlotGroup::SlotGroup(const SlotGroup& other)
    : eng::Component(other),
      m_FindChildrenAtStart(other.m_FindChildrenAtStart),
      m_SelectFirstChildAtStart(other.m_SelectFirstChildAtStart),
      m_SelectionFrame(other.m_SelectionFrame) {}

SlotGroup::~SlotGroup() {
    Detach();
}

void SlotGroup::OnDestroy() {
    Detach();
}

void SlotGroup::OnStart() {
    if (!m_FindChildrenAtStart) return;
    const std::vector<Slot*> slots = gameObject().GetComponentsInChildren<Slot>(true);
    SetSlots(slots);
    // This sends SlotSelected, so a listener added later misses the first selection.
    if (m_SelectFirstChildAtStart && !slots.empty()) SelectSlot(slots.front());
}

void SlotGroup::Detach() {
    for (auto& r : m_Slots)
        if (Slot* s = r.get()) {
            s->PointerDown.RemoveListener({this, &SlotGroup::OnSlotDown});
            s->PointerUp.RemoveListener({this, &SlotGroup::OnSlotUp});
        }
    // Clearing the list makes a second Detach find nothing to remove.
    m_Slots.clear();
}

void SlotGroup::SetSlots(const std::vector<Slot*>& slots) {
    Detach();
    // Without this the old slot would stay highlighted with no group tracking it.
    if (Slot* selected = m_SelectedSlot.get()) selected->Deselect();
    m_SelectedSlot.Reset();
    for (Slot* s : slots) {
        if (!s) continue;
        s->PointerDown.AddListener({this, &SlotGroup::OnSlotDown});
        s->PointerUp.AddListener({this, &SlotGroup::OnSlotUp});
        m_Slots.emplace_back(s);
    }
}

void SlotGroup::OnSlotDown(Slot* slot, const eng::PointerEvent&) {
    m_PointerDownSlot.Reset(slot);
}

// The slot that took the release is selected even when the pointer left it before letting go.
void SlotGroup::OnSlotUp(Slot* slot, const eng::PointerEvent&) {
    SelectSlot(slot);
}

void SlotGroup::SelectSlot(Slot* slot) {
    if (!slot) return;
    // Selecting the current slot again skips the deselection, yet Select and SlotSelected still
    // run.
    if (Slot* old = m_SelectedSlot.get(); old && old != slot) old->Deselect();
    slot->Select();
    m_SelectedSlot.Reset(slot);
    if (eng::UiRect* frame = m_SelectionFrame.get()) {
        eng::GameObject& o = frame->gameObject();
        if (!o.ActiveSelf()) o.SetActive(true);
        // The frame becomes a child of the slot, so the zero position below is relative to that
        // slot.
        if (o.Parent() != &slot->gameObject()) o.SetParent(&slot->gameObject(), false);
        frame->anchoredPosition = {0, 0};
    }
    // Sent last, so a listener that asks for SelectedSlot() gets the new slot.
    SlotSelected.Send(slot);
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::SlotGroup, "Tavrin::UserInterface::SlotGroup");
