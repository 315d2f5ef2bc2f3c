#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace Tavrin {

// The drawers of every chest of drawers, open or shut ("drawers": one list of three flags per chest).
// Open ones are put straight at the end of their slide, without a sound.
class DrawerState {
public:
    static void Capture(nlohmann::json& save);
    static bool Check(const nlohmann::json& save, std::string& why);
    // Check first.
    static void Apply(const nlohmann::json& save);
};

}  // namespace Tavrin
