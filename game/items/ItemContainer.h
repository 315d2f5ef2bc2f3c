#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/core/Message.h"
#include "game/items/ItemContainerFlags.h"
#include "game/items/ItemPropertyList.h"
#include "game/items/ItemSlot.h"

namespace Tavrin {

class ItemData;
class SaveableItem;

// A fixed row of slots with a kind and an admission filter (categories, required properties). Every
// slot change is relayed on Changed.
class ItemContainer {
public:
    using SlotList = std::vector<std::shared_ptr<ItemSlot>>;

    // `size` new empty slots; empty category or property lists admit everything.
    ItemContainer(std::string name, int size, ItemContainerFlags flag,
                  std::vector<std::string> validCategories = {},
                  std::vector<std::string> validProperties = {});
    ItemContainer(const ItemContainer&) = delete;
    ItemContainer& operator=(const ItemContainer&) = delete;
    ~ItemContainer();

    // The slot the owner considers selected; single units go there first.
    int SelectedSlot = 0;
    Message<std::shared_ptr<ItemSlot>> Changed;

    // The slot at `index`; null outside the row.
    std::shared_ptr<ItemSlot> Item(int index) const;
    std::shared_ptr<ItemSlot> operator[](int index) const { return Item(index); }
    int Count() const { return static_cast<int>(m_Slots.size()); }
    const SlotList& Slots() const { return m_Slots; }
    const std::string& Name() const { return m_Name; }
    ItemContainerFlags Flag() const { return m_Flag; }
    const std::vector<std::string>& ValidCategories() const { return m_ValidCategories; }
    const std::vector<std::string>& RequiredProperties() const { return m_RequiredProperties; }
    SlotList::const_iterator begin() const { return m_Slots.begin(); }
    SlotList::const_iterator end() const { return m_Slots.end(); }

    // An existing instance. A single unit is placed itself; a stack is added as units (new instances
    // with clones of its values) and what did not fit stays on the passed instance. True when at least
    // one unit was taken; `unitsTaken` tells how many.
    bool AddItem(const std::shared_ptr<SaveableItem>& item, int* unitsTaken = nullptr);
    // Units of the named item added (0 when unknown or refused).
    int AddItem(const std::string& name, int amount, const ItemPropertyList* customProperties = nullptr);
    // Units added; the container holds at most one stack size of an item this way.
    int AddItem(const ItemData* itemData, int amount, const ItemPropertyList* customProperties = nullptr);
    // Clears the slot of that exact instance.
    bool RemoveItem(const std::shared_ptr<SaveableItem>& item);
    // Units of the named item removed, at most `amount`.
    int RemoveItem(const std::string& name, int amount);
    bool ContainsItem(const std::shared_ptr<SaveableItem>& item) const;
    int GetPositionOfItem(const std::shared_ptr<SaveableItem>& item) const;
    int GetItemCount(const std::string& name) const;
    bool AllowsItem(const ItemData* itemData) const;
    bool AllowsItem(const std::shared_ptr<SaveableItem>& item) const;
    // No empty slot (a container without slots is full).
    bool ContainerIsFull() const;

private:
    bool Admits(const std::string& category, const ItemPropertyList& properties) const;
    int AddToSlot(ItemSlot& slot, const ItemData& data, int amount, const ItemPropertyList* customProperties);
    void OnSlotChanged(const std::shared_ptr<ItemSlot>& slot);

    std::string m_Name;
    ItemContainerFlags m_Flag;
    SlotList m_Slots;
    std::vector<std::string> m_ValidCategories;
    std::vector<std::string> m_RequiredProperties;
};

}  // namespace Tavrin
