#include "Recipes.h"

#include <algorithm>
#include <cmath>

#include "RecipeGroups.h"

namespace soundgen {
namespace {
std::vector<Recipe> Build() {
    std::vector<Recipe> r;
    AddSurfaceRecipes(r);
    AddLevelRecipes(r);
    AddEscapeRecipes(r);
    AddWeaponRecipes(r);
    AddGhostRecipes(r);
    AddInterfaceRecipes(r);
    AddItemRecipes(r);
    AddPlayerRecipes(r);
    AddAmbientRecipes(r);
    return r;
}
}  // namespace

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> r = Build();
    return r;
}

Signal Render(const Recipe& recipe) {
    Rng rng = Rng::ForName(recipe.name);
    Signal s = recipe.make(rng);
    if (recipe.loop) return synth::RemoveDc(s);
    // Low enough to leave every thud alone; the ends were at rest and stay there, and the peak
    // the recipe chose is kept.
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    synth::HighPass(s, 18);
    synth::Fade(s, 0.0005f, 0.003f);
    return synth::Normalize(s, peak);
}

}  // namespace soundgen
