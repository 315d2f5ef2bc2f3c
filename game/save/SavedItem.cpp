/*
 * Turns an item instance into a save entry and back, using the catalogue to interpret the name.
 * Check tests an entry's shape, item name and property names; Make relies on that and reads the
 * keys directly. PickupState uses all three for dropped items.
 */
#include "game/save/SavedItem.h"

#include <fmt/format.h>

#include <cmath>

#include "game/items/ItemData.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"

namespace Tavrin {

using nlohmann::json;

json SavedItem::Write(const SaveableItem& item) {
    json properties = json::object();
    // Current comes first, default second, and Make reads them in that order: [7, 12] is a current
    // value of 7 with a default of 12.
    for (const auto& value : item.Properties())
        if (value) properties[value->Name()] = json::array({value->Val().Current(), value->Val().Default()});
    return {{"item", item.Name()}, {"count", item.CurrentStackSize()}, {"properties", std::move(properties)}};
}

bool SavedItem::Check(const json& entry, std::string& why) {
    if (!entry.is_object() || !entry.value("item", json()).is_string() ||
        !entry.value("count", json()).is_number_integer() || !entry.value("properties", json()).is_object())
        return why = "an item entry is damaged", false;
    const auto db = ItemDatabase::Default();
    const ItemData* data = db ? db->GetItemData(entry["item"].get<std::string>()) : nullptr;
    if (!data) return why = fmt::format("the item catalogue has no {}", entry["item"].dump()), false;
    for (auto it = entry["properties"].begin(); it != entry["properties"].end(); ++it) {
        bool known = false;
        // An unknown property refuses the entry, but one that is absent from it passes and keeps
        // the value the new instance starts with.
        for (const auto& value : data->Properties()) known = known || (value && value->Name() == it.key());
        if (!known) return why = fmt::format("{} has no property {}", data->m_Name, it.key()), false;
        const json& v = *it;
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>()))
            return why = fmt::format("{}.{}: expected two numbers", data->m_Name, it.key()), false;
    }
    return true;
}

// Null when there is no catalogue or it lacks the name; callers test for it or run Check first.
std::shared_ptr<SaveableItem> SavedItem::Make(const json& entry) {
    const auto db = ItemDatabase::Default();
    const ItemData* data = db ? db->GetItemData(entry["item"].get<std::string>()) : nullptr;
    if (!data) return nullptr;
    auto item = std::make_shared<SaveableItem>(*data, entry["count"].get<int>());
    for (auto it = entry["properties"].begin(); it != entry["properties"].end(); ++it)
        if (auto value = item->GetProperty(it.key()))
            value->SetValue({(*it)[0].get<float>(), (*it)[1].get<float>()});
    return item;
}

}  // namespace Tavrin
