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

// Back or close: the click an octave down, with a second, softer tick.
Signal UiBack(Rng& rng) {
    Signal out = Tone(0.06f, 1400, 1000);
    Strike(out, 0.0005f, 0.008f);
    Signal tick = Noise(0.01f, rng);
    HighPass(tick, 3000);
    Strike(tick, 0.0002f, 0.0015f);
    Mix(out, tick, 0, 0.4f);
    Signal second = Tone(0.05f, 1000, 800);
    Strike(second, 0.0005f, 0.006f);
    Mix(out, second, 0.035f, 0.5f);
    Fade(out, 0.0005f, 0.01f);
    return Normalize(out, 0.6f);
}

// A struck bell: inharmonic partials of a church bell over a hum note.
Signal Bell(float length, float hz) {
    return Ring(length, {{hz * 0.5f, 0.5f, length * 0.5f},
                         {hz, 0.6f, length * 0.3f},
                         {hz * 1.19f, 0.3f, length * 0.2f},
                         {hz * 1.5f, 0.25f, length * 0.15f},
                         {hz * 2.0f, 0.2f, length * 0.1f},
                         {hz * 2.52f, 0.12f, length * 0.06f}});
}

// The day banner: a deep boom and one toll of a far bell.
Signal DaySting(Rng& rng) {
    Signal out = Silence(4.0f);
    Signal boom = Brown(1.5f, rng);
    LowPass(boom, 150);
    Strike(boom, 0.01f, 0.5f);
    Mix(out, boom, 0, 3.0f);
    Mix(out, Thud(1.5f, 55, 40, 0.6f), 0, 0.7f);
    Mix(out, Bell(3.5f, 311.1f), 0.05f, 1.0f);
    Room(out, 2.0f, 2.5f, 0.4f, 0.0f);
    Fade(out, 0.005f, 0.6f);
    return Normalize(out, 0.85f);
}

// Game over: a falling, dissonant chord sinking into a low boom.
Signal GameOverSting(Rng& rng) {
    Signal out = Silence(4.5f);
    for (float hz : {220.0f, 233.1f, 311.1f, 349.2f}) {
        Signal tone = Osc(
            3.5f, [=](float t) { return hz * std::pow(0.5f, t / 3.5f); }, Wave::Saw);
        LowPass(tone, 1600);
        Envelope(tone, {{0, 0}, {0.3f, 1}, {2.0f, 0.7f}, {3.5f, 0}});
        Mix(out, tone, 0, 0.25f);
    }
    Signal boom = Brown(2.0f, rng);
    LowPass(boom, 120);
    Strike(boom, 0.02f, 0.7f);
    Mix(out, boom, 1.2f, 5.0f);
    Mix(out, Bell(3.0f, 155.6f), 1.2f, 0.4f);
    Room(out, 2.0f, 2.5f, 0.4f, 0.0f);
    Fade(out, 0.01f, 0.8f);
    return Normalize(out, 0.85f);
}

// Escape: a warm major chord opening upward, bright bells on top.
Signal GameWinSting(Rng& rng) {
    Signal out = Silence(4.0f);
    const float chord[] = {261.6f, 329.6f, 392.0f, 523.3f};
    for (int i = 0; i < 4; ++i) {
        Signal tone = Osc(
            3.2f, [hz = chord[i]](float t) { return hz * (1 + 0.003f * std::sin(30 * t)); }, Wave::Triangle);
        Envelope(tone, {{0, 0}, {0.4f, 1}, {2.0f, 0.8f}, {3.2f, 0}});
        Mix(out, tone, 0.12f * float(i), 0.25f);
        Signal note = Note(1.5f, chord[i] * 2, 0.5f);
        Fade(note, 0.003f, 0.2f);
        Mix(out, note, 0.12f * float(i), 0.2f);
    }
    Signal air = Pink(3.0f, rng);
    HighPass(air, 3000);
    Envelope(air, {{0, 0}, {1.0f, 1}, {3.0f, 0}});
    Mix(out, air, 0, 0.05f);
    Room(out, 1.8f, 2.0f, 0.35f, 0.0f);
    Fade(out, 0.005f, 0.6f);
    return Normalize(out, 0.8f);
}

