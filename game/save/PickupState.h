#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "game/save/LevelState.h"

namespace Tavrin {

// The pick-ups made while the level runs, which the loaded level does not hold: how the weapons
// were shuffled over their places and which of them still lie there ("weapons"), and the items the
// player dropped, where they came to rest ("dropped").
class PickupState {
public:
    static void Capture(nlohmann::json& save, const LevelState::Baseline& baseline);
    static bool Check(const nlohmann::json& save, std::string& why);
    // Check first.
    static void Apply(const nlohmann::json& save);
};

}  // namespace Tavrin
