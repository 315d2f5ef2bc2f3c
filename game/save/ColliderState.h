#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/save/LevelState.h"

namespace eng {
class Collider;
class Scene;
}  // namespace eng

namespace Tavrin {

// Colliders the run switched off ("collidersOff": the object's path as loaded and the collider's
// place among its colliders): a scare's trigger that has gone off stays quiet, an opened chest takes
// no second interaction.
class ColliderState {
public:
    using Targets = std::vector<eng::Ref<eng::Collider>>;

    static void Capture(nlohmann::json& save, const LevelState::Baseline& baseline);
    static bool Check(const nlohmann::json& save, eng::Scene& scene, std::string& why);
    // Looked up before anything of the save is applied: opening a prop may rename it.
    static Targets Find(const nlohmann::json& save, eng::Scene& scene);
    static void SwitchOff(const Targets& targets);
};

}  // namespace Tavrin
