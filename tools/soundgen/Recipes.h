#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

// One generated clip: its file name (without .wav), what it is, and how it is made. Each recipe
// gets a random stream seeded from its name, so output never changes unless the recipe does.
struct Recipe {
    std::string name;
    std::string description;
    std::function<Signal(Rng&)> make;
};

// Every clip the game names. Add a row to add a sound.
const std::vector<Recipe>& Recipes();

}  // namespace soundgen
