#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

// A diesel generator running: the engine's firing beat, its hum and rattling panels. A loop of
// 8 s in which every periodic part makes whole cycles, so its end leads into its start.
Signal GeneratorHum(Rng& rng) {
    const float length = 8.0f;
    Signal out = Silence(length);
    // 50 Hz mains hum with harmonics, pulled a little by the load.
    const auto load = Drift(length, 4, rng);
    for (int h = 1; h <= 6; ++h) {
        Signal tone = Osc(length, [h](float) { return 50.0f * float(h); });
        Shape(tone, [&, h](float t) { return 1 + 0.15f * load(t) * float(h % 2 ? 1 : -1); });
        Mix(out, tone, 0, 0.5f / float(h));
    }
    // Firing strokes at 12.5 per second: 100 in the loop.
    Signal beat = Silence(length);
    for (int i = 0; i < 100; ++i) {
        Signal pop = Brown(0.06f, rng);
        Strike(pop, 0.002f, 0.015f);
        MixWrapped(beat, pop, float(i) * length / 100 + rng.Range(-0.002f, 0.002f), 3.0f);
    }
    Mix(out, beat, 0, 1.0f);
    // The housing buzzing along.
    Signal rattle = Noise(length + 1, rng);
    Loop(rattle, 1.0f);
    Shape(rattle, [](float t) { return 0.5f + 0.5f * std::sin(6.2831853f * 12.5f * t); });
    Mix(out, rattle, 0, 0.12f);
    Circular(out, [](Signal& s) {
        BandPass(s, 900, 0.4f);
        Room(s, 1.2f, 0.8f, 0.25f, 0.0f);
    });
    Mix(out, Osc(length, [](float) { return 50.0f; }), 0, 0.15f);  // the low body, dry
    return Normalize(out, 0.7f);
}

// The generator's lever thrown down: a heavy clunk, a relay, and the engine winding down.
Signal GeneratorSwitch(Rng& rng) {
    Signal out = Silence(3.2f);
    Mix(out, Slide(0.15f, 700, 400, rng), 0, 0.4f);
    Mix(out, Knock(Material::Metal, 1.0f, 0.5f, rng), 0.15f, 1.0f);
    Mix(out, Thud(0.2f, 110, 60, 0.05f), 0.15f, 0.8f);
    Mix(out, Click(rng, {{2100, 0.4f, 0.01f}, {3500, 0.3f, 0.008f}}, 3000, 0.05f), 0.22f, 0.6f);  // relay
    // The hum sliding down in pitch and fading as the engine stops.
    auto pitch = [](float t) { return 50 * std::exp(-t / 1.1f) + 4; };
    Signal hum = Silence(2.9f);
    for (int h = 1; h <= 4; ++h) {
        Signal tone = Osc(2.9f, [=](float t) { return pitch(t) * float(h); });
        Mix(hum, tone, 0, 0.5f / float(h));
    }
    Envelope(hum, {{0, 1}, {1.5f, 0.5f}, {2.9f, 0}});
    Mix(out, hum, 0.25f, 0.5f);
    Room(out, 1.2f, 0.7f, 0.25f, 0.0f);
    Fade(out, 0.001f, 0.2f);
    return Normalize(out, 0.85f);
}

// The electrified barrier: a 100 Hz buzz, harsh with harmonics, with arcs snapping across it at
// random. A loop of 6 s.
Signal ElectricBuzz(Rng& rng) {
    const float length = 6.0f;
    Signal out = Osc(
        length, [](float) { return 100.0f; }, Wave::Square);
    Mix(out,
        Osc(
            length, [](float) { return 200.0f; }, Wave::Saw),
        0, 0.4f);
    const auto wobble = Drift(length, 6, rng);
    Shape(out, [&](float t) { return 0.7f + 0.3f * wobble(t); });
    Signal arcs = Silence(length);
    for (int i = 0; i < 14; ++i) {
        Signal arc = Crackle(rng.Range(0.05f, 0.25f), 2500, rng);
        Mix(arc, Noise(float(arc.size()) / kRate, rng), 0, 0.3f);
        Strike(arc, 0.002f, 0.05f);
        MixWrapped(arcs, arc, rng.Range(0, length), rng.Range(0.4f, 1.0f));
    }
    Circular(arcs, [](Signal& s) { HighPass(s, 1200); });
    // Sizzle: air ionising in time with the mains, the edge that makes it sound dangerous.
    Signal sizzle = Noise(length + 1, rng);
    Loop(sizzle, 1.0f);
    Circular(sizzle, [](Signal& s) { HighPass(s, 2500); });
    Shape(sizzle, [](float t) {
        const float c = 0.5f + 0.5f * std::sin(6.2831853f * 100 * t);
        return c * c * c * c;
    });
    Mix(arcs, sizzle, 0, 0.35f);
    Circular(out, [](Signal& s) {
        LowPass(s, 3500);
        Room(s, 0.8f, 0.4f, 0.15f, 0.0f);
    });
    Mix(out, arcs, 0, 1.2f);
    return Normalize(out, 0.7f);
}

