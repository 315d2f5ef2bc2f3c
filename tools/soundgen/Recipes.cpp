#include "Recipes.h"

#include <cmath>

namespace soundgen {
namespace {
using namespace synth;

// A short metallic tick: a noise transient over a few ringing partials.
Signal Click(Rng& rng, std::initializer_list<Partial> partials, float noiseHz, float length = 0.06f) {
    Signal s = Ring(length, partials);
    Signal n = Noise(length, rng);
    BandPass(n, noiseHz, 1.2f);
    Strike(n, 0.0005f, 0.003f);
    Mix(s, n, 0, 0.8f);
    return s;
}

// A low body hit with a falling pitch.
Signal Thud(float length, float f0, float f1, float decay) {
    Signal s = Tone(length, f0, f1);
    return Strike(s, 0.002f, decay);
}

Signal Footstep(bool wood, int variant, Rng& rng) {
    const float v =
        1.0f + 0.07f * float(variant - 2) + rng.Range(-0.03f, 0.03f);  // each foot a little different
    Signal out = Silence(0.3f);
    auto hit = [&](float at, float gain) {
        if (wood) {
            Signal thump = Thud(0.14f, 115 * v, 70 * v, 0.035f);
            Signal knock = Noise(0.15f, rng);
            Signal k2 = knock;
            BandPass(knock, 560 * v, 4.0f);
            BandPass(k2, 1180 * v, 6.0f);
            Mix(knock, k2, 0, 0.6f);
            Strike(knock, 0.001f, 0.028f);
            Signal body =
                Ring(0.2f, {{230 * v, 0.25f, 0.05f}, {470 * v, 0.18f, 0.035f}, {910 * v, 0.08f, 0.02f}});
            Mix(out, thump, at, 0.9f * gain);
            Mix(out, knock, at, 2.2f * gain);
            Mix(out, body, at, gain);
        } else {
            Signal thud = Thud(0.08f, 85 * v, 55 * v, 0.02f);
            Signal crack = Noise(0.1f, rng);
            HighPass(crack, 1400 * v);
            BandPass(crack, 3200 * v, 1.1f);
            Strike(crack, 0.0005f, 0.016f);
            Signal grit = Crackle(0.09f, 900, rng);
            HighPass(grit, 2800);
            Strike(grit, 0.002f, 0.03f);
            Mix(out, thud, at, 0.5f * gain);
            Mix(out, crack, at, 2.0f * gain);
            Mix(out, grit, at + 0.004f, 0.6f * gain);
        }
    };
    hit(0, 1);                                                           // heel
    hit(0.038f + 0.008f * float(variant) + rng.Range(0, 0.006f), 0.5f);  // toe
    Signal scuff = Noise(0.08f, rng);
    HighPass(scuff, wood ? 2500.0f : 4000.0f);
    Strike(scuff, 0.004f, 0.012f);
    Mix(out, scuff, 0.01f, wood ? 0.12f : 0.2f);
    Room(out, 0.6f, wood ? 0.25f : 0.35f, 0.12f, 0.05f);
    out.resize(size_t(Frames(0.3f)));
    Fade(out, 0.001f, 0.03f);
    return Normalize(out, 0.85f);
}

// Stick-slip friction: a train of tiny impulses whose rate wanders, rung through the door's
// wooden resonances. `rate(t)` in impulses per second.
Signal Creak(float length, const std::function<float(float)>& rate, Rng& rng) {
    Signal train = Silence(length);
    float next = 0;
    for (size_t i = 0; i < train.size(); ++i) {
        const float t = float(i) / kRate;
        if (t >= next) {
            train[i] = rng.Range(0.6f, 1.0f);
            next = t + 1.0f / (rate(t) * rng.Range(0.93f, 1.07f));
        }
    }
    Signal a = train, b = train, c = train;
    BandPass(a, 640, 9);
    BandPass(b, 1320, 12);
    BandPass(c, 2150, 14);
    Signal out = Silence(length);
    Mix(out, a, 0, 1.0f);
    Mix(out, b, 0, 0.7f);
    Mix(out, c, 0, 0.35f);
    return out;
}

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

Signal Gunshot(Rng& rng) {
    Signal out = Silence(1.1f);
    Signal crack = Noise(0.04f, rng);
    Strike(crack, 0.0002f, 0.004f);
    Signal blast = Noise(0.4f, rng);
    Signal low = blast;
    LowPass(blast, 2600);
    Strike(blast, 0.0005f, 0.05f);
    LowPass(low, 600);
    Strike(low, 0.001f, 0.12f);
    Signal boom = Thud(0.5f, 125, 38, 0.13f);
    Mix(out, crack, 0, 1.0f);
    Mix(out, blast, 0, 1.2f);
    Mix(out, low, 0, 1.6f);
    Mix(out, boom, 0, 1.1f);
    Mix(out, Click(rng, {{3000, 0.5f, 0.01f}, {4600, 0.3f, 0.008f}}, 4000), 0.003f, 0.2f);
    SoftClip(out, 2.5f);
    Room(out, 1.6f, 0.9f, 0.35f, 0.0f);
    Fade(out, 0.0005f, 0.15f);
    return Normalize(out, 0.95f);
}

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

Signal EmptyClick(Rng& rng) {
    Signal out = Silence(0.14f);
    Signal hammer = Click(rng, {{1800, 0.5f, 0.02f}, {3300, 0.4f, 0.015f}, {5200, 0.3f, 0.01f}}, 4500, 0.1f);
    Mix(out, hammer, 0, 1.0f);
    Mix(out, Click(rng, {{2100, 0.3f, 0.01f}, {4000, 0.2f, 0.008f}}, 5000, 0.05f), 0.013f, 0.3f);
    Mix(out, Thud(0.03f, 320, 260, 0.008f), 0, 0.2f);
    Fade(out, 0.0005f, 0.03f);
    return Normalize(out, 0.8f);
}

Signal Reload(Rng& rng) {
    Signal out = Silence(0.95f);
    auto slide = [&](float at, float length, float f0, float f1, float gain) {
        Signal s = Noise(length, rng);
        Sweep(
            s, [=](float t) { return f0 + (f1 - f0) * t / length; }, 2.0f);
        Shape(s, [=](float t) { return std::sin(3.14159f * t / length); });
        Mix(out, s, at, gain);
    };
    // Magazine out, magazine in, charging handle back and forward.
    Mix(out, Click(rng, {{2600, 0.5f, 0.01f}, {4000, 0.3f, 0.008f}}, 3000), 0, 0.5f);
    slide(0.04f, 0.12f, 1200, 2000, 0.5f);
    slide(0.34f, 0.07f, 1900, 1300, 0.4f);
    Mix(out, Thud(0.1f, 180, 120, 0.02f), 0.41f, 0.6f);
    Mix(out, Click(rng, {{1500, 0.5f, 0.03f}, {2400, 0.4f, 0.025f}, {3900, 0.3f, 0.02f}}, 2500, 0.1f), 0.41f,
        0.9f);
    slide(0.6f, 0.09f, 2200, 2800, 0.35f);
    for (int i = 0; i < 3; ++i)
        Mix(out, Click(rng, {{3500, 0.3f, 0.004f}}, 5000, 0.02f), 0.61f + 0.025f * float(i), 0.2f);
    Mix(out, Thud(0.1f, 150, 110, 0.025f), 0.74f, 0.5f);
    Mix(out, Click(rng, {{1200, 0.5f, 0.04f}, {2100, 0.45f, 0.03f}, {3400, 0.3f, 0.02f}}, 2800, 0.15f), 0.74f,
        1.0f);
    Room(out, 0.7f, 0.35f, 0.12f, 0.0f);
    Fade(out, 0.001f, 0.06f);
    return Normalize(out, 0.85f);
}

std::vector<Recipe> Build() {
    std::vector<Recipe> r;
    for (int i = 1; i <= 3; ++i) {
        r.push_back({"footstep_wood_" + std::to_string(i), "a step on wooden boards",
                     [i](Rng& rng) { return Footstep(true, i, rng); }});
        r.push_back({"footstep_concrete_" + std::to_string(i), "a step on bare concrete",
                     [i](Rng& rng) { return Footstep(false, i, rng); }});
    }
    r.push_back({"door_open", "latch, then a slow creak", DoorOpen});
    r.push_back({"door_close", "swing, slam and latch", DoorClose});
    r.push_back({"gunshot", "a pistol shot in a room", Gunshot});
    r.push_back({"ghost_breath", "a slow breath with a faint voice", GhostBreath});
    r.push_back({"ui_click", "interface button press", UiClick});
    r.push_back({"pickup", "two rising notes for picking an item up", Pickup});
    r.push_back({"empty_click", "the hammer falling on an empty chamber", EmptyClick});
    r.push_back({"reload", "magazine out and in, slide racked", Reload});
    return r;
}
}  // namespace

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> r = Build();
    return r;
}

}  // namespace soundgen
