/*
 * Joins the recipe groups into one list that lookup, slice export and rendering all work from.
 * Rendering starts from a fresh picture and a random stream made from the recipe's name, so
 * neither depends on which recipes ran before.
 */
#include "Recipes.h"

namespace picgen {

Picture Recipe::Render() const {
    Picture pic(width, height);
    Rng rng = Rng::ForName(name);
    if (draw) draw(pic, rng);
    return pic;
}

const std::vector<Recipe>& Recipes() {
    // Built once, on the first call, and const afterwards, so pointers from FindRecipe stay valid
    // until the program exits.
    static const std::vector<Recipe> all = [] {
        std::vector<Recipe> out;
        for (auto group : {ItemRecipes, HudRecipes, TouchRecipes, PanelRecipes, EffectRecipes, SplashRecipes})
            for (Recipe& r : group()) out.push_back(std::move(r));
        return out;
    }();
    return all;
}

const Recipe* FindRecipe(const std::string& name) {
    for (const Recipe& r : Recipes())
        if (r.name == name) return &r;
    return nullptr;
}

nlohmann::ordered_json SliceTable() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const Recipe& r : Recipes()) {
        if (!r.slice) continue;
        doc[r.name + ".png"] = {{"size", {r.width, r.height}},
                                {"left", r.slice->left},
                                {"right", r.slice->right},
                                {"top", r.slice->top},
                                {"bottom", r.slice->bottom}};
    }
    return doc;
}

}  // namespace picgen
