#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace eng {
class Scene;
}

namespace Tavrin {

// The drawers of every chest of drawers, open or shut ("drawers": one list of three flags per chest).
// Open ones are put straight at the end of their slide, without a sound.
class DrawerState {
public:
    static void Capture(nlohmann::json& save, eng::Scene& scene);
    static bool Check(const nlohmann::json& save, eng::Scene& scene, std::string& why);
    // Check first.
    static void Apply(const nlohmann::json& save, eng::Scene& scene);
};

}  // namespace Tavrin
