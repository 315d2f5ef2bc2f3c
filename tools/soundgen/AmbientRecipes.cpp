#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

// Every tone in a loop of `length` seconds is tuned to a whole number of cycles over it.
float Whole(float hz, float length) {
    return std::round(hz * length) / length;
}

// The building's low dread: detuned saws beating slowly under a moving filter, and far rumble.
// A loop of 10 s.
Signal DroneLow(Rng& rng) {
    const float length = 10.0f;
    Signal out = Silence(length);
    for (float hz : {55.0f, 55.3f, 82.4f, 110.2f}) {
        const float f = Whole(hz, length);
        Mix(out,
            Osc(
                length, [f](float) { return f; }, Wave::Saw),
            0, hz < 60 ? 0.5f : 0.25f);
    }
    const auto colour = Drift(length, 3, rng);
    Signal rumble = Brown(length + 2, rng);
    Loop(rumble, 2.0f);
    Mix(out, rumble, 0, 1.5f);
    Circular(out, [&](Signal& s) {
        Sweep(
            s, Biquad::Kind::LowPass, [&](float t) { return 260 + 160 * colour(std::fmod(t, length)); },
            2.0f);
        Room(s, 1.8f, 2.0f, 0.4f, 0.0f);
    });
    return Normalize(out, 0.6f);
}

// A thin, high unease: glassy FM partials drifting in and out against each other, with a distant
// metallic groan. A loop of 8 s.
Signal DroneHigh(Rng& rng) {
    const float length = 8.0f;
    Signal out = Silence(length);
    const float tones[] = {Whole(622, length), Whole(659, length), Whole(932, length)};
    for (int i = 0; i < 3; ++i) {
        const auto swell = Drift(length, 2, rng);
        Signal tone = Fm(
            length, [f = tones[i]](float) { return f; }, 1.5f, [](float) { return 0.8f; });
        Shape(tone, [&](float t) { return 0.5f + 0.5f * swell(t); });
        Mix(out, tone, 0, 0.3f);
    }
    Signal groan = Creak(
        2.5f, [](float t) { return 30 + 40 * std::sin(1.2f * t); }, rng);
    groan = Resample(groan, 0.5f);
    Fade(groan, 0.8f, 1.5f);
    MixWrapped(out, groan, rng.Range(0, length), 2.0f);
    Signal air = Pink(length + 1, rng);
    Loop(air, 1.0f);
    Mix(out, air, 0, 0.15f);
    Circular(out, [](Signal& s) {
        LowPass(s, 3000);
        Room(s, 2.0f, 2.5f, 0.5f, 0.0f);
    });
    return Normalize(out, 0.5f);
}

// Wind outside the walls, gusting, whistling through a gap. A loop of 10 s.
Signal Wind(Rng& rng) {
    const float length = 10.0f;
    Signal out = Pink(length + 2, rng);
    Loop(out, 2.0f);
    const auto gust = Drift(length, 5, rng);
    Signal whistle = out;
    Circular(out, [&](Signal& s) {
        Sweep(
            s, [&](float t) { return 400 + 250 * gust(std::fmod(t, length)); }, 1.2f);
    });
    Circular(whistle, [&](Signal& s) {
        Sweep(
            s, [&](float t) { return 1100 + 300 * gust(std::fmod(t, length)); }, 25.0f);
    });
    Mix(out, whistle, 0, 0.6f);
    Shape(out, [&](float t) { return 0.55f + 0.45f * gust(t); });
    return Normalize(out, 0.5f);
}

// Three slow knocks on a door somewhere else in the building.
Signal Knocks(Rng& rng) {
    Signal out = Silence(2.6f);
    for (int i = 0; i < 3; ++i) Mix(out, Knock(Material::Wood, 0.9f, 0.85f, rng), 0.62f * float(i), 1.0f);
    LowPass(out, 1500);  // through walls
    Room(out, 1.8f, 1.4f, 0.45f, 0.0f);
    Fade(out, 0.001f, 0.3f);
    return Normalize(out, 0.75f);
}