// Touching the barrier: a loud crackling arc and a thump of current.
Signal ElectricZap(Rng& rng) {
    Signal out = Silence(0.8f);
    Signal arc = Crackle(0.45f, 6000, rng);
    Mix(arc, Noise(0.45f, rng), 0, 0.5f);
    HighPass(arc, 900);
    Envelope(arc, {{0, 0}, {0.005f, 1}, {0.15f, 0.7f}, {0.45f, 0}});
    Mix(out, arc, 0, 1.0f);
    Signal buzz = Osc(
        0.45f, [](float t) { return 100 + 40 * t; }, Wave::Square);
    LowPass(buzz, 2500);
    Strike(buzz, 0.003f, 0.12f);
    Mix(out, buzz, 0, 0.6f);
    Mix(out, Thud(0.2f, 90, 45, 0.04f), 0, 0.7f);
    Room(out, 0.8f, 0.4f, 0.15f, 0.0f);
    Fade(out, 0.0005f, 0.08f);
    return Normalize(out, 0.9f);
}

// A failing fluorescent tube: ticks of the starter and bursts of mains buzz.
Signal LightFlicker(Rng& rng) {
    Signal out = Silence(0.7f);
    for (int i = 0; i < 4; ++i) {
        const float at = 0.05f + 0.15f * float(i) + rng.Range(-0.03f, 0.03f);
        Mix(out, Click(rng, {{3000, 0.3f, 0.005f}}, 4500, 0.02f), at, 0.6f);
        Signal buzz = Osc(
            rng.Range(0.04f, 0.1f), [](float) { return 100.0f; }, Wave::Saw);
        LowPass(buzz, 3000);
        Fade(buzz, 0.003f, 0.01f);
        Mix(out, buzz, at + 0.005f, 0.4f);
    }
    Room(out, 0.8f, 0.4f, 0.15f, 0.0f);
    Fade(out, 0.001f, 0.06f);
    return Normalize(out, 0.6f);
}

// The escape door's padlock: the key, then a heavy shackle springing open.
Signal EscapeLockOpen(Rng& rng) {
    Signal out = Unlock(1.3f, rng);
    Mix(out, Ring(0.4f, {{1200, 0.3f, 0.08f}, {2650, 0.2f, 0.05f}, {4100, 0.1f, 0.03f}}), 0.55f, 0.6f);
    Mix(out, Knock(Material::Metal, 0.6f, 0.7f, rng), 0.56f, 0.4f);
    out.resize(size_t(Frames(1.1f)));
    Fade(out, 0.001f, 0.1f);
    return Normalize(out, 0.8f);
}

// The chain pulled through the handles and dropping to the floor in a heap.
Signal EscapeChainFall(Rng& rng) {
    Signal out = Silence(1.8f);
    auto link = [](Rng& r) {
        const float f = r.Range(1800, 3600);
        return Ring(0.1f, {{f, 0.3f, 0.02f}, {f * 1.37f, 0.2f, 0.015f}, {f * 2.1f, 0.1f, 0.01f}});
    };
    Signal pull = Scatter(0.7f, 45, rng, link);
    Envelope(pull, {{0, 0.3f}, {0.3f, 1}, {0.7f, 0.8f}});
    Mix(out, pull, 0, 0.7f);
    Signal heap = Scatter(0.5f, 120, rng, link);
    Strike(heap, 0.005f, 0.15f);
    Mix(out, heap, 0.72f, 1.0f);
    Mix(out, Knock(Material::Concrete, 1.0f, 0.7f, rng), 0.72f, 0.7f);
    Room(out, 1.1f, 0.6f, 0.22f, 0.0f);
    Fade(out, 0.001f, 0.1f);
    return Normalize(out, 0.8f);
}

// The axe through the plank nailed across the door: a chop, wood splitting, the halves falling.
Signal EscapePlankBreak(Rng& rng) {
    Signal out = Silence(1.6f);
    Mix(out, Knock(Material::Wood, 1.0f, 0.9f, rng), 0, 1.0f);
    Signal split = Crackle(0.3f, 1500, rng);
    Mix(split, Noise(0.3f, rng), 0, 0.2f);
    BandPass(split, 1600, 1.0f);
    Envelope(split, {{0, 1}, {0.05f, 0.8f}, {0.3f, 0}});
    Mix(out, split, 0.02f, 1.4f);
    Mix(out, Debris(Material::Wood, 0.6f, 70, rng), 0.05f, 0.5f);
    Mix(out,
        Creak(
            0.15f, [](float) { return 180.0f; }, rng),
        0.05f, 1.5f);  // nails pulling
    Mix(out, Knock(Material::Wood, 0.8f, 1.1f, rng), 0.55f, 0.7f);
    Mix(out, Knock(Material::Wood, 0.6f, 1.25f, rng), 0.7f, 0.5f);
    Room(out, 1.2f, 0.6f, 0.25f, 0.0f);
    Fade(out, 0.001f, 0.12f);
    return Normalize(out, 0.9f);
}

