#pragma once
#include <memory>
#include <string>

#include "game/core/PlayerComponent.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

class ItemContainer;
class ItemSlot;

// The holster drives the held item: the slot selected by digit keys or the scroll wheel (or a
// change of the holster itself) is asked to be equipped.
class EquipmentSelection : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<EquipmentSelection>& d);

    EquipmentSelection() = default;
    EquipmentSelection(const EquipmentSelection& other);
    ~EquipmentSelection() override;

    void SelectItemByIndex(int index);
    int SelectedIndex() const;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    std::string m_HolsterContainerName = "Holster";
    int m_FirstSelected = 0;
    bool m_EnableScrolling = true;
    float m_ScrollThreshold = 0.3f;
    float m_ScrollPause = 0.3f;
    bool m_SelectByDigits = true;
    float m_SelectThreshold = 0.3f;

private:
    void SelectSlot(const std::shared_ptr<ItemSlot>& slot);
    void OnHolsterChanged(const std::shared_ptr<ItemSlot>& slot);
    void SelectChangedSlot(const std::shared_ptr<ItemSlot>& slot);
    void UpdateDigits(float now);
    void UpdateScroll(float now);

    std::shared_ptr<ItemContainer> m_HolsterContainer;
    std::shared_ptr<ItemSlot> m_SelectedSlot;
    int m_CurrentScrollIndex = 0;
    float m_CurScrollValue = 0;
    float m_NextTimeCanSelect = 0;
    bool m_Listening = false;
};

}  // namespace Tavrin
