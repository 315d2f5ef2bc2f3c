#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace Tavrin {

// The player's inventory in a save: every container's slots (items with their stacks and property
// values) under "inventory", and which slot holds the item in the player's hands under "held" (null
// when the hands are empty).
class InventoryState {
public:
    static void Capture(nlohmann::json& save);
    // False with the reason when the containers or an item do not suit the player's inventory.
    static bool Check(const nlohmann::json& save, std::string& why);
    // Check first. Fills the slots, then puts the held item back in the hands.
    static void Apply(const nlohmann::json& save);
};

}  // namespace Tavrin
