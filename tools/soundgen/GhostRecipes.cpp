#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

Signal GhostBreath(Rng& rng) {
    const float length = 1.9f;
    Signal out = Silence(length);
    // Breath in (quieter, rising formant), then out (fuller, falling).
    auto env = [](float t) {
        if (t < 0.75f) return 0.45f * std::sin(3.14159f * t / 0.75f);
        if (t < 0.85f) return 0.0f;
        const float u = (t - 0.85f) / 0.95f;
        return u < 1 ? std::sin(3.14159f * std::sqrt(u)) : 0.0f;
    };
    Signal air = Noise(length, rng);
    LowPass(air, 3000);
    Signal f1 = air, f2 = air, hiss = air;
    Sweep(
        f1, [](float t) { return t < 0.8f ? 500 + 250 * t : 760 - 180 * (t - 0.8f); }, 3.0f);
    Sweep(
        f2, [](float t) { return t < 0.8f ? 1250 + 300 * t : 1500 - 250 * (t - 0.8f); }, 4.0f);
    HighPass(hiss, 2500);
    Signal breath = Silence(length);
    Mix(breath, f1, 0, 1.0f);
    Mix(breath, f2, 0, 0.6f);
    Mix(breath, hiss, 0, 0.12f);
    Shape(breath, env);
    Shape(breath, [](float t) { return 1 + 0.15f * std::sin(2 * 3.14159f * 7 * t); });  // ragged
    Mix(out, breath, 0, 1.0f);
    // A faint, wavering voice under the exhale.
    Signal moan(size_t(Frames(length)), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < moan.size(); ++i) {
        const float t = float(i) / kRate;
        const float f = 152 * (1 + 0.03f * std::sin(2 * 3.14159f * 5.2f * t)) * (1 - 0.06f * t / length);
        moan[i] = float(std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase));
        phase += 2 * 3.14159265 * f / kRate;
    }
    Shape(moan, [&](float t) { return t < 0.85f ? 0.0f : env(t); });
    LowPass(moan, 900);
    Mix(out, moan, 0, 0.11f);
    Room(out, 1.4f, 1.2f, 0.35f, 0.0f);
    Fade(out, 0.02f, 0.1f);
    return Normalize(out, 0.7f);
}

}  // namespace

void AddGhostRecipes(std::vector<Recipe>& r) {
    r.push_back({"ghost_breath", "a slow breath with a faint voice", GhostBreath});
}

}  // namespace soundgen
