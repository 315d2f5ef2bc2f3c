#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Picture.h"
#include "Rng.h"

namespace picgen {

// Border widths in pixels of a picture meant to be drawn nine-sliced: the corners stay as drawn,
// the edges stretch one way and the middle both ways.
struct SliceBorder {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// One generated picture: its path under the images folder without ".png", what it is for, its
// size and how it is drawn. Each recipe gets a random stream seeded from its name, so output never
// changes unless the recipe does.
struct Recipe {
    std::string name;
    std::string description;
    int width = 128, height = 128;
    std::optional<SliceBorder> slice;
    std::function<void(Picture&, Rng&)> draw;

    Picture Render() const;
};

// Every picture the game names, in sheet order. Add a row to add a picture.
const std::vector<Recipe>& Recipes();
const Recipe* FindRecipe(const std::string& name);
// The nine-slice borders of every recipe that has them, as written to slices.json: keyed by file
// ("hud/bar_frame.png"), each with "size", "left", "right", "top" and "bottom".
nlohmann::ordered_json SliceTable();

// The recipe groups, one file each.
std::vector<Recipe> ItemRecipes();
std::vector<Recipe> HudRecipes();
std::vector<Recipe> TouchRecipes();
std::vector<Recipe> PanelRecipes();
std::vector<Recipe> EffectRecipes();
std::vector<Recipe> SplashRecipes();

}  // namespace picgen
