#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/ui/Slot.h"

namespace eng {
class GameObject;
class Image;
class Text;
class UiRect;
}  // namespace eng

namespace Tavrin {
class ItemSlot;
class SaveableItem;
}  // namespace Tavrin

namespace Tavrin::UserInterface {

class ItemContainerInterface;

// A slot bound to one inventory slot: it shows the held item's icon and, for stacks, "x12".
class ItemSlotInterface : public Slot {
public:
    static void Describe(eng::TypeBuilder<ItemSlotInterface>& d);

    ItemSlotInterface() = default;
    // A copy is bound to nothing.
    ItemSlotInterface(const ItemSlotInterface& other);
    ~ItemSlotInterface() override;

    // The item container interface above this cell (found when created).
    ItemContainerInterface* Parent() const { return m_Parent.get(); }
    // The linked inventory slot; logs and gives null when there is none.
    const std::shared_ptr<Tavrin::ItemSlot>& ItemSlot() const;
    bool HasItem() const;
    std::shared_ptr<SaveableItem> Item() const;

    void LinkToSlot(const std::shared_ptr<Tavrin::ItemSlot>& itemSlot);
    void UnlinkFromSlot();
    void DoRefresh();
    // A detached copy of this cell showing `item` at `alpha`, letting pointers through: the picture
    // carried by a drag. It is placed under `parent` (this cell's root when null).
    eng::UiRect* GetItemUI(const std::shared_ptr<SaveableItem>& item, float alpha,
                           eng::GameObject* parent = nullptr) const;

    void OnCreate() override;
    void OnPointerDown(const eng::PointerEvent& ev) override;
    void OnDestroy() override;

    eng::Ref<eng::Image> m_Icon;
    eng::Ref<eng::Text> m_Stack;
    eng::Color m_NormalStackColor{0.5f, 0.5f, 0.5f, 1};
    eng::Color m_HighlightStackColor = eng::Color::Black();

private:
    void OnSlotChanged(const std::shared_ptr<Tavrin::ItemSlot>& slot);
    void OnOwnStateChanged(State state);

    std::shared_ptr<Tavrin::ItemSlot> m_ItemSlot;
    eng::Ref<ItemContainerInterface> m_Parent;
    bool m_Listening = false;
};

}  // namespace Tavrin::UserInterface
