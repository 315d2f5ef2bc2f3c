#include "Recipes.h"

namespace picgen {

std::vector<Recipe> EffectRecipes() {
    return {};
}

}  // namespace picgen
