#include "Recipes.h"

namespace picgen {

std::vector<Recipe> TouchRecipes() {
    return {};
}

}  // namespace picgen