// The extra-day offer appearing: two soft, questioning chimes.
Signal Offer(Rng& /*rng*/) {
    Signal out = Silence(1.6f);
    Signal a = Note(1.0f, 659.3f, 0.3f), b = Note(1.0f, 587.3f, 0.4f);
    Fade(a, 0.003f, 0.2f);
    Fade(b, 0.003f, 0.2f);
    Mix(out, a, 0, 0.6f);
    Mix(out, b, 0.25f, 0.6f);
    Room(out, 1.4f, 1.2f, 0.3f, 0.0f);
    Fade(out, 0.001f, 0.3f);
    return Normalize(out, 0.6f);
}

// A panel sliding into view: a soft breath of air and a light tick as it settles.
Signal PanelShow(Rng& rng) {
    Signal out = Whoosh(0.25f, 900, 2600, 1.0f, rng);
    Gain(out, 0.6f);
    Signal tick = Tone(0.04f, 2600, 2200);
    Strike(tick, 0.0005f, 0.006f);
    Mix(out, tick, 0.2f, 0.5f);
    Fade(out, 0.003f, 0.02f);
    return Normalize(out, 0.5f);
}

// The main menu's music: a slow minor pad breathing under a sparse, high piano line. A loop of
// 10 s: every tone makes whole cycles, every note is placed on the circle.
Signal MenuMusic(Rng& rng) {
    const float length = 10.0f;
    Signal out = Silence(length);
    const float pad[] = {110.0f, 130.8f, 164.8f, 220.0f};
    for (float hz : pad) {
        const float f = std::round(hz * length) / length;
        Signal tone = Osc(
            length, [f](float) { return f; }, Wave::Triangle);
        const auto swell = Drift(length, 2, rng);
        Shape(tone, [&](float t) { return 0.6f + 0.4f * swell(t); });
        Mix(out, tone, 0, 0.12f);
    }
    // A minor: a falling figure and its answer, one note every 1.25 s.
    const float melody[] = {880.0f, 659.3f, 784.0f, 523.3f, 587.3f, 659.3f, 493.9f, 440.0f};
    for (int i = 0; i < 8; ++i) {
        const float f = melody[i];
        Signal note = Ring(
            3.0f, {{f, 0.5f, 0.9f}, {f * 2, 0.18f, 0.4f}, {f * 3, 0.06f, 0.2f}, {f * 4.02f, 0.03f, 0.1f}});
        Fade(note, 0.003f, 0.5f);
        MixWrapped(out, note, 1.25f * float(i) + rng.Range(-0.02f, 0.02f), 0.35f);
    }
    Circular(out, [](Signal& s) {
        LowPass(s, 3500);
        Room(s, 2.0f, 2.5f, 0.45f, 0.0f);
    });
    return Normalize(out, 0.6f);
}
}  // namespace

void AddInterfaceRecipes(std::vector<Recipe>& r) {
    r.push_back({"ui_click", "interface button press", UiClick});
    r.push_back({"ui_back", "interface back or close", UiBack});
    r.push_back({"ui_panel_show", "a panel sliding into view", PanelShow});
    r.push_back({"menu_music", "the main menu's slow music", MenuMusic, true});
    r.push_back({"day_sting", "the day banner: a boom and a bell's toll", DaySting});
    r.push_back({"game_over_sting", "the game-over screen: a sinking chord", GameOverSting});
    r.push_back({"game_win_sting", "the win screen: a rising major chord", GameWinSting});
    r.push_back({"extra_day_offer", "the extra-day offer appearing", Offer});
}

}  // namespace soundgen
