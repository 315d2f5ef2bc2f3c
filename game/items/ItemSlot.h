#pragma once
#include <memory>

#include "game/core/Message.h"
#include "game/items/ItemProperty.h"

namespace Tavrin {

class SaveableItem;

// Holds at most one item instance and tells of every change of its content, stack or properties.
// Slots are made shared (containers own theirs), so a message can carry the slot itself.
class ItemSlot : public std::enable_shared_from_this<ItemSlot> {
public:
    ItemSlot() = default;
    ItemSlot(const ItemSlot&) = delete;
    ItemSlot& operator=(const ItemSlot&) = delete;
    ~ItemSlot();

    Message<std::shared_ptr<ItemSlot>> Changed;

    const std::shared_ptr<SaveableItem>& Item() const { return m_Item; }
    bool HasItem() const { return m_Item != nullptr; }

    // Puts `item` (or nothing) in the slot; Changed is sent in any case.
    void SetItem(std::shared_ptr<SaveableItem> item);
    // Up to `amount` more units on the held stack, never beyond its stack size; the units added.
    int AddToStack(int amount);
    // Up to `amount` units off the held stack, emptying the slot when the whole stack goes; the units
    // removed.
    int RemoveFromStack(int amount);

private:
    void OnItemPropertyChanged(const std::shared_ptr<ItemProperty::Value>& value);
    void OnItemStackChanged();
    void SendChanged();

    std::shared_ptr<SaveableItem> m_Item;
};

}  // namespace Tavrin