// A door slammed far away.
Signal DistantSlam(Rng& rng) {
    Signal out = Silence(2.2f);
    Mix(out, Knock(Material::Wood, 1.0f, 0.7f, rng), 0, 1.0f);
    Mix(out, Thud(0.4f, 70, 40, 0.09f), 0, 1.0f);
    Mix(out, Click(rng, {{1800, 0.3f, 0.02f}}, 2000, 0.06f), 0.02f, 0.3f);
    LowPass(out, 1200);
    Room(out, 2.0f, 1.6f, 0.5f, 0.0f);
    Fade(out, 0.001f, 0.3f);
    return Normalize(out, 0.8f);
}

// Whispering close by: breath shaped into quick, meaningless syllables.
Signal Whisper(Rng& rng) {
    const float length = 2.4f;
    const Formants vowels[] = {{700, 1200, 2600}, {350, 2200, 2900}, {500, 900, 2400}, {450, 1800, 2600}};
    std::vector<float> at;
    std::vector<Formants> which;
    for (float t = 0; t < length; t += rng.Range(0.1f, 0.2f)) {
        at.push_back(t);
        which.push_back(vowels[size_t(rng.Uniform() * 4) % 4]);
    }
    Signal out = Voice(
        length, [](float) { return 150.0f; },
        [&](float t) {
            size_t k = 0;
            while (k + 1 < at.size() && at[k + 1] <= t) ++k;
            return which[k];
        },
        1.0f, rng);
    Signal sibilants = Noise(length, rng);
    HighPass(sibilants, 4500);
    Shape(sibilants, [&](float t) {
        const float u = std::fmod(t * 5.3f, 1.0f);
        return u < 0.15f ? 1.0f : 0.0f;
    });
    Mix(out, sibilants, 0, 0.25f);
    // Syllables: each a small swell.
    Shape(out, [&](float t) {
        size_t k = 0;
        while (k + 1 < at.size() && at[k + 1] <= t) ++k;
        const float end = k + 1 < at.size() ? at[k + 1] : length;
        return std::sin(3.14159f * (t - at[k]) / (end - at[k]));
    });
    Envelope(out, {{0, 0}, {0.3f, 1}, {1.8f, 0.8f}, {length, 0}});
    Room(out, 0.8f, 0.6f, 0.25f, 0.3f);
    Fade(out, 0.01f, 0.2f);
    return Normalize(out, 0.6f);
}

// Someone walking on the floor above: slow, muffled steps with creaking boards.
Signal FootstepsAbove(Rng& rng) {
    Signal out = Silence(3.2f);
    for (int i = 0; i < 5; ++i) {
        const float at = 0.6f * float(i) + rng.Range(-0.04f, 0.04f);
        Mix(out, Knock(Material::Wood, 0.9f, rng.Range(0.65f, 0.75f), rng), at, 1.0f);
        if (i % 2 == 1) {
            Signal creak = Creak(
                0.35f, [](float t) { return 110 + 200 * t; }, rng);
            Fade(creak, 0.05f, 0.15f);
            Mix(out, creak, at + 0.05f, 1.5f);
        }
    }
    LowPass(out, 900);  // through the ceiling
    Room(out, 1.4f, 1.0f, 0.35f, 0.0f);
    Fade(out, 0.001f, 0.3f);
    return Normalize(out, 0.7f);
}

// Furniture dragged across a floor nearby: a juddering, grinding scrape.
Signal Scrape(Rng& rng) {
    const float length = 1.8f;
    Signal out = Creak(
        length, [](float t) { return 35 + 25 * std::sin(4 * t) + 15 * t; }, rng);
    Signal grind = Pink(length, rng);
    BandPass(grind, 400, 1.2f);
    Mix(out, grind, 0, 0.6f);
    Envelope(out, {{0, 0}, {0.1f, 1}, {0.7f, 0.6f}, {0.9f, 1}, {1.6f, 0.8f}, {length, 0}});
    Mix(out, Knock(Material::Wood, 0.6f, 0.8f, rng), length - 0.1f, 0.6f);
    LowPass(out, 2000);
    Room(out, 1.3f, 0.9f, 0.3f, 0.0f);
    Fade(out, 0.01f, 0.25f);
    return Normalize(out, 0.75f);
}