// The escape door: a heavy bolt, then a long, low groan of big hinges.
Signal EscapeDoorOpen(Rng& rng) {
    Signal out = Silence(3.0f);
    Mix(out, Unlock(1.6f, rng), 0, 0.6f);
    Signal creak = Creak(
        2.0f,
        [](float t) {
            return 45 + 90 * std::sin(3.14159f * std::min(t / 2.0f, 1.0f)) + 15 * std::sin(5 * t);
        },
        rng);
    creak = Resample(creak, 0.7f);
    Fade(creak, 0.2f, 0.4f);
    Mix(out, creak, 0.45f, 4.0f);
    Signal air = Brown(2.4f, rng);
    LowPass(air, 300);
    Fade(air, 0.6f, 0.8f);
    HighPass(air, 60);
    Mix(out, air, 0.5f, 0.6f);  // outside air coming in
    Room(out, 1.6f, 1.0f, 0.3f, 0.0f);
    Fade(out, 0.001f, 0.2f);
    return Normalize(out, 0.85f);
}

// A keypad's piezo tone: odd harmonics only up to the third, so a high beep does not alias.
Signal Beep(float length, float hz) {
    Signal s = Osc(length, [=](float) { return hz; });
    Mix(s, Osc(length, [=](float) { return 3 * hz; }), 0, 0.3f);
    return Fade(s, 0.004f, 0.02f);
}

// A digit found: a short keypad beep, each of the three a step higher.
Signal KeypadDigit(int digit, Rng& rng) {
    Signal out = Silence(0.3f);
    Mix(out, Click(rng, {{2600, 0.3f, 0.006f}}, 4000, 0.03f), 0, 0.4f);
    const float hz = 1046.5f * std::pow(2.0f, float(digit - 1) * 4.0f / 12.0f);
    Signal beep = Beep(0.14f, hz);
    Mix(out, beep, 0.01f, 0.4f);
    Fade(out, 0.0005f, 0.03f);
    return Normalize(out, 0.6f);
}

// All three digits in: two rising beeps and the main door's bolt drawn back.
Signal KeypadAccept(Rng& rng) {
    Signal out = Silence(1.0f);
    for (int i = 0; i < 2; ++i) {
        const float hz = i == 0 ? 1318.5f : 1760.0f;
        Mix(out, Beep(0.12f, hz), 0.14f * float(i), 0.35f);
    }
    Mix(out, Unlock(1.2f, rng), 0.2f, 0.8f);
    out.resize(size_t(Frames(1.0f)));
    Fade(out, 0.0005f, 0.08f);
    return Normalize(out, 0.75f);
}

// The code is not complete: a low, flat buzz.
Signal KeypadDeny(Rng& rng) {
    Signal out = Silence(0.45f);
    Mix(out, Click(rng, {{2600, 0.3f, 0.006f}}, 4000, 0.03f), 0, 0.4f);
    Signal buzz = Osc(
        0.35f, [](float) { return 220.0f; }, Wave::Square);
    Mix(buzz,
        Osc(
            0.35f, [](float) { return 233.0f; }, Wave::Square),
        0, 0.7f);
    LowPass(buzz, 1800);
    Fade(buzz, 0.005f, 0.03f);
    Mix(out, buzz, 0.01f, 0.35f);
    Fade(out, 0.0005f, 0.03f);
    return Normalize(out, 0.6f);
}
}  // namespace

void AddEscapeRecipes(std::vector<Recipe>& r) {
    r.push_back({"generator_hum", "a generator running", GeneratorHum, true});
    r.push_back({"generator_switch", "the lever thrown, the generator winding down", GeneratorSwitch});
    r.push_back({"electric_buzz", "an electrified barrier humming and arcing", ElectricBuzz, true});
    r.push_back({"electric_zap", "a shock from the barrier", ElectricZap});
    r.push_back({"light_flicker", "a failing tube light ticking and buzzing", LightFlicker});
    r.push_back({"escape_lock_open", "the escape door's padlock opened", EscapeLockOpen});
    r.push_back({"escape_chain_fall", "the chain pulled off and dropping", EscapeChainFall});
    r.push_back({"escape_plank_break", "the nailed plank split by the axe", EscapePlankBreak});
    r.push_back({"escape_door_open", "the heavy escape door groaning open", EscapeDoorOpen});
    for (int i = 1; i <= 3; ++i)
        r.push_back({"keypad_digit_" + std::to_string(i), "a keypad beep for a code digit",
                     [i](Rng& g) { return KeypadDigit(i, g); }});
    r.push_back({"keypad_accept", "the code accepted, the bolt drawn", KeypadAccept});
    r.push_back({"keypad_deny", "the code incomplete: a flat buzz", KeypadDeny});
}

}  // namespace soundgen
