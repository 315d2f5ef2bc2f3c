#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"
#include "game/core/Message.h"

namespace eng {
class UiRect;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin::UserInterface {

class Slot;

// One selected slot among a set: a release on a slot selects it, and the selection frame moves
// under the selected slot.
class SlotGroup : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<SlotGroup>& d);

    SlotGroup() = default;
    SlotGroup(const SlotGroup& other);
    ~SlotGroup() override;

    Message<Slot*> SlotSelected;
    Slot* SelectedSlot() const { return m_SelectedSlot.get(); }

    void SetSlots(const std::vector<Slot*>& slots);
    void SelectSlot(Slot* slot);

    void OnStart() override;
    void OnDestroy() override;

    bool m_FindChildrenAtStart = true;
    bool m_SelectFirstChildAtStart = true;
    eng::Ref<eng::UiRect> m_SelectionFrame;

private:
    void OnSlotDown(Slot* slot, const eng::PointerEvent& ev);
    void OnSlotUp(Slot* slot, const eng::PointerEvent& ev);
    void Detach();

    std::vector<eng::Ref<Slot>> m_Slots;
    eng::Ref<Slot> m_SelectedSlot, m_PointerDownSlot;
};

}  // namespace Tavrin::UserInterface
