/*
 * Makes the building blocks that the recipes share: clicks, thuds, creaks, air, cloth, locks,
 * notes, knocks and debris. Each starts from a tone, ringing partials, noise or pulses, then
 * filters and shapes it over time; the larger ones are assembled from the smaller, as Knock is
 * from Thud and Unlock from Click. Apart from Unlock, they return their result without normalising
 * it, so a caller sets the level through Mix and its own final Normalize. Nothing is kept between
 * calls except the state of the Rng passed in.
 */
#include "Pieces.h"

#include <cmath>

namespace soundgen::pieces {
using namespace synth;

// Ringing partials give the click its body and a few milliseconds of filtered noise give it the
// contact. Both have the same length, so the result lasts exactly that long.
Signal Click(Rng& rng, std::initializer_list<Partial> partials, float noiseHz, float length) {
    Signal s = Ring(length, partials);
    Signal n = Noise(length, rng);
    BandPass(n, noiseHz, 1.2f);
    Strike(n, 0.0005f, 0.003f);
    Mix(s, n, 0, 0.8f);
    return s;
}

Signal Thud(float length, float f0, float f1, float decay) {
    Signal s = Tone(length, f0, f1);
    return Strike(s, 0.002f, decay);
}

// Imitates a hinge that sticks and slips: a train of single-sample pulses is fed through three
// narrow filters, which ring like the wood around it. rate gives pulses per second at a time in
// seconds and must stay above zero, because the gap to the next pulse is its reciprocal.
Signal Creak(float length, const std::function<float(float)>& rate, Rng& rng) {
    Signal train = Silence(length);
    float next = 0;
    for (size_t i = 0; i < train.size(); ++i) {
        const float t = float(i) / kRate;
        // next starts at zero, so the first sample holds a pulse.
        if (t >= next) {
            train[i] = rng.Range(0.6f, 1.0f);
            // The random factor keeps the creak from becoming a steady tone. At 100 pulses a
            // second the gap varies between about 9.3 and 10.8 ms.
            next = t + 1.0f / (rate(t) * rng.Range(0.93f, 1.07f));
        }
    }
    // The filters change a signal in place, so each needs its own copy of the train. Sharing one
    // train keeps the three resonances struck at the same instants.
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

Signal Whoosh(float length, float f0, float f1, float q, Rng& rng) {
    Signal s = Noise(length, rng);
    // The sweep moves by equal ratios, which is even to the ear: from 900 to 2600 Hz it passes
    // about 1530 Hz halfway, not 1750. Both frequencies must be above zero.
    Sweep(
        s, [=](float t) { return f0 * std::pow(f1 / f0, t / length); }, q);
    // Swells to the middle of the swing and dies faster than it came.
    Shape(s, [=](float t) {
        // u runs from 0 to 1 over the length. The two curves meet at 1 when u is 0.6; halfway up,
        // at 0.3, the gain is 0.25, and halfway down, at 0.8, it is about 0.35.
        const float u = t / length;
        const float a = u / 0.6f, b = (1 - u) / 0.4f;
        return u < 0.6f ? a * a : b * std::sqrt(b);
    });
    return s;
}

// Unlike Whoosh, the centre moves in a straight line from f0 to f1, and the half-sine swell brings
// both ends to silence.
Signal Slide(float length, float f0, float f1, Rng& rng) {
    Signal s = Noise(length, rng);
    Sweep(
        s, [=](float t) { return f0 + (f1 - f0) * t / length; }, 2.0f);
    return Shape(s, [=](float t) { return std::sin(3.14159f * t / length); });
}

// bursts counts the pushes and is cut to a whole number, so below 1 there are none and the result
// is silent.
Signal Rustle(float length, float hz, float bursts, Rng& rng) {
    Signal s = Noise(length, rng);
    BandPass(s, hz, 0.8f);
    HighPass(s, hz * 0.4f);
    Signal grain = Crackle(length, 600, rng);
    HighPass(grain, hz);
    Mix(s, grain, 0, 0.5f);
    // Fabric moves in a few uneven pushes.
    std::vector<float> at, width;
    for (int i = 0; i < int(bursts); ++i) {
        // Each push gets its own slice of the length and a random centre within the slice's middle
        // part. With 0.5 s and 3 bursts, the second lands between 0.2 and 0.3 s, so pushes stay in
        // order yet never sound regular.
        at.push_back(length * (float(i) + rng.Range(0.2f, 0.8f)) / bursts);
        width.push_back(length / bursts * rng.Range(0.25f, 0.45f));
    }
    // Sums one bell curve per push. Where neighbours overlap, the gain can go above 1.
    Shape(s, [=](float t) {
        float g = 0;
        for (size_t i = 0; i < at.size(); ++i) {
            const float d = (t - at[i]) / width[i];
            g += std::exp(-d * d);
        }
        return g;
    });
    return s;
}

// Three stages: the key runs over the pins until about 0.18 s, starts to turn at 0.35 s and throws
// the bolt at 0.45 s. size divides the metal pitches, so a smaller lock sounds higher: at 0.75 the
// bolt's 900 Hz partial becomes 1200 Hz.
Signal Unlock(float size, Rng& rng) {
    Signal out = Silence(0.8f);
    Signal pins = Scatter(0.18f, 70, rng, [size](Rng& r) {
        Signal s = Click(r, {{r.Range(3000, 4500) / size, 0.3f, 0.006f}}, 5000, 0.02f);
        return s;
    });
    Mix(pins, Noise(0.18f, rng), 0, 0.05f);
    HighPass(pins, 1500);
    Mix(out, pins, 0, 0.7f);
    Mix(out, Click(rng, {{1800 / size, 0.4f, 0.03f}, {2900 / size, 0.3f, 0.02f}}, 2500 / size, 0.1f), 0.35f,
        0.6f);
    Mix(out,
        Click(rng, {{900 / size, 0.6f, 0.05f}, {1500 / size, 0.5f, 0.035f}, {2600 / size, 0.3f, 0.02f}},
              1800 / size, 0.15f),
        0.45f, 1.0f);
    Mix(out, Thud(0.08f, 200 / size, 140 / size, 0.015f), 0.45f, 0.4f);
    Room(out, 0.8f, 0.4f, 0.15f, 0.0f);
    Fade(out, 0.001f, 0.06f);
    return Normalize(out, 0.75f);
}

// The second and third harmonics die sooner than the fundamental, so the note is bright at first
// and then mellows: a decay of 0.5 gives them 0.3 and 0.2.
Signal Note(float length, float hz, float decay) {
    return Ring(length, {{hz, 1.0f, decay}, {hz * 2, 0.3f, decay * 0.6f}, {hz * 3, 0.1f, decay * 0.4f}});
}

// pitch scales most of the frequencies; force mainly lengthens the thud and raises the level only
// for concrete and metal, so for the others a caller sets loudness with its Mix gain. The result
// is 0.6 s long for every material, though most hits end far sooner.
Signal Knock(Material m, float force, float pitch, Rng& rng) {
    const float v = pitch;
    Signal out = Silence(0.6f);
    switch (m) {
        case Material::Concrete: {
            Mix(out, Thud(0.12f, 85 * v, 50 * v, 0.015f + 0.03f * force), 0, 0.5f + 0.5f * force);
            Signal crack = Noise(0.1f, rng);
            HighPass(crack, 1400 * v);
            BandPass(crack, 3200 * v, 1.1f);
            Strike(crack, 0.0005f, 0.012f + 0.01f * force);
            Mix(out, crack, 0, 2.0f);
            Signal grit = Crackle(0.12f, 900, rng);
            HighPass(grit, 2800);
            Strike(grit, 0.002f, 0.03f);
            Mix(out, grit, 0.004f, 0.6f);
            break;
        }
        case Material::Wood: {
            // Force 0.2 gives a decay of 0.038 and force 1 gives 0.07, while the gain stays at
            // 0.9.
            Mix(out, Thud(0.2f, 115 * v, 65 * v, 0.03f + 0.04f * force), 0, 0.9f);
            Signal knock = Noise(0.15f, rng);
            BandPass(knock, 560 * v, 4.0f);
            Strike(knock, 0.001f, 0.025f);
            Mix(out, knock, 0, 2.2f);
            Mix(out, Ring(0.35f, {{230 * v, 0.3f, 0.06f}, {470 * v, 0.2f, 0.04f}, {910 * v, 0.1f, 0.025f}}),
                0, 1.0f);
            break;
        }
        // The one case whose layers fill the whole buffer. The higher modes have shorter decays,
        // so the hit starts bright and leaves the 410 Hz mode ringing last.
        case Material::Metal: {
            // Inharmonic plate modes ring on; the thinner the hit, the higher they sit.
            Mix(out,
                Ring(0.6f, {{410 * v, 0.35f, 0.12f},
                            {1130 * v, 0.3f, 0.09f},
                            {2070 * v, 0.25f, 0.07f},
                            {3310 * v, 0.15f, 0.05f},
                            {4730 * v, 0.1f, 0.03f}}),
                0, 0.5f + 0.5f * force);
            Signal clank = Noise(0.05f, rng);
            BandPass(clank, 2600 * v, 1.5f);
            Strike(clank, 0.0003f, 0.006f);
            Mix(out, clank, 0, 1.5f);
            Mix(out, Thud(0.1f, 120 * v, 70 * v, 0.02f), 0, 0.4f * force);
            break;
        }
        case Material::Carpet: {
            // A dull "fwump": the pile swallows the attack, so it is mostly muffled noise.
            Mix(out, Thud(0.15f, 90 * v, 55 * v, 0.025f + 0.03f * force), 0, 0.35f);
            Signal pad = Noise(0.15f, rng);
            BandPass(pad, 380 * v, 0.8f);
            LowPass(pad, 900 * v);
            Strike(pad, 0.005f, 0.035f);
            Mix(out, pad, 0, 2.6f);
            Signal fibre = Noise(0.1f, rng);
            BandPass(fibre, 1500 * v, 1.0f);
            Strike(fibre, 0.01f, 0.02f);
            Mix(out, fibre, 0, 0.12f);
            break;
        }
        case Material::Flesh: {
            Mix(out, Thud(0.15f, 110 * v, 60 * v, 0.025f + 0.02f * force), 0, 1.0f);
            Signal slap = Noise(0.1f, rng);
            LowPass(slap, 1400 * v);
            Strike(slap, 0.0008f, 0.01f);
            Mix(out, slap, 0, 1.2f);
            // The wet part: a short resonance gliding up, like something giving way.
            Signal wet = Noise(0.12f, rng);
            // At pitch 1 the resonance climbs from 350 to 950 Hz over the 0.12 s.
            Sweep(
                wet, [=](float t) { return (350 + 5000 * t) * v; }, 6.0f);
            Strike(wet, 0.006f, 0.03f);
            Mix(out, wet, 0.004f, 1.6f);
            break;
        }
    }
    return out;
}

// Scatters tiny grains of the material, with a random pitch for concrete, wood and metal, and then
// lets the whole shower die away in proportion to its length.
Signal Debris(Material m, float length, float perSecond, Rng& rng) {
    // The grain draws from the generator it is handed as r. No return type is declared, so each
    // case has to return the same type.
    Signal s = Scatter(length, perSecond, rng, [m](Rng& r) {
        switch (m) {
            case Material::Concrete: {
                Signal g = Noise(0.01f, r);
                BandPass(g, r.Range(2500, 6000), 2.0f);
                return Strike(g, 0.0002f, 0.002f);
            }
            case Material::Wood: {
                const float f = r.Range(700, 2200);
                Signal g = Ring(0.03f, {{f, 0.5f, 0.006f}, {f * 2.3f, 0.2f, 0.004f}});
                return g;
            }
            case Material::Metal: {
                const float f = r.Range(2500, 5500);
                return Ring(0.12f, {{f, 0.4f, 0.03f}, {f * 1.58f, 0.2f, 0.02f}});
            }
            case Material::Carpet:
            case Material::Flesh: {
                Signal g = Noise(0.02f, r);
                LowPass(g, 900);
                return Strike(g, 0.001f, 0.005f);
            }
        }
        // Reached only for a value outside the enumeration, and adds an empty grain.
        return Signal{};
    });
    // Most of it falls at once, then stragglers.
    return Strike(s, 0.003f, length / 4);
}

}  // namespace soundgen::pieces
