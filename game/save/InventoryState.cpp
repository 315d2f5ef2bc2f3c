/*
 * Writes the player's containers slot by slot and fills them again from a save. Containers and
 * slots are paired by position, so Check() insists on the same containers, names and slot counts
 * before Apply() indexes into them. The held item is saved as a place in the inventory, not as an
 * item of its own, which is why the slots are filled before it is looked up and equipped.
 */
#include "game/save/InventoryState.h"

#include <fmt/format.h>

#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentSelection.h"
#include "game/items/Inventory.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemSlot.h"
#include "game/items/SaveableItem.h"
#include "game/save/SavedItem.h"

namespace Tavrin {

using nlohmann::json;

namespace {

Inventory* PlayerInventory() {
    Player* player = eng::FindFirst<Player>();
    Inventory* inventory = player ? player->Inventory() : nullptr;
    return inventory ? inventory : eng::FindFirst<Inventory>();
}

}  // namespace

void InventoryState::Capture(json& save) {
    Inventory* inventory = PlayerInventory();
    if (!inventory) return;
    const Player* player = eng::FindFirst<Player>();
    const auto held = player ? player->EquippedItem.Get() : nullptr;
    json containers = json::array();
    json heldAt = nullptr;
    for (const auto& c : inventory->Containers()) {
        json slots = json::array();
        for (int k = 0; k < c->Count(); ++k) {
            const auto slot = (*c)[k];
            if (slot && slot->HasItem()) {
                // The container being read has not been pushed yet, so the list's size is its
                // index: with two already written, this one is 2. An item that is held but lies in
                // no slot leaves the entry null.
                if (held && slot->Item() == held) heldAt = {{"container", containers.size()}, {"slot", k}};
                slots.push_back(SavedItem::Write(*slot->Item()));
            } else {
                // Empty slots are kept as null so that the later ones keep their index.
                slots.push_back(nullptr);
            }
        }
        containers.push_back({{"name", c->Name()}, {"slots", std::move(slots)}});
    }
    save["inventory"] = std::move(containers);
    save["held"] = std::move(heldAt);
}

bool InventoryState::Check(const json& save, std::string& why) {
    // Capture() writes no inventory when it finds none, so a save without one is accepted and
    // Apply() leaves the slots alone.
    if (!save.contains("inventory")) return true;
    Inventory* inventory = PlayerInventory();
    const json& list = save["inventory"];
    if (!inventory || !list.is_array() || list.size() != inventory->Containers().size())
        return why = "the inventory does not match the player's", false;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& c = inventory->Containers()[i];
        const json& slots = list[i].is_object() ? list[i].value("slots", json()) : json();
        if (list[i].value("name", std::string()) != c->Name() || !slots.is_array() ||
            static_cast<int>(slots.size()) != c->Count())
            return why = fmt::format("inventory container {} does not match", i), false;
        for (const auto& slot : slots)
            if (!slot.is_null() && !SavedItem::Check(slot, why)) return false;
    }
    const json& held = save.value("held", json());
    if (held.is_null()) return true;
    if (!held.is_object() || !held.value("container", json()).is_number_unsigned() ||
        !held.value("slot", json()).is_number_unsigned())
        return why = "the held item's entry is damaged", false;
    const auto ci = held["container"].get<size_t>(), si = held["slot"].get<size_t>();
    // The container is tested before its slots are read, and the slot before its content, so each
    // index is known to exist when used.
    if (ci >= list.size() || si >= list[ci]["slots"].size() || list[ci]["slots"][si].is_null())
        return why = "the held item is not in the inventory", false;
    return true;
}

void InventoryState::Apply(const json& save) {
    Inventory* inventory = PlayerInventory();
    if (!inventory || !save.contains("inventory")) return;
    const json& list = save["inventory"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& c = inventory->Containers()[i];
        for (int k = 0; k < c->Count(); ++k) {
            const json& entry = list[i]["slots"][static_cast<size_t>(k)];
            // A null entry is set as well, so that the slot does not keep what the fresh run
            // started with.
            if (auto target = (*c)[k]) target->SetItem(entry.is_null() ? nullptr : SavedItem::Make(entry));
        }
    }
    Player* player = eng::FindFirst<Player>();
    if (!player) return;
    const json& held = save.value("held", json());
    std::shared_ptr<SaveableItem> item;
    if (held.is_object()) {
        const auto& c = inventory->Containers()[held["container"].get<size_t>()];
        const int slot = held["slot"].get<int>();
        // Taken from the slot rather than made from the save a second time, so hands and slot
        // share one object.
        if (auto s = (*c)[slot]) item = s->Item();
        // The selection follows the hands, so that the next scroll goes on from the held slot.
        if (auto* selection = eng::FindFirst<EquipmentSelection>();
            selection && selection->m_HolsterContainerName == c->Name())
            selection->SelectItemByIndex(slot);
    }
    // With no held item in the save, item is still null and the request is made all the same.
    player->EquipItem.Try(item, true);
}

}  // namespace Tavrin
