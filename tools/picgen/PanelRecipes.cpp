#include "Recipes.h"

namespace picgen {

std::vector<Recipe> PanelRecipes() {
    return {};
}

}  // namespace picgen
