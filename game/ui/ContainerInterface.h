/*
 * Builds a row of cells by copying one template object, tracks which cell is selected and forwards
 * each cell's events to its own listeners. GenerateSlots is the entry point: it unhooks and
 * destroys the previous copies, makes new ones, stores them in m_SlotInterfaces and hooks them up
 * again. That list is shared by selection, lookup and both relay helpers, so it has to match the
 * cells that carry listeners. T must derive from Slot, because the relays receive a Slot pointer
 * and cast it back to T.
 */
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"
#include "game/core/Message.h"
#include "game/ui/Slot.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace Tavrin::UserInterface {

// A row of slot interfaces copied from a template cell, with single selection and their presses,
// drags and redraws relayed as the row's own messages.
template <class T>
class ContainerInterface : public UserInterfaceBehaviour {
public:
    // D is the type being described, so a derived class can pass its own builder here and get
    // these fields registered on it.
    template <class D>
    static void DescribeContainer(eng::TypeBuilder<D>& d) {
        d.template Inherit<UserInterfaceBehaviour>();
        d.Field("m_SlotTemplate", &ContainerInterface::m_SlotTemplate);
        d.Field("m_SlotsParent", &ContainerInterface::m_SlotsParent);
        d.Field("m_DefaultSlotCount", &ContainerInterface::m_DefaultSlotCount);
        d.Field("m_DisableTemplateAfterGen", &ContainerInterface::m_DisableTemplateAfterGen);
    }

    ContainerInterface() = default;
    // A copy keeps the authored template and parent; it generates its own row.
    ContainerInterface(const ContainerInterface& other)
        : UserInterfaceBehaviour(other),
          m_SlotTemplate(other.m_SlotTemplate),
          m_SlotsParent(other.m_SlotsParent),
          m_DefaultSlotCount(other.m_DefaultSlotCount),
          m_DisableTemplateAfterGen(other.m_DisableTemplateAfterGen) {}
    // The cells' listeners hold a pointer to this object, so they must be removed before it goes
    // away.
    ~ContainerInterface() override { DetachRelays(); }

    Message<T*> SlotInterfaceRefresh;
    Message<T*, eng::PointerEvent> SlotPointerDown, SlotPointerUp;
    // The drag messages carry the event first and the cell second, the reverse of the pointer
    // messages above.
    Message<eng::PointerEvent, T*> SlotBeginDrag, SlotDrag, SlotEndDrag;

    int SlotCount() const { return static_cast<int>(m_SlotInterfaces.size()); }
    T* SlotInterface(int index) const {
        return index >= 0 && index < SlotCount() ? m_SlotInterfaces[index].get() : nullptr;
    }
    T* SelectedSlot() const { return m_Selected.get(); }

    bool GenerateSlots() { return GenerateSlots(m_DefaultSlotCount); }
    // Returns false only when the template is missing, and then the old row is left as it was. A
    // count of zero or less still removes the old row and returns true with no cells.
    bool GenerateSlots(int count) {
        T* slotTemplate = m_SlotTemplate.get();
        if (!slotTemplate) {
            eng::Log::Error("No slot template is provided, can't generate any slots.");
            return false;
        }
        eng::GameObject* parent = m_SlotsParent.get();
        if (!parent) {
            eng::Log::Warning("The slots parent is not assigned. Will parent them under this object.");
            parent = &gameObject();
        }
        // This must come before the cells are destroyed and the list is cleared, since the
        // listeners are found through that list.
        DetachRelays();
        eng::GameObject& templateObject = slotTemplate->gameObject();
        // Generated cells trail the template; the walk stops at the template or at anything else.
        for (size_t n = parent->Children().size(); n > 0; --n) {
            // With children Title, Template, A, B, C, where A to C hold a T, the passes remove C,
            // B and A and stop at Template.
            eng::GameObject* last = parent->Children().back().get();
            if (last == &templateObject || !last->GetComponent<T>()) break;
            // Removal has to take effect at once, because the next pass reads the last child
            // again.
            eng::DestroyImmediate(last);
        }
        const bool wasActive = templateObject.ActiveSelf();
        // The template is switched on while it is copied, so that the cells do not start out
        // inactive when the template was hidden by an earlier run.
        templateObject.SetActive(true);
        m_SlotInterfaces.clear();
        m_Selected.Reset();
        for (int i = 0; i < count; ++i) {
            eng::GameObject* copy = eng::Instantiate(templateObject, parent, false);
            T* cell = copy ? copy->GetComponent<T>() : nullptr;
            // A copy without a T is left out, so SlotCount can be lower than the requested count
            // and an index can differ from the number in the cell's name.
            if (!cell) continue;
            copy->SetName(templateObject.Name() + " " + std::to_string(i));
            m_SlotInterfaces.emplace_back(cell);
        }
        AttachRelays();
        if (eng::UiRect* rect = templateObject.GetComponent<eng::UiRect>()) rect->anchoredPosition = {0, 0};
        // A template that was already inactive stays inactive, whatever the flag says.
        templateObject.SetActive(wasActive && !m_DisableTemplateAfterGen);
        return true;
    }

