#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/save/LevelState.h"

namespace eng {
class Animator;
class Scene;
}  // namespace eng

namespace Tavrin {

// The level's props that an animation opens and nothing else remembers (a chest's lid, the random
// drawer, the generator's door): under "opened", each animated object's path as the level was loaded
// and the layers that were opening or open. They come back at the end of their opening, without a sound.
class OpenedAnimations {
public:
    using Targets = std::vector<std::pair<eng::Ref<eng::Animator>, int>>;

    static void Capture(nlohmann::json& save, const LevelState::Baseline& baseline);
    static bool Check(const nlohmann::json& save, eng::Scene& scene, std::string& why);
    // Looked up before anything of the save is applied: opening a prop may rename it.
    static Targets Find(const nlohmann::json& save, eng::Scene& scene);
    // Last, after the props' own code opened what it opens.
    static void Open(const Targets& targets);
};

}  // namespace Tavrin
