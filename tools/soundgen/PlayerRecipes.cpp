/*
 * Builds the player's voice and body clips and adds them as rows to the shared recipe list. Each
 * builder makes its layers separately, shapes them, mixes them at offsets given in seconds, then
 * sets the final level, with reverb and edge fades where the clip wants them. Clips share no state
 * beyond the vowel constants. Variation comes from the variant number and the Rng passed in, so
 * adding, dropping or moving a random draw alters the later draws of that clip.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

// Vowels of a man's voice, for the grunts below.
constexpr Formants kAh{730, 1090, 2440};
constexpr Formants kUh{520, 1190, 2390};
constexpr Formants kOh{570, 840, 2410};
constexpr Formants kEh{530, 1840, 2480};

// Moves all three formants in step along a straight line: u = 0.5 between kAh and kUh gives 625,
// 1140 and 2415. The clamp matters because callers pass time that can run past 1; Death holds kOh
// for the last 0.1 s of its 1.1 s cry.
Formants Blend(Formants a, Formants b, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return {a.f1 + (b.f1 - a.f1) * u, a.f2 + (b.f2 - a.f2) * u, a.f3 + (b.f3 - a.f3) * u};
}

// A pained "agh" forced out by a hit: a sharp onset, pitch breaking downward, strained.
Signal Hurt(int variant, Rng& rng) {
    // Variant 1 centres on 168 Hz. The pitch curve below takes that from 1.15 down to 0.70 of its
    // value, about 193 to 118 Hz, with a 4% tremor at 60 radians a second, roughly 9.5 Hz.
    const float p = 150 + 18 * float(variant) + rng.Range(-5, 5);
    const float length = 0.42f + 0.05f * float(variant);
    const Formants from = variant == 2 ? kEh : kAh, to = kUh;
    Signal v = Voice(
        length, [=](float t) { return p * (1.15f - 0.45f * t / length) * (1 + 0.04f * std::sin(60 * t)); },
        [=](float t) { return Blend(from, to, t / length); }, 0.22f, rng);
    Envelope(v, {{0, 0}, {0.015f, 1}, {0.12f, 0.8f}, {length * 0.7f, 0.35f}, {length, 0}});
    SoftClip(v, 2.0f);  // strain
    // The voice starts 0.02 s in, so 0.13 s remains after it for the reverb to die away.
    Signal out = Silence(length + 0.15f);
    Signal gasp = Noise(0.08f, rng);  // the breath knocked out first
    BandPass(gasp, 1400, 1.5f);
    Envelope(gasp, {{0, 0}, {0.01f, 1}, {0.08f, 0}});
    Mix(out, gasp, 0, 0.3f);
    Mix(out, v, 0.02f, 1.0f);
    Room(out, 0.5f, 0.3f, 0.1f, 0.0f);
    Fade(out, 0.002f, 0.05f);
    return Level(out, 0.3f, 0.9f);
}

// A landing that hurts: the body hitting the floor and a winded groan.
Signal FallDamage(int variant, Rng& rng) {
    Signal out = Silence(0.95f);
    Mix(out, Knock(Material::Concrete, 1.0f, 0.8f, rng), 0, 0.8f);
    Mix(out, Thud(0.35f, 65, 35, 0.08f), 0, 1.0f);
    Mix(out, Crackle(0.05f, 2000, rng), 0.005f, 0.15f);  // something in the leg gives
    const float p = 120 + 15 * float(variant);
    Signal groan = Voice(
        0.6f, [=](float t) { return p * (1 - 0.3f * t); }, [](float t) { return Blend(kUh, kOh, t / 0.6f); },
        0.3f, rng);
    Envelope(groan, {{0, 0}, {0.04f, 1}, {0.3f, 0.6f}, {0.6f, 0}});
    // Normalizing first makes 0.6 a fixed peak for the groan, whatever the voice and envelope
    // left. It starts after the impact and ends at 0.72 s, leaving 0.23 s of tail.
    Mix(out, Normalize(groan, 1.0f), 0.12f, 0.6f);
    Room(out, 0.6f, 0.35f, 0.12f, 0.0f);
    Fade(out, 0.001f, 0.08f);
    return Normalize(out, 0.85f);
}

// The short effort of a jump: a breathy "hup" over a jacket's rustle.
Signal Jump(int variant, Rng& rng) {
    Signal out = Silence(0.4f);
    const float p = 135 + 12 * float(variant);
    // The pitch climbs instead of falling as in the pained cries: variant 1 goes from 147 to about
    // 161 Hz in 0.16 s.
    Signal hup = Voice(
        0.16f, [=](float t) { return p * (1 + 0.6f * t); }, [](float) { return kUh; }, 0.55f, rng);
    Envelope(hup, {{0, 0}, {0.02f, 1}, {0.08f, 0.6f}, {0.16f, 0}});
    Mix(out, hup, 0.02f, 0.8f);
    Mix(out, Rustle(0.3f, 1700, 2, rng), 0, 0.25f);
    Fade(out, 0.002f, 0.05f);
    return Normalize(out, 0.7f);
}

// Crouching and standing: cloth folding, the knees, gear shifting; standing is a push upward.
Signal Posture(bool down, Rng& rng) {
    const float length = down ? 0.7f : 0.55f;
    Signal out = Silence(length);
    Signal cloth = Rustle(0.45f, down ? 1500.0f : 2000.0f, 3, rng);
    // Over the 0.45 s of cloth the cutoff closes from 4500 to 2250 Hz going down, and opens from
    // 2000 to 4250 Hz standing up.
    Sweep(
        cloth, Biquad::Kind::LowPass, [=](float t) { return down ? 4500 - 5000 * t : 2000 + 5000 * t; },
        0.8f);
    Mix(out, cloth, 0, 1.0f);
    Mix(out, Click(rng, {{2400, 0.2f, 0.02f}, {3900, 0.15f, 0.015f}}, 3000, 0.08f), down ? 0.3f : 0.1f,
        0.25f);
    if (down) {
        Mix(out, Knock(Material::Carpet, 0.2f, 1.0f, rng), 0.32f, 0.4f);  // a knee meets the floor
    } else {
        Signal breath = Noise(0.25f, rng);
        BandPass(breath, 1100, 2.0f);
        Envelope(breath, {{0, 0}, {0.08f, 1}, {0.25f, 0}});
        Mix(out, breath, 0.15f, 0.2f);
    }
    // Holds the clip to its chosen length whatever the mixing left, so the fade that follows lands
    // on the real end.
    out.resize(size_t(Frames(length)));
    Fade(out, 0.005f, 0.06f);
    return Normalize(out, 0.6f);
}

// Out of breath: eight fast, ragged in-and-out pants, each a little different. A loop.
Signal BreathingHeavy(Rng& rng) {
    const float length = 8.0f;
    Signal out = Silence(length);
    for (int i = 0; i < 9; ++i) {
        // Nine pants start about 0.89 s apart, give or take the jitter. The first can begin at
        // -0.05 s and the last can end just past 8 s, so both breaths go in with MixWrapped to
        // carry them across the seam.
        const float at = length * float(i) / 9 + rng.Range(-0.05f, 0.05f);
        const float in = rng.Range(0.28f, 0.36f), ex = rng.Range(0.36f, 0.46f);
        Signal breathIn = Voice(
            in, [](float) { return 180.0f; }, [](float t) { return Blend(kEh, kAh, t * 3); }, 0.97f, rng);
        Envelope(breathIn, {{0, 0}, {in * 0.5f, 1}, {in, 0}});
        Signal breathOut = Voice(
            ex, [](float t) { return 125 - 30 * t; }, [](float t) { return Blend(kAh, kUh, t * 2); }, 0.85f,
            rng);
        Envelope(breathOut, {{0, 0}, {0.04f, 1}, {ex * 0.5f, 0.7f}, {ex, 0}});
        MixWrapped(out, breathIn, at, 0.5f);
        MixWrapped(out, breathOut, at + in + 0.03f, 0.9f);
    }
    // The reverb tail has to run round the loop as well. There is no Fade here, unlike the
    // one-shots, because it would leave a dip at every repeat.
    Circular(out, [](Signal& s) { Room(s, 0.5f, 0.3f, 0.1f, 0.0f); });
    return Normalize(out, 0.7f);
}

// After a blast: a high whistle in the ears that fades slowly over a muffled rumble.
Signal EarRinging(Rng& rng) {
    const float length = 4.5f;
    Signal out = Osc(length, [](float t) { return 3800 - 60 * t; });
    // Two close tones beat against each other; their gap widens from 70 Hz at the start to 92.5 Hz
    // at 4.5 s.
    Signal beat = Osc(length, [](float t) { return 3870 - 55 * t; });
    Mix(out, beat, 0, 0.6f);
    Envelope(out, {{0, 0}, {0.25f, 1}, {1.5f, 0.7f}, {length, 0}});
    Signal rumble = Brown(length, rng);
    LowPass(rumble, 180);
    Strike(rumble, 0.02f, 0.8f);
    Mix(out, rumble, 0, 1.2f);
    Fade(out, 0.01f, 0.5f);
    return Normalize(out, 0.6f);
}

// Dying: a cry that breaks and sinks into a last rattling breath, then the body falls.
Signal Death(Rng& rng) {
    Signal out = Silence(2.2f);
    // The pitch sinks from 230 to 109 Hz. The extra factor t makes the tremble grow from nothing
    // to 5.5%, so the cry starts steady and breaks later.
    Signal cry = Voice(
        1.1f, [](float t) { return (230 - 110 * t) * (1 + 0.05f * std::sin(38 * t) * t); },
        [](float t) { return Blend(kAh, kOh, t); }, 0.25f, rng);
    Envelope(cry, {{0, 0}, {0.03f, 1}, {0.5f, 0.8f}, {1.1f, 0}});
    SoftClip(cry, 2.5f);
    Mix(out, cry, 0, 1.0f);
    Signal rattle = Voice(
        0.7f, [](float t) { return 85 - 25 * t; }, [](float) { return kUh; }, 0.6f, rng);
    Shape(rattle, [](float t) { return 0.5f + 0.5f * std::sin(6.2831853f * 22 * t); });  // vocal fry
    Envelope(rattle, {{0, 0}, {0.1f, 1}, {0.7f, 0}});
    // Overlaps the last 0.15 s of the cry so there is no gap, and is still sounding when the body
    // lands at 1.45 s.
    Mix(out, rattle, 0.95f, 0.5f);
    Mix(out, Knock(Material::Wood, 1.0f, 0.8f, rng), 1.45f, 0.7f);
    Mix(out, Thud(0.4f, 60, 35, 0.1f), 1.45f, 0.9f);
    Mix(out, Rustle(0.3f, 1400, 2, rng), 1.4f, 0.2f);
    Room(out, 0.9f, 0.6f, 0.2f, 0.0f);
    Fade(out, 0.002f, 0.15f);
    return Normalize(out, 0.9f);
}
}  // namespace

// The name also seeds the clip's random stream in Render, so renaming a row changes its sound
// while reordering rows does not. Variants are captured by value because the recipes run long
// after these loops end.
void AddPlayerRecipes(std::vector<Recipe>& r) {
    for (int i = 1; i <= 3; ++i)
        r.push_back({"player_hurt_" + std::to_string(i), "the player's cry when hurt",
                     [i](Rng& g) { return Hurt(i, g); }});
    for (int i = 1; i <= 2; ++i) {
        r.push_back({"player_fall_damage_" + std::to_string(i), "a landing that hurts: thump and groan",
                     [i](Rng& g) { return FallDamage(i, g); }});
        r.push_back(
            {"player_jump_" + std::to_string(i), "the effort of a jump", [i](Rng& g) { return Jump(i, g); }});
    }
    r.push_back({"player_crouch", "cloth and knees going down", [](Rng& g) { return Posture(true, g); }});
    r.push_back(
        {"player_stand_up", "cloth and a breath standing up", [](Rng& g) { return Posture(false, g); }});
    // The final true marks a loop: Render then only removes the mean and skips the high-pass and
    // edge fades.
    r.push_back({"player_breathing_heavy", "out-of-breath panting", BreathingHeavy, true});
    r.push_back({"player_ear_ringing", "whistling ears after an explosion", EarRinging});
    r.push_back({"player_death", "a breaking cry, a last breath, the body falling", Death});
}

}  // namespace soundgen
