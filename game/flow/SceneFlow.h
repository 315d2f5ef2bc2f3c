#pragma once
#include <string>

namespace Tavrin {

// Scene changes of the game's chain, carried out at the end of the frame.
class SceneFlow {
public:
    static void Load(const std::string& scene);
    // Goes to `scene` through the loading screen.
    static void LoadThroughLoading(const std::string& scene);
    // Whether content/scenes/NAME.json exists.
    static bool Exists(const std::string& scene);
};

}  // namespace Tavrin
