/*
 * Synthesises the ghost's breath, steps, cries, blows and fall, and registers them as named
 * recipes. A typical sound layers noise, voices and knocks at fixed times in a buffer, shapes the
 * layers with envelopes, then adds room echo, fades the ends and normalises last, so mix gains
 * only set the balance between layers. The scream, attack, hurt and death sounds share one shriek
 * builder and give it their own pitch curves. Random parts draw on the generator passed in, and
 * numbered variants shift pitch or length by a small step.
 */
#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

// Filters one noise source into a breath in and a breath out, with a weak hummed tone under the
// second. The breath in lasts until 0.75 s, a pause until 0.85 s, and the breath out until 1.8 s.
Signal GhostBreath(Rng& rng) {
    const float length = 1.9f;
    Signal out = Silence(length);
    // Breath in (quieter, rising formant), then out (fuller, falling).
    auto env = [](float t) {
        if (t < 0.75f) return 0.45f * std::sin(3.14159f * t / 0.75f);
        if (t < 0.85f) return 0.0f;
        const float u = (t - 0.85f) / 0.95f;
        // The square root moves the peak early: it falls at u = 0.25, about 1.09 s, and the rest
        // is a long decay. Past u = 1 the sine would turn negative, hence the zero.
        return u < 1 ? std::sin(3.14159f * std::sqrt(u)) : 0.0f;
    };
    Signal air = Noise(length, rng);
    LowPass(air, 3000);
    // Three copies of the same noise, so the bands move as one breath. Both sweeps jump slightly
    // at 0.8 s (the first from 700 to 760), which goes unheard because env is zero there.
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
    // Phase is summed step by step because the pitch keeps changing; computing it as f * t would
    // bend the pitch wrongly. The overtones use multiples of the same phase and so stay in tune
    // with it.
    double phase = 0;
    for (size_t i = 0; i < moan.size(); ++i) {
        const float t = float(i) / kRate;
        const float f = 152 * (1 + 0.03f * std::sin(2 * 3.14159f * 5.2f * t)) * (1 - 0.06f * t / length);
        moan[i] = float(std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase));
        phase += 2 * 3.14159265 * f / kRate;
    }
    // env is also open during the breath in, so the tone is held at zero until 0.85 s.
    Shape(moan, [&](float t) { return t < 0.85f ? 0.0f : env(t); });
    LowPass(moan, 900);
    Mix(out, moan, 0, 0.11f);
    Room(out, 1.4f, 1.2f, 0.35f, 0.0f);
    Fade(out, 0.02f, 0.1f);
    return Normalize(out, 0.7f);
}

// A shriek that is not quite a voice: two detuned voices a little apart, with a rough FM edge.
Signal Shriek(float length, const std::function<float(float)>& pitch, float roughness, Rng& rng) {
    // The vowel glides between these two 1.3 times a second, starting halfway at 625 and 1775. The
    // third formant barely differs, so it stays at the middle value, 2950.
    constexpr Formants kAa{850, 1250, 2900}, kEe{400, 2300, 3000};
    auto vowel = [=](float t) {
        const float u = 0.5f + 0.5f * std::sin(6.2831853f * 1.3f * t);
        return Formants{kAa.f1 + (kEe.f1 - kAa.f1) * u, kAa.f2 + (kEe.f2 - kAa.f2) * u, 2950};
    };
    Signal out = Voice(length, pitch, vowel, 0.35f, rng);
    // About a semitone above the first voice, close enough to grate: at 500 Hz the two are 30 Hz
    // apart.
    Signal second = Voice(
        length, [&](float t) { return pitch(t) * 1.06f; }, vowel, 0.4f, rng);
    Mix(out, second, 0, 0.7f);
    // Roughness counts twice, in the value given to Fm and in the mix level: 1.5 gives 4.5 and
    // 0.375.
    Signal edge = Fm(length, pitch, 1.41f, [=](float) { return 3.0f * roughness; });
    LowPass(edge, 4000);
    Mix(out, edge, 0, 0.25f * roughness);
    return SoftClip(out, 2.0f);
}

