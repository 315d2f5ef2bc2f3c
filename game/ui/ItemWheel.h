#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace eng {
class GameObject;
class Text;
class UiRect;
}  // namespace eng

namespace Tavrin {
class ItemContainer;
class ItemSlot;
}  // namespace Tavrin

namespace Tavrin::UserInterface {

class Panel;
class UI_WheelSlot;

// The holster laid out on a circle. While open, the direction the pointer moves in picks a sector
// (cells counted counter-clockwise from the top); closing equips the item of the highlighted cell.
// It answers the interface manager's ItemWheel activity; holding the wheel key or the touch wheel
// button opens it.
class ItemWheel : public UserInterfaceBehaviour {
public:
    enum class ItemWheelState { SelectItems = 0, InsertItems = 1 };

    static void Describe(eng::TypeBuilder<ItemWheel>& d);

    ItemWheel() = default;
    ItemWheel(const ItemWheel& other);
    ~ItemWheel() override;

    void SetItemWheelState(ItemWheelState state);
    void PositionSlots();

    // The cell a pointer direction falls in among `count` cells; -1 without cells.
    static int SectorOf(eng::Vector2 direction, int count);

    int HighlightedSlot() const { return m_LastHighlightedSlot; }
    int SelectedSlot() const { return m_LastSelectedSlot; }
    bool IsOpen() const;
    const std::vector<eng::Ref<UI_WheelSlot>>& WheelSlots();

    void OnAttachment() override;
    void OnUpdate() override;
    void OnDestroy() override;

    eng::Ref<Panel> m_Panel;
    eng::Ref<eng::UiRect> m_WheelArrow;
    float m_WheelToggleCooldown = 0.25f;
    std::string m_ContainerName;
    float m_Sensitivity = 3;
    float m_Range = 3;
    eng::Ref<eng::Text> m_DescriptionText, m_ItemNameText;
    float m_RadialSpacing = 45;
    float m_RadialDistance = 255;
    float m_RadialOffset = 90;
    // Held to open on desktop; empty for none.
    std::string m_WheelKey = "t";

private:
    bool TryStart_ItemWheel();
    bool TryStop_ItemWheel();
    void OnHolsterChanged(const std::shared_ptr<ItemSlot>& slot);
    int HighlightFromPointer();
    void HighlightSlot(int index);
    // `equip` false only draws the selection (the holster selection equips by itself).
    void SelectSlot(int index, bool equip = true);
    void ShowInfo(int index);
    void Draw(int index, bool highlighted);
    std::shared_ptr<ItemSlot> HolsterSlot(int index) const;
    void StopListening();

    std::vector<eng::Ref<UI_WheelSlot>> m_WheelSlots;
    bool m_WheelSlotsTaken = false;
    std::shared_ptr<ItemContainer> m_HolsterContainer;
    int m_LastHighlightedSlot = -1, m_LastSelectedSlot = -1;
    eng::Vector2 m_CursorPos{0}, m_DirectionOfSelection{0};
    float m_NextTimeCanToggleWheel = 0;
    bool m_IsVisible = false;
    bool m_TouchWheel = false;
    bool m_ViewLockedBefore = false;
    ItemWheelState m_ItemWheelState = ItemWheelState::SelectItems;
};

}  // namespace Tavrin::UserInterface
