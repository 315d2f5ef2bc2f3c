#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

Signal DoorOpen(Rng& rng) {
    Signal out = Silence(1.2f);
    Mix(out, Click(rng, {{2300, 0.5f, 0.015f}, {2950, 0.35f, 0.012f}, {4100, 0.2f, 0.008f}}, 3500), 0, 0.7f);
    Mix(out, Click(rng, {{2100, 0.4f, 0.02f}, {3300, 0.25f, 0.012f}}, 3000), 0.085f, 0.5f);
    Signal creak = Creak(
        0.95f,
        [](float t) {
            return 95 + 190 * std::sin(3.14159f * std::min(t / 0.95f, 1.0f)) + 25 * std::sin(9 * t);
        },
        rng);
    Shape(creak, [](float t) {
        return (0.55f + 0.45f * std::sin(3.14159f * t / 0.95f)) * (1 + 0.25f * std::sin(6 * t));
    });
    Fade(creak, 0.12f, 0.2f);
    Mix(out, creak, 0.16f, 5.0f);
    Signal air = Noise(1.0f, rng);
    LowPass(air, 380);
    Fade(air, 0.4f, 0.4f);
    Mix(out, air, 0.15f, 0.18f);
    Room(out, 1.0f, 0.5f, 0.2f, 0.0f);
    Fade(out, 0.001f, 0.08f);
    return Normalize(out, 0.8f);
}

Signal DoorClose(Rng& rng) {
    Signal out = Silence(0.9f);
    Signal whoosh = Noise(0.22f, rng);
    BandPass(whoosh, 320, 0.7f);
    Shape(whoosh, [](float t) { return std::pow(t / 0.22f, 2.0f); });
    Mix(out, whoosh, 0, 0.35f);
    Signal slam = Thud(0.35f, 78, 48, 0.09f);
    Signal body = Noise(0.3f, rng);
    LowPass(body, 900);
    Strike(body, 0.001f, 0.05f);
    Signal wood = Ring(0.3f, {{182, 0.45f, 0.11f}, {345, 0.3f, 0.07f}, {720, 0.12f, 0.04f}});
    Mix(out, slam, 0.2f, 1.0f);
    Mix(out, body, 0.2f, 1.1f);
    Mix(out, wood, 0.2f, 0.9f);
    Mix(out, Click(rng, {{2500, 0.4f, 0.012f}, {3700, 0.3f, 0.009f}}, 3200), 0.225f, 0.45f);
    Room(out, 1.1f, 0.6f, 0.3f, 0.0f);
    Fade(out, 0.001f, 0.1f);
    return Normalize(out, 0.9f);
}

}  // namespace

void AddLevelRecipes(std::vector<Recipe>& r) {
    r.push_back({"door_open", "latch, then a slow creak", DoorOpen});
    r.push_back({"door_close", "swing, slam and latch", DoorClose});
}

}  // namespace soundgen