// The ghost's bare, heavy foot: a soft slap, the boards giving under it, a dragged toe.
Signal GhostFootstep(int variant, Rng& rng) {
    // Variants 1 to 3 give 0.8, 0.85 and 0.9; the creak below is resampled by 0.75 to 0.85 to
    // match.
    const float v = 0.75f + 0.05f * float(variant);
    Signal out = Silence(0.6f);
    Mix(out, Knock(Material::Flesh, 0.5f, v, rng), 0, 0.6f);
    Mix(out, Knock(Material::Wood, 0.8f, v * 0.9f, rng), 0.005f, 1.0f);
    Signal creak = Creak(
        0.25f, [](float t) { return 140 + 200 * t; }, rng);
    creak = Resample(creak, 0.7f + 0.05f * float(variant));
    Fade(creak, 0.03f, 0.1f);
    Mix(out, creak, 0.06f, 1.2f);
    Signal drag = Noise(0.2f, rng);
    BandPass(drag, 900, 1.5f);
    Envelope(drag, {{0, 0}, {0.05f, 1}, {0.2f, 0}});
    Mix(out, drag, 0.12f, 0.2f);
    Room(out, 1.0f, 0.6f, 0.25f, 0.0f);
    // Cut before the fade, so that the fade ends exactly at the new end instead of being chopped
    // off.
    out.resize(size_t(Frames(0.6f)));
    Fade(out, 0.001f, 0.1f);
    return Normalize(out, 0.85f);
}

// The ghost running at the player: quick pounding steps and a rasping breath on each stride.
// A loop of 4 s with twelve strides.
Signal GhostRun(Rng& rng) {
    const float length = 4.0f;
    Signal out = Silence(length);
    for (int i = 0; i < 12; ++i) {
        // Steps are a third of a second apart, give or take 15 ms. The first may start just before
        // zero, which is why the steps go in through MixWrapped.
        const float at = length * float(i) / 12 + rng.Range(-0.015f, 0.015f);
        Signal step = Knock(Material::Wood, 0.9f, rng.Range(0.7f, 0.8f), rng);
        Mix(step, Knock(Material::Flesh, 0.6f, 0.7f, rng), 0, 0.5f);
        MixWrapped(out, step, at, i % 2 ? 0.8f : 1.0f);
        // Only even steps carry a breath, six in the loop, and they are also the louder ones.
        if (i % 2 == 0) {
            Signal rasp = Voice(
                0.28f, [](float t) { return 95 - 30 * t; },
                [](float) {
                    return Formants{600, 1000, 2500};
                },
                0.75f, rng);
            Envelope(rasp, {{0, 0}, {0.05f, 1}, {0.28f, 0}});
            MixWrapped(out, Normalize(rasp, 1.0f), at + 0.05f, 0.35f);
        }
    }
    // No Fade follows, unlike in the one-shot sounds: it would leave a dip at every repeat.
    Circular(out, [](Signal& s) { Room(s, 1.1f, 0.7f, 0.25f, 0.0f); });
    return Normalize(out, 0.85f);
}

// Seeing the player: a rising, tearing scream.
Signal GhostScream(Rng& rng) {
    const float length = 1.7f;
    Signal out = Shriek(
        length,
        [=](float t) {
            // The power brings the top forward: the pitch climbs from 420 to about 920 Hz near
            // 0.54 s, then sinks back to 420 by the end.
            const float u = t / length;
            return (420 + 500 * std::sin(3.14159f * std::pow(u, 0.6f))) * (1 + 0.03f * std::sin(40 * t));
        },
        1.0f, rng);
    Envelope(out, {{0, 0}, {0.15f, 0.8f}, {0.6f, 1}, {1.3f, 0.6f}, {length, 0}});
    Room(out, 1.6f, 1.4f, 0.35f, 0.4f);
    Fade(out, 0.01f, 0.3f);
    return Normalize(out, 0.9f);
}

// The attack: a low snarl swelling into a screech, the arm's swing and the blow.
Signal GhostAttack(Rng& rng) {
    // The layers overlap on purpose-set times: snarl from 0 to 0.45 s, swing from 0.35, screech
    // from 0.4, blow at 0.62. The snarl stops at full level just as the screech reaches its own,
    // so move them together.
    Signal out = Silence(1.3f);
    Signal snarl = Fm(
        0.45f, [](float t) { return 80 + 60 * t; }, 1.5f, [](float t) { return 4 + 8 * t; });
    Mix(snarl,
        Voice(
            0.45f, [](float t) { return 90 + 80 * t; },
            [](float) {
                return Formants{600, 1000, 2500};
            },
            0.5f, rng),
        0, 1.0f);
    LowPass(snarl, 2500);
    Envelope(snarl, {{0, 0}, {0.05f, 0.6f}, {0.45f, 1}});
    Mix(out, snarl, 0, 0.6f);
    Signal screech = Shriek(
        0.6f, [](float t) { return 700 + 300 * t; }, 1.5f, rng);
    Envelope(screech, {{0, 0}, {0.05f, 1}, {0.35f, 0.8f}, {0.6f, 0}});
    Mix(out, screech, 0.4f, 0.9f);
    Mix(out, Whoosh(0.3f, 400, 1600, 1.3f, rng), 0.35f, 0.7f);
    Mix(out, Knock(Material::Flesh, 1.0f, 0.8f, rng), 0.62f, 1.0f);
    Room(out, 1.4f, 1.0f, 0.3f, 0.0f);
    Fade(out, 0.002f, 0.2f);
    return Normalize(out, 0.95f);
}

