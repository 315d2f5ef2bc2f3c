#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

// One generated clip: its file name (without .wav), what it is, and how it is made. Each recipe
// gets a random stream seeded from its name, so output never changes unless the recipe does.
// A loop is played over and over (hums, drones): its end leads straight into its start.
struct Recipe {
    std::string name;
    std::string description;
    std::function<Signal(Rng&)> make;
    bool loop = false;
};

// Every clip the game names. Add a row to add a sound.
const std::vector<Recipe>& Recipes();

// Makes the clip and removes any offset from silence (a high-pass for one-shots; for loops, which a
// filter would leave with a seam, the mean).
Signal Render(const Recipe& recipe);

}  // namespace soundgen
