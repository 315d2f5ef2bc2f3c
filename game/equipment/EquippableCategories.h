#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

// An item category whose items the player may swap for the held one on pick-up.
struct EquippableCategories {
    std::string Category;
    float MovementSpeedMultiplier = 1;

    static void Describe(eng::TypeBuilder<EquippableCategories>& d) {
        d.Field("Category", &EquippableCategories::Category);
        d.Field("MovementSpeedMultiplier", &EquippableCategories::MovementSpeedMultiplier);
    }
};

}  // namespace Tavrin
