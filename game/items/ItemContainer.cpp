/*
 * Keeps items in a fixed row of shared slots and decides what may enter and how much of it. A
 * single unit enters as the passed instance, while a larger stack is broken into units that go
 * through the definition-based AddItem, which caps the holding and fills slots through AddToSlot.
 * The adding paths ask Admits before they touch a slot. Each slot reports to OnSlotChanged, which
 * relays the notice to the container's own listeners.
 */
#include "game/items/ItemContainer.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "game/items/ItemData.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"

namespace Tavrin {

ItemContainer::ItemContainer(std::string name, int size, ItemContainerFlags flag,
                             std::vector<std::string> validCategories,
                             std::vector<std::string> validProperties)
    : m_Name(std::move(name)),
      m_Flag(flag),
      m_ValidCategories(std::move(validCategories)),
      m_RequiredProperties(std::move(validProperties)) {
    // A negative size gives an empty row; cast to size_t without the clamp it would become a huge
    // reservation.
    m_Slots.reserve(static_cast<size_t>(std::max(0, size)));
    for (int i = 0; i < size; ++i) {
        auto slot = std::make_shared<ItemSlot>();
        // The slot now refers to this container by address, so the destructor has to take the
        // listener off again.
        slot->Changed.AddListener({this, &ItemContainer::OnSlotChanged});
        m_Slots.push_back(std::move(slot));
    }
}

ItemContainer::~ItemContainer() {
    // Slots may outlive the container (equipment keeps its selected slot).
    for (auto& slot : m_Slots) slot->Changed.RemoveListener({this, &ItemContainer::OnSlotChanged});
}

std::shared_ptr<ItemSlot> ItemContainer::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return m_Slots[static_cast<size_t>(index)];
}

bool ItemContainer::AddItem(const std::shared_ptr<SaveableItem>& item, int* unitsTaken) {
    if (unitsTaken) *unitsTaken = 0;
    if (!AllowsItem(item)) return false;
    const int count = item->CurrentStackSize();
    if (count > 1) {
        // The definition overload checks admission again, this time with the definition's own
        // properties, so a stack must pass with both sets. When all units fit, `item` keeps its
        // count although the row now holds them in its own instances.
        const int added = AddItem(item->Data(), count, &item->Properties());
        // Units that did not fit stay with the caller instead of vanishing.
        if (added > 0 && added < count) item->SetCurrentStackSize(count - added);
        if (unitsTaken) *unitsTaken = added;
        return added > 0;
    }
    std::shared_ptr<ItemSlot> target;
    if (!m_Slots.empty()) {
        // SelectedSlot is a public field and may lie outside the row: 7 in a row of 4 becomes 3.
        // The clamp needs at least one slot, hence the check for an empty row before it.
        const int selected = std::clamp(SelectedSlot, 0, Count() - 1);
        if (!m_Slots[static_cast<size_t>(selected)]->HasItem())
            target = m_Slots[static_cast<size_t>(selected)];
    }
    if (!target) {
        for (auto& slot : m_Slots)
            if (!slot->HasItem()) {
                target = slot;
                break;
            }
    }
    if (!target) return false;
    target->SetItem(item);
    if (unitsTaken) *unitsTaken = count;
    return true;
}

int ItemContainer::AddItem(const std::string& name, int amount, const ItemPropertyList* customProperties) {
    // Holding the shared pointer keeps the catalogue alive while `data` points into it.
    const auto db = ItemDatabase::Default();
    const ItemData* data = db ? db->GetItemData(name) : nullptr;
    if (!data || !AllowsItem(data)) return 0;
    return AddItem(data, amount, customProperties);
}

int ItemContainer::AddItem(const ItemData* itemData, int amount, const ItemPropertyList* customProperties) {
    if (!itemData || !AllowsItem(itemData)) return 0;
    const int held = GetItemCount(itemData->m_Name);
    const int stackSize = std::max(1, itemData->m_StackSize);
    if (held >= stackSize) return 0;
    // The cap counts the whole container, not one slot: with a stack size of 30, 24 held and 10
    // offered, 6 are wanted and the caller is told 6. A zero or negative amount ends the loop
    // before the first slot.
    const int wanted = std::min(stackSize - held, amount);
    int total = 0;
    // Slots are tried in row order, so an empty slot ahead of a partly filled stack receives a new
    // instance first.
    for (auto& slot : m_Slots) {
        if (total >= wanted) break;
        total += AddToSlot(*slot, *itemData, wanted - total, customProperties);
    }
    return total;
}

