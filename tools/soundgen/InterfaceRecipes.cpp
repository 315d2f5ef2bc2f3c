#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

Signal UiClick(Rng& rng) {
    Signal out = Tone(0.05f, 2300, 1700);
    Strike(out, 0.0005f, 0.006f);
    Signal tick = Noise(0.01f, rng);
    HighPass(tick, 4000);
    Strike(tick, 0.0002f, 0.0015f);
    Mix(out, tick, 0, 0.4f);
    Fade(out, 0.0005f, 0.01f);
    return Normalize(out, 0.6f);
}

}  // namespace

void AddInterfaceRecipes(std::vector<Recipe>& r) {
    r.push_back({"ui_click", "interface button press", UiClick});
}

}  // namespace soundgen
