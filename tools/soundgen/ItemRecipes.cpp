#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

Signal Pickup(Rng& /*rng*/) {
    Signal out = Silence(0.36f);
    auto note = [&](float at, float hz, float length, float decay) {
        Signal n =
            Ring(length, {{hz, 1.0f, decay}, {hz * 2, 0.3f, decay * 0.6f}, {hz * 3, 0.1f, decay * 0.4f}});
        Fade(n, 0.004f, 0.02f);
        Mix(out, n, at, 1.0f);
    };
    note(0, 784, 0.14f, 0.07f);
    note(0.08f, 1175, 0.28f, 0.12f);
    Fade(out, 0.001f, 0.03f);
    return Normalize(out, 0.7f);
}

}  // namespace

void AddItemRecipes(std::vector<Recipe>& r) {
    r.push_back({"pickup", "two rising notes for picking an item up", Pickup});
}

}  // namespace soundgen