// One long floorboard creak under weight.
Signal FloorCreak(Rng& rng) {
    Signal out = Creak(
        1.0f, [](float t) { return 70 + 220 * t * (1 - t); }, rng);
    out = Resample(out, 0.85f);
    Fade(out, 0.1f, 0.3f);
    Room(out, 1.1f, 0.7f, 0.25f, 0.0f);
    Fade(out, 0.001f, 0.1f);
    return Normalize(out, 0.7f);
}

// A sudden sting: a hard low hit and a dissonant cluster screeching up.
Signal Stinger(Rng& rng) {
    Signal out = Silence(3.0f);
    Mix(out, Thud(1.0f, 60, 30, 0.3f), 0, 1.0f);
    Signal hit = Brown(1.0f, rng);
    LowPass(hit, 300);
    Strike(hit, 0.002f, 0.25f);
    Mix(out, hit, 0, 4.0f);
    for (float hz : {523.0f, 554.0f, 740.0f, 784.0f}) {
        Signal tone = Fm(
            2.2f, [=](float t) { return hz * (1 + 0.04f * t); }, 2.0f,
            [](float t) { return 2.5f - 0.8f * t; });
        Envelope(tone, {{0, 0}, {0.02f, 1}, {0.5f, 0.6f}, {2.2f, 0}});
        Mix(out, tone, 0, 0.18f);
    }
    Room(out, 2.0f, 2.0f, 0.45f, 0.0f);
    Fade(out, 0.001f, 0.4f);
    return Normalize(out, 0.9f);
}

// A music box somewhere in the dark, slightly out of tune and slowing.
Signal MusicBox(Rng& rng) {
    const float notes[] = {1318.5f, 1174.7f, 1046.5f, 987.8f, 1046.5f, 1318.5f, 880.0f};
    Signal out = Silence(3.6f);
    float at = 0;
    for (float hz : notes) {
        const float f = hz * rng.Range(0.985f, 1.0f);
        Mix(out, Ring(1.0f, {{f, 0.5f, 0.35f}, {f * 2.76f, 0.15f, 0.1f}, {f * 5.4f, 0.06f, 0.05f}}), at,
            1.0f);
        at += 0.32f + 0.04f * at;
    }
    LowPass(out, 2500);
    Room(out, 1.6f, 1.4f, 0.4f, 0.0f);
    Fade(out, 0.001f, 0.4f);
    return Normalize(out, 0.6f);
}
}  // namespace

void AddAmbientRecipes(std::vector<Recipe>& r) {
    r.push_back({"ambient_drone_low", "the building's low, beating dread", DroneLow, true});
    r.push_back({"ambient_drone_high", "thin glassy tones and a far groan", DroneHigh, true});
    r.push_back({"ambient_wind", "wind gusting outside, whistling in a gap", Wind, true});
    r.push_back({"trigger_knocks", "three slow knocks on a far door", Knocks});
    r.push_back({"trigger_slam", "a door slammed far away", DistantSlam});
    r.push_back({"trigger_whisper", "whispering close by", Whisper});
    r.push_back({"trigger_footsteps_above", "someone walking on the floor above", FootstepsAbove});
    r.push_back({"trigger_scrape", "furniture dragged across a floor", Scrape});
    r.push_back({"trigger_creak", "one long floorboard creak", FloorCreak});
    r.push_back({"trigger_stinger", "a sudden hit and a screeching cluster", Stinger});
    r.push_back({"trigger_music_box", "a music box playing somewhere", MusicBox});
}

}  // namespace soundgen