int ItemContainer::AddToSlot(ItemSlot& slot, const ItemData& data, int amount,
                             const ItemPropertyList* customProperties) {
    if (slot.HasItem()) return slot.Item()->Name() == data.m_Name ? slot.AddToStack(amount) : 0;
    // The new instance starts with one unit and AddToStack puts the rest on top, so the slot
    // applies its own limit. `amount` is at least 1 here because the calling loop stops once
    // nothing more is wanted.
    slot.SetItem(std::make_shared<SaveableItem>(data, 1, customProperties));
    return 1 + slot.AddToStack(amount - 1);
}

bool ItemContainer::RemoveItem(const std::shared_ptr<SaveableItem>& item) {
    // Without this check a null argument could match a slot that holds no item.
    if (!item) return false;
    for (auto& slot : m_Slots)
        if (slot->Item() == item) {
            slot->SetItem(nullptr);
            return true;
        }
    return false;
}

int ItemContainer::RemoveItem(const std::string& name, int amount) {
    int total = 0;
    for (auto& slot : m_Slots) {
        if (total >= amount) break;
        // Each slot is asked only for what is still missing: of 5 units, if the first match gives
        // 3, the next is asked for 2.
        if (slot->HasItem() && slot->Item()->Name() == name) total += slot->RemoveFromStack(amount - total);
    }
    return total;
}

bool ItemContainer::ContainsItem(const std::shared_ptr<SaveableItem>& item) const {
    return GetPositionOfItem(item) >= 0;
}

int ItemContainer::GetPositionOfItem(const std::shared_ptr<SaveableItem>& item) const {
    if (!item) return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_Slots[static_cast<size_t>(i)]->Item() == item) return i;
    return -1;
}

int ItemContainer::GetItemCount(const std::string& name) const {
    int count = 0;
    for (const auto& slot : m_Slots)
        if (slot->HasItem() && slot->Item()->Name() == name) count += slot->Item()->CurrentStackSize();
    return count;
}

bool ItemContainer::AllowsItem(const ItemData* itemData) const {
    return itemData && Admits(itemData->m_Category, itemData->m_Properties);
}

bool ItemContainer::AllowsItem(const std::shared_ptr<SaveableItem>& item) const {
    if (!item) return false;
    // An instance whose definition is gone (renamed in the catalogue) cannot be judged, so it is refused.
    const ItemData* data = item->Data();
    // Judged by the instance's own property values, which may differ from the definition's.
    return data && Admits(data->m_Category, item->Properties());
}

// One matching category is enough, but all the required properties must be present. Null entries
// in the property list are skipped.
bool ItemContainer::Admits(const std::string& category, const ItemPropertyList& properties) const {
    const bool categoryOk =
        m_ValidCategories.empty() ||
        std::find(m_ValidCategories.begin(), m_ValidCategories.end(), category) != m_ValidCategories.end();
    if (!categoryOk) return false;
    for (const auto& required : m_RequiredProperties) {
        const bool has = std::any_of(properties.begin(), properties.end(),
                                     [&](const auto& value) { return value && value->Name() == required; });
        if (!has) return false;
    }
    return true;
}

bool ItemContainer::ContainerIsFull() const {
    // A slot with a partly filled stack counts as occupied, so a full container may still accept
    // units of an item it holds.
    return std::none_of(m_Slots.begin(), m_Slots.end(), [](const auto& slot) { return !slot->HasItem(); });
}

void ItemContainer::OnSlotChanged(const std::shared_ptr<ItemSlot>& slot) {
    // A failing listener must not undo or cut short the change that caused the notice.
    try {
        Changed.Send(slot);
    } catch (const std::exception& e) {
        eng::Log::Error("[ItemContainer] - A listener of {} failed: {}", m_Name, e.what());
    } catch (...) {
        // Thrown values that do not derive from std::exception carry no message to log.
        eng::Log::Error("[ItemContainer] - A listener of {} failed.", m_Name);
    }
}

}  // namespace Tavrin
