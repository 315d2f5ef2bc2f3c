#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Tavrin {

class SaveableItem;

// One item instance as a save holds it: its catalogue name, its stack and its property values
// ({"item": "Pistol", "count": 1, "properties": {"Ammo": [7, 12], "FireMode": [1, 1]}}), so that a
// gun comes back with the rounds it had in its magazine and the fire mode it was set to.
class SavedItem {
public:
    static nlohmann::json Write(const SaveableItem& item);
    // False with the reason when the entry is damaged or names what the catalogue lacks.
    static bool Check(const nlohmann::json& entry, std::string& why);
    // A new instance from an entry that passed Check.
    static std::shared_ptr<SaveableItem> Make(const nlohmann::json& entry);
};

}  // namespace Tavrin
