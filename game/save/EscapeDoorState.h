#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace Tavrin {

// What the escape door's flags alone do not bring back: the generator door swung open
// ("generatorDoor"), and, replayed from the restored flags, the generator's switch turned and its
// barrier down, the lock and the plank knocked off, the door itself open once all of it holds.
class EscapeDoorState {
public:
    static void Capture(nlohmann::json& save);
    static bool Check(const nlohmann::json& save, std::string& why);
    // After the escape door's flags were restored.
    static void Apply(const nlohmann::json& save);
};

}  // namespace Tavrin
