#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace eng {
class GameObject;
class UiRect;
}  // namespace eng

namespace Tavrin::UserInterface {

class ItemContainerInterface;
class ItemSlotInterface;
class Panel;

// The inventory screen: the player's containers as rows of cells, opened and closed with the
// inventory button (Tab). An item dragged from one cell and dropped on another moves there; onto
// an occupied cell the two trade places, when both containers admit what they get.
class InventoryScreen : public UserInterfaceBehaviour {
public:
    static void Describe(eng::TypeBuilder<InventoryScreen>& d);

    InventoryScreen() = default;
    InventoryScreen(const InventoryScreen& other);
    ~InventoryScreen() override;

    bool IsOpen() const;
    void Toggle();
    void Open(bool open);
    // Moves the item of `from` onto `to`, trading places with what `to` holds; false when a
    // container refuses what it would get or nothing moves.
    static bool MoveItem(ItemSlotInterface& from, ItemSlotInterface& to);

    void OnPostAttachment() override;
    void OnUpdate() override;
    void OnDestroy() override;

    eng::Ref<Panel> m_Panel;
    std::vector<eng::Ref<ItemContainerInterface>> m_Containers;
    // Where the dragged picture is shown (the interface's root when unset).
    eng::Ref<eng::GameObject> m_DragParent;
    float m_DragAlpha = 0.85f;
    std::string m_ToggleButton = "Inventory";

private:
    void OnSlotBeginDrag(const eng::PointerEvent& ev, ItemSlotInterface* cell);
    void OnSlotDrag(const eng::PointerEvent& ev, ItemSlotInterface* cell);
    void OnSlotEndDrag(const eng::PointerEvent& ev, ItemSlotInterface* cell);
    void PlaceDragged(eng::Vector2 screen);
    void DropDragged();
    void Unsubscribe();

    std::vector<eng::Ref<ItemContainerInterface>> m_Subscribed;
    eng::Ref<eng::UiRect> m_Dragged;
    eng::Ref<ItemSlotInterface> m_DragSource;
    bool m_ViewLockedBefore = false;
};

}  // namespace Tavrin::UserInterface
