/*
 * Keeps the slot subscribed to just the item it holds and turns that item's property and stack
 * messages into its own Changed. Content goes in and out through SetItem, which moves the
 * listeners along; a removal that takes the whole stack uses it too.
 */
#include "game/items/ItemSlot.h"

#include <algorithm>

#include "game/items/ItemData.h"
#include "game/items/SaveableItem.h"

namespace Tavrin {

ItemSlot::~ItemSlot() {
    // The item may outlive the slot (it can be in the player's hands), so it must forget the slot.
    if (m_Item) {
        m_Item->PropertyChanged.RemoveListener({this, &ItemSlot::OnItemPropertyChanged});
        m_Item->StackChanged.RemoveListener({this, &ItemSlot::OnItemStackChanged});
    }
}

void ItemSlot::SetItem(std::shared_ptr<SaveableItem> item) {
    // Dropping the listeners first also covers the same item being set again: it ends up
    // subscribed once, not twice.
    if (m_Item) {
        m_Item->PropertyChanged.RemoveListener({this, &ItemSlot::OnItemPropertyChanged});
        m_Item->StackChanged.RemoveListener({this, &ItemSlot::OnItemStackChanged});
    }
    m_Item = std::move(item);
    if (m_Item) {
        m_Item->PropertyChanged.AddListener({this, &ItemSlot::OnItemPropertyChanged});
        m_Item->StackChanged.AddListener({this, &ItemSlot::OnItemStackChanged});
    }
    SendChanged();
}

int ItemSlot::AddToStack(int amount) {
    if (!m_Item || amount <= 0) return 0;
    const ItemData* data = m_Item->Data();
    if (!data || data->m_StackSize < 2) return 0;
    const int old = m_Item->CurrentStackSize();
    if (old >= data->m_StackSize) return 0;
    // With 28 units held, a stack size of 30 and an amount of 5, the stack becomes 30 and 2 is
    // returned.
    const int count = std::min(old + amount, data->m_StackSize);
    m_Item->SetCurrentStackSize(count);
    return count - old;
}

int ItemSlot::RemoveFromStack(int amount) {
    if (!m_Item || amount <= 0) return 0;
    const int old = m_Item->CurrentStackSize();
    if (amount < old) {
        const int count = std::max(old - amount, 0);
        m_Item->SetCurrentStackSize(count);
        SendChanged();
        return old - count;
    }
    // Asking for 8 from a stack of 5 ends here: the slot is emptied and 5 is returned, while the
    // item itself keeps its count.
    SetItem(nullptr);
    return old;
}

void ItemSlot::OnItemPropertyChanged(const std::shared_ptr<ItemProperty::Value>&) {
    SendChanged();
}

void ItemSlot::OnItemStackChanged() {
    SendChanged();
}

void ItemSlot::SendChanged() {
    // A slot that nobody shares (a stack temporary) has no owner to announce.
    Changed.Send(weak_from_this().lock());
}

}  // namespace Tavrin
