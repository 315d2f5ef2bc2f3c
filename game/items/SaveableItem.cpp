/*
 * Keeps one item instance: a name that leads to its definition, a stack count and its own property
 * values. The definition is not stored but looked up by name in the default database, so a missing
 * entry shows up as a null Data(). The instance listens to each of its property values and passes
 * their changes on through PropertyChanged. That link is made by the constructor for a new item
 * and by RestoreAfterLoading for one read back from storage.
 */
#include "game/items/SaveableItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemText.h"

namespace Tavrin {

void SaveableItem::Describe(eng::TypeBuilder<SaveableItem>& d) {
    d.Field("m_Name", &SaveableItem::m_Name);
    d.Field("m_CurrentStackSize", &SaveableItem::m_CurrentStackSize);
    d.Field("m_Properties", &SaveableItem::m_Properties);
}

SaveableItem::SaveableItem(const ItemData& data, int currentInStack, const ItemPropertyList* customProperties)
    : m_Name(data.m_Name) {
    // A stack size below 1 in the data would make an empty stack; such an item holds one.
    const int stackSize = std::max(1, data.m_StackSize);
    // With a stack size of 5, a count of 0 becomes 1, 3 stays 3 and 9 becomes 5.
    SetCurrentStackSize(currentInStack < 1 ? 1 : std::min(currentInStack, stackSize));
    const ItemPropertyList& source = customProperties ? *customProperties : data.m_Properties;
    // Cloning keeps a change to this item's values out of the source list; null entries are left
    // behind.
    for (const auto& value : source)
        if (value) m_Properties.Add(value->GetClone());
    Listen();
}

SaveableItem::~SaveableItem() {
    StopListening();
}

const ItemData* SaveableItem::Data() const {
    const auto db = ItemDatabase::Default();
    return db ? db->GetItemData(m_Name) : nullptr;
}

void SaveableItem::SetCurrentStackSize(std::int32_t count) {
    m_CurrentStackSize = count;
    StackChanged.Send();
}

std::string SaveableItem::GetDescription(int index) const {
    const ItemData* data = Data();
    if (!data || index < 0 || index >= data->m_Descriptions.Count()) return {};
    std::vector<std::string> args;
    args.reserve(static_cast<size_t>(m_Properties.Count()));
    // A null value still takes its place as an empty string, so that {1} keeps meaning the second
    // entry of the list.
    for (const auto& value : m_Properties) args.push_back(value ? value->Val().ToString() : std::string());
    if (auto text = ItemText::Format(data->m_Descriptions[index].Description, args)) return *text;
    eng::Log::Error(
        "[SavableItem] - You tried to access a property through the item description, but the property "
        "doesn't "
        "exist. The item name is: {}",
        m_Name);
    return {};
}

bool SaveableItem::HasProperty(const std::string& name) const {
    return GetProperty(name) != nullptr;
}

// Names are compared exactly, and with duplicates the first in list order is returned.
std::shared_ptr<ItemProperty::Value> SaveableItem::GetProperty(const std::string& name) const {
    for (const auto& value : m_Properties)
        if (value && value->Name() == name) return value;
    return nullptr;
}

// The output is written on failure too: propertyValue becomes null, whatever it held before.
bool SaveableItem::FindProperty(const std::string& name,
                                std::shared_ptr<ItemProperty::Value>& propertyValue) const {
    propertyValue = GetProperty(name);
    return propertyValue != nullptr;
}

// Removing before adding keeps a repeated call from leaving a second registration. When the
// database or the item is missing, the instance stays unsubscribed and its PropertyChanged no
// longer reports value changes.
void SaveableItem::RestoreAfterLoading() {
    // The messages live as long as the instance; listening again is what a read-back instance lacks.
    StopListening();
    const auto db = ItemDatabase::Default();
    if (!db) {
        eng::Log::Error(
            "[SavableItem] - This item couldn't be initialized and will not function properly. The item "
            "database "
            "provided is null!");
        return;
    }
    if (!db->GetItemData(m_Name)) {
        eng::Log::Error(
            "[SavableItem] - This item couldn't be initialized and will not function properly. No item with "
            "the "
            "name {} was found in the database!",
            m_Name);
        return;
    }
    Listen();
}

// The listener holds a raw pointer to this instance, which is why the destructor has to remove it.
// Values added to m_Properties after this call are not listened to until RestoreAfterLoading runs.
void SaveableItem::Listen() {
    for (const auto& value : m_Properties)
        if (value) value->Changed.AddListener({this, &SaveableItem::OnPropertyChanged});
}

void SaveableItem::StopListening() {
    // Values may outlive the instance (a weapon keeps its "FireMode" value), so they must forget it.
    for (const auto& value : m_Properties)
        if (value) value->Changed.RemoveListener({this, &SaveableItem::OnPropertyChanged});
}

void SaveableItem::OnPropertyChanged(const std::shared_ptr<ItemProperty::Value>& value) {
    PropertyChanged.Send(value);
}

}  // namespace Tavrin