    // An index out of range, an empty entry or the cell already selected changes nothing. The old
    // cell is deselected first, and m_Selected moves last, so code run from inside those two calls
    // still sees the previous selection.
    void Select(int index) {
        if (index < 0 || index >= SlotCount()) return;
        T* slot = m_SlotInterfaces[index].get();
        if (!slot || slot == m_Selected.get()) return;
        if (T* old = m_Selected.get()) old->Deselect();
        slot->Select();
        m_Selected.Reset(slot);
    }
    // A pointer that is not in the row leaves the selection unchanged.
    void Select(T* slot) {
        for (int i = 0; i < SlotCount(); ++i)
            if (m_SlotInterfaces[i].get() == slot) return Select(i);
    }
    // Deselects every live cell, not just the one in m_Selected.
    void DeselectAll() {
        for (auto& r : m_SlotInterfaces)
            if (T* s = r.get()) s->Deselect();
        m_Selected.Reset();
    }

    void OnDestroy() override { DetachRelays(); }

    eng::Ref<T> m_SlotTemplate;
    eng::Ref<eng::GameObject> m_SlotsParent;
    int m_DefaultSlotCount = 1;
    bool m_DisableTemplateAfterGen = false;

protected:
    std::vector<eng::Ref<T>> m_SlotInterfaces;
    eng::Ref<T> m_Selected;

private:
    void OnRefresh(Slot* s) { SlotInterfaceRefresh.Send(static_cast<T*>(s)); }
    void OnDown(Slot* s, const eng::PointerEvent& ev) { SlotPointerDown.Send(static_cast<T*>(s), ev); }
    void OnUp(Slot* s, const eng::PointerEvent& ev) { SlotPointerUp.Send(static_cast<T*>(s), ev); }
    void OnBegin(const eng::PointerEvent& ev, Slot* s) { SlotBeginDrag.Send(ev, static_cast<T*>(s)); }
    void OnMove(const eng::PointerEvent& ev, Slot* s) { SlotDrag.Send(ev, static_cast<T*>(s)); }
    void OnEnd(const eng::PointerEvent& ev, Slot* s) { SlotEndDrag.Send(ev, static_cast<T*>(s)); }

    void AttachRelays() {
        for (auto& r : m_SlotInterfaces)
            if (T* s = r.get()) {
                s->Refresh.AddListener({this, &ContainerInterface::OnRefresh});
                s->PointerDown.AddListener({this, &ContainerInterface::OnDown});
                s->PointerUp.AddListener({this, &ContainerInterface::OnUp});
                s->BeginDrag.AddListener({this, &ContainerInterface::OnBegin});
                s->Drag.AddListener({this, &ContainerInterface::OnMove});
                s->EndDrag.AddListener({this, &ContainerInterface::OnEnd});
            }
    }
    // Mirrors AttachRelays pair by pair; a listener added there needs its removal here. Entries
    // that resolve to null are skipped.
    void DetachRelays() {
        for (auto& r : m_SlotInterfaces)
            if (T* s = r.get()) {
                s->Refresh.RemoveListener({this, &ContainerInterface::OnRefresh});
                s->PointerDown.RemoveListener({this, &ContainerInterface::OnDown});
                s->PointerUp.RemoveListener({this, &ContainerInterface::OnUp});
                s->BeginDrag.RemoveListener({this, &ContainerInterface::OnBegin});
                s->Drag.RemoveListener({this, &ContainerInterface::OnMove});
                s->EndDrag.RemoveListener({this, &ContainerInterface::OnEnd});
            }
    }
};

}  // namespace Tavrin::UserInterface