// Hit: a short, furious yelp.
Signal GhostHurt(int variant, Rng& rng) {
    // Pitch falls by an octave over the yelp: variant 1 lasts 0.45 s and drops from 732 to 366 Hz.
    const float length = 0.4f + 0.05f * float(variant);
    const float p = 520 + 90 * float(variant);
    Signal out = Shriek(
        length, [=](float t) { return p * (1.2f - 0.6f * t / length); }, 1.2f, rng);
    Envelope(out, {{0, 0}, {0.02f, 1}, {length * 0.5f, 0.6f}, {length, 0}});
    Room(out, 1.3f, 1.0f, 0.3f, 0.3f);
    Fade(out, 0.003f, 0.15f);
    return Normalize(out, 0.85f);
}

// Dying: a long wail sinking and breaking up into a hiss as the thing comes apart, and the fall.
Signal GhostDeath(Rng& rng) {
    const float length = 2.8f;
    Signal out = Silence(3.4f);
    Signal wail = Shriek(
        length, [=](float t) { return 700 * std::exp(-t / 1.3f) + 70; }, 1.0f, rng);
    // Breaking up: the voice chopped ever faster and thinner.
    Shape(wail, [](float t) {
        // The chopping starts at 6 a second and, as the phase grows with t squared, reaches 62 at
        // the end, while the dips deepen to a gain of 0.2. The 2.8 repeats length and must change
        // with it.
        return 1 - 0.8f * (t / 2.8f) * (0.5f + 0.5f * std::sin(6.2831853f * (6 + 10 * t) * t));
    });
    Envelope(wail, {{0, 0}, {0.05f, 1}, {1.2f, 0.8f}, {length, 0}});
    Mix(out, wail, 0, 1.0f);
    Signal hiss = Noise(2.0f, rng);
    Sweep(
        hiss, [](float t) { return 4000 - 1500 * t; }, 1.5f);
    Envelope(hiss, {{0, 0}, {1.0f, 1}, {2.0f, 0}});
    Mix(out, hiss, 0.9f, 0.3f);
    // Knock and thud share one start time to sound as a single impact, while the wail and hiss are
    // still dying away.
    Mix(out, Knock(Material::Wood, 1.0f, 0.7f, rng), 2.1f, 0.8f);
    Mix(out, Thud(0.4f, 55, 30, 0.1f), 2.1f, 0.9f);
    Room(out, 1.6f, 1.5f, 0.35f, 0.0f);
    Fade(out, 0.005f, 0.3f);
    return Normalize(out, 0.9f);
}

// A part of the ghost's body hitting the floor.
Signal GhostBodyFall(int variant, Rng& rng) {
    Signal out = Knock(Material::Wood, 1.0f, 0.7f + 0.08f * float(variant), rng);
    Mix(out, Knock(Material::Flesh, 0.8f, 0.7f, rng), 0, 0.7f);
    Mix(out, Thud(0.3f, 65, 35, 0.07f), 0, 0.8f);
    Room(out, 1.0f, 0.55f, 0.2f, 0.0f);
    out.resize(size_t(Frames(0.6f)));
    Fade(out, 0.0005f, 0.1f);
    return Normalize(out, 0.85f);
}
}  // namespace

// The trailing true marks the run as a loop. The lambdas capture i by value because a recipe is
// rendered after the for loop has ended.
void AddGhostRecipes(std::vector<Recipe>& r) {
    r.push_back({"ghost_breath", "a slow breath with a faint voice", GhostBreath});
    for (int i = 1; i <= 3; ++i)
        r.push_back({"ghost_footstep_" + std::to_string(i), "the ghost's heavy bare step on boards",
                     [i](Rng& g) { return GhostFootstep(i, g); }});
    r.push_back({"ghost_run", "the ghost running: pounding steps, rasping breath", GhostRun, true});
    r.push_back({"ghost_scream", "a rising scream when it sees the player", GhostScream});
    r.push_back({"ghost_attack", "a snarl into a screech, the swing and the blow", GhostAttack});
    for (int i = 1; i <= 2; ++i) {
        r.push_back({"ghost_hurt_" + std::to_string(i), "a furious yelp when hit",
                     [i](Rng& g) { return GhostHurt(i, g); }});
        r.push_back({"ghost_body_fall_" + std::to_string(i), "a part of the ghost hitting the floor",
                     [i](Rng& g) { return GhostBodyFall(i, g); }});
    }
    r.push_back({"ghost_death", "a sinking wail breaking into a hiss, then the fall", GhostDeath});
}

}  // namespace soundgen
