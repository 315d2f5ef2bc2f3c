/*
 * Builds weapon, fight, grenade and fire sounds by laying short noise bursts, rings and knocks at
 * fixed times, then registers each under its clip name. Most of the character lies in the start
 * times, in seconds, and in the gains given to Mix. Where a recipe uses them, the closing steps
 * run in the order SoftClip, Room, Fade, with Normalize last so that its peak holds for the
 * finished clip. Room is given no tail here, so a clip's own length must leave space for the
 * reverb. All randomness comes from the Rng passed in, and adding or moving a draw changes the
 * layers made after it.
 */
#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

// One shot is split into bands with their own decay: an unfiltered crack of 4 ms, a blast below
// 2600 Hz of 50 ms and a low body below 600 Hz of 120 ms, over a falling thud.
Signal Gunshot(Rng& rng) {
    Signal out = Silence(1.1f);
    Signal crack = Noise(0.04f, rng);
    Strike(crack, 0.0002f, 0.004f);
    Signal blast = Noise(0.4f, rng);
    // Copied before the blast is filtered, since LowPass works in place. Both layers come from the
    // same noise, so they move together and sound like one event.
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
    // The layer gains add up to far more than 1, so the first milliseconds are squashed hard,
    // which makes the shot dense. It must come before Room: the reverb then follows the squashed
    // shot and is not distorted itself.
    SoftClip(out, 2.5f);
    Room(out, 1.6f, 0.9f, 0.35f, 0.0f);
    Fade(out, 0.0005f, 0.15f);
    return Normalize(out, 0.95f);
}

// Two clicks 13 ms apart, the second much quieter, over a faint thud. There is no Room, so the
// clip stays dry and very short.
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
    // Makes a scrape: noise through a band-pass that glides in a straight line from f0 to f1. It
    // draws new noise from rng on each call and mixes straight into out, so the order of the calls
    // matters.
    auto slide = [&](float at, float length, float f0, float f1, float gain) {
        Signal s = Noise(length, rng);
        Sweep(
            s, [=](float t) { return f0 + (f1 - f0) * t / length; }, 2.0f);
        // Half a sine over the length: silent at both ends and loudest in the middle, so the
        // scrape starts and stops without a click.
        Shape(s, [=](float t) { return std::sin(3.14159f * t / length); });
        Mix(out, s, at, gain);
    };
    // Magazine out, magazine in, charging handle back and forward.
    Mix(out, Click(rng, {{2600, 0.5f, 0.01f}, {4000, 0.3f, 0.008f}}, 3000), 0, 0.5f);
    slide(0.04f, 0.12f, 1200, 2000, 0.5f);
    // Ends at 0.34 + 0.07 = 0.41 s, exactly where the thud and click of the magazine seating land.
    // Move them together.
    slide(0.34f, 0.07f, 1900, 1300, 0.4f);
    Mix(out, Thud(0.1f, 180, 120, 0.02f), 0.41f, 0.6f);
    Mix(out, Click(rng, {{1500, 0.5f, 0.03f}, {2400, 0.4f, 0.025f}, {3900, 0.3f, 0.02f}}, 2500, 0.1f), 0.41f,
        0.9f);
    slide(0.6f, 0.09f, 2200, 2800, 0.35f);
    // Three small ticks at 0.61, 0.635 and 0.66 s, all inside the scrape that runs from 0.6 to
    // 0.69 s.
    for (int i = 0; i < 3; ++i)
        Mix(out, Click(rng, {{3500, 0.3f, 0.004f}}, 5000, 0.02f), 0.61f + 0.025f * float(i), 0.2f);
    Mix(out, Thud(0.1f, 150, 110, 0.025f), 0.74f, 0.5f);
    Mix(out, Click(rng, {{1200, 0.5f, 0.04f}, {2100, 0.45f, 0.03f}, {3400, 0.3f, 0.02f}}, 2800, 0.15f), 0.74f,
        1.0f);
    Room(out, 0.7f, 0.35f, 0.12f, 0.0f);
    Fade(out, 0.001f, 0.06f);
    return Normalize(out, 0.85f);
}

// A long gun: a harder, brighter crack than the pistol, a supersonic snap and a longer tail.
Signal RifleShot(Rng& rng) {
    // Longer than the pistol clip, because the room below takes 1.3 s to decay and gets no extra
    // tail.
    Signal out = Silence(1.5f);
    Signal snap = Noise(0.03f, rng);
    // Filtered before Strike, so the envelope shapes the filter's output and the attack stays
    // sharp. The same order is used for the other layers.
    HighPass(snap, 1500);
    // An attack of 0.1 ms is only about two samples, close to the shortest ramp this sample rate
    // can show.
    Strike(snap, 0.0001f, 0.003f);
    Signal blast = Noise(0.5f, rng);
    Signal low = blast;
    LowPass(blast, 4200);
    Strike(blast, 0.0004f, 0.04f);
    LowPass(low, 450);
    Strike(low, 0.001f, 0.16f);
    Mix(out, snap, 0, 1.4f);
    Mix(out, blast, 0, 1.3f);
    Mix(out, low, 0, 1.8f);
    Mix(out, Thud(0.6f, 110, 32, 0.16f), 0, 1.0f);
    Mix(out, Click(rng, {{2600, 0.5f, 0.015f}, {3900, 0.3f, 0.01f}}, 3000), 0.05f, 0.15f);  // the bolt
    SoftClip(out, 3.0f);
    Room(out, 1.8f, 1.3f, 0.4f, 0.0f);
    Fade(out, 0.0005f, 0.25f);
    return Normalize(out, 0.95f);
}

// A shotgun: a broad, low boom with a chesty push and a long room.
Signal ShotgunShot(Rng& rng) {
    // Compared with the rifle, the cutoffs are lower (1800 and 300 Hz) and the decays longer (70
    // and 200 ms), which moves the weight from the crack to the boom.
    Signal out = Silence(1.6f);
    Signal blast = Noise(0.6f, rng);
    Signal low = blast;
    LowPass(blast, 1800);
    Strike(blast, 0.0008f, 0.07f);
    LowPass(low, 300);
    Strike(low, 0.002f, 0.2f);
    Mix(out, blast, 0, 1.4f);
    Mix(out, low, 0, 2.2f);
    Mix(out, Thud(0.7f, 95, 28, 0.2f), 0, 1.3f);
    Signal crack = Noise(0.03f, rng);
    Strike(crack, 0.0002f, 0.005f);
    Mix(out, crack, 0, 0.9f);
    SoftClip(out, 3.0f);
    Room(out, 2.0f, 1.4f, 0.4f, 0.0f);
    Fade(out, 0.0005f, 0.3f);
    return Normalize(out, 0.95f);
}

// A solid metal stop: the click of parts seating plus a short knock.
Signal Seat(float pitch, Rng& rng) {
    // Every frequency scales with pitch, so one number makes the part sound larger or smaller: at
    // 0.9 the 1400 Hz partial becomes 1260 and the thud starts at 153 instead of 170. The result
    // is not normalized; callers balance it through the gain they give Mix.
    Signal s =
        Click(rng, {{1400 * pitch, 0.5f, 0.03f}, {2300 * pitch, 0.45f, 0.025f}, {3700 * pitch, 0.3f, 0.02f}},
              2600 * pitch, 0.12f);
    Mix(s, Thud(0.1f, 170 * pitch, 110 * pitch, 0.02f), 0, 0.6f);
    return s;
}

// Each of the last three slides ends where a Seat lands: 0.6 + 0.1 = 0.7, 1.05 + 0.12 = 1.17 and
// 1.3 + 0.08 = 1.38 s. Changing a slide's start or length means moving its Seat too, or the motion
// no longer ends in the stop.
Signal RifleReload(Rng& rng) {
    Signal out = Silence(1.7f);
    Mix(out, Click(rng, {{2400, 0.5f, 0.012f}, {3600, 0.3f, 0.008f}}, 3000), 0, 0.5f);  // release
    Mix(out, Slide(0.15f, 1000, 1700, rng), 0.04f, 0.5f);                               // mag out
    Mix(out, Rustle(0.3f, 1600, 2, rng), 0.25f, 0.15f);
    Mix(out, Slide(0.1f, 1700, 1100, rng), 0.6f, 0.4f);  // mag in
    Mix(out, Seat(0.9f, rng), 0.7f, 1.0f);
    Mix(out, Slide(0.12f, 2000, 2900, rng), 1.05f, 0.45f);  // bolt back
    Mix(out, Seat(1.2f, rng), 1.17f, 0.6f);
    Mix(out, Slide(0.08f, 2900, 2000, rng), 1.3f, 0.4f);  // and home
    Mix(out, Seat(1.0f, rng), 1.38f, 1.0f);
    Room(out, 0.7f, 0.35f, 0.12f, 0.0f);
    Fade(out, 0.001f, 0.08f);
    return Normalize(out, 0.85f);
}

// One shell pushed into the tube: a slide and a springy click.
Signal ShellInsert(Rng& rng) {
    // The slide lasts 0.09 s, and the click and the spring both start at that moment, so they are
    // heard as one event.
    Signal out = Silence(0.4f);
    Mix(out, Slide(0.09f, 900, 1500, rng), 0, 0.5f);
    Mix(out, Click(rng, {{1900, 0.4f, 0.03f}, {3100, 0.3f, 0.02f}}, 2500, 0.1f), 0.09f, 0.8f);
    Mix(out, Ring(0.2f, {{4200, 0.1f, 0.05f}, {6100, 0.06f, 0.03f}}), 0.09f, 0.6f);  // the spring
    Room(out, 0.6f, 0.3f, 0.1f, 0.0f);
    Fade(out, 0.001f, 0.05f);
    return Normalize(out, 0.8f);
}

// The pump racked back and forward.
Signal ShotgunPump(Rng& rng) {
    // Two strokes, each a slide running straight into its stop: 0 + 0.12 and 0.26 + 0.1 = 0.36 s.
    // The first slide rises in pitch and the second falls, which tells back from forward.
    Signal out = Silence(0.7f);
    Mix(out, Slide(0.12f, 800, 1500, rng), 0, 0.6f);
    Mix(out, Seat(0.8f, rng), 0.12f, 1.0f);
    Mix(out, Slide(0.1f, 1500, 900, rng), 0.26f, 0.6f);
    Mix(out, Seat(0.7f, rng), 0.36f, 1.0f);
    Room(out, 0.7f, 0.35f, 0.12f, 0.0f);
    Fade(out, 0.001f, 0.06f);
    return Normalize(out, 0.85f);
}

// A spent case on the floor: a bright tink, bouncing a few times, each lower and sooner.
Signal ShellDrop(int variant, Rng& rng) {
    Signal out = Silence(0.8f);
    // The pitch is drawn once and shared by all the bounces, so they sound like the same case.
    // Variant 1 lies around 4250 Hz, give or take 100.
    const float f = 3900 + 350 * float(variant) + rng.Range(-100, 100);
    // For variant 1 the gap is 0.16 s, so the hits fall at 0, at 0.16 and then between 0.24 and
    // 0.264 s. The gains go 1, 0.55, 0.30, 0.17.
    float at = 0, gap = 0.14f + 0.02f * float(variant), gain = 1;
    for (int bounce = 0; bounce < 4; ++bounce) {
        // The upper partials are at 1.51 and 2.24 times the base rather than whole multiples,
        // which makes the ring sound like metal instead of a musical note.
        Mix(out, Ring(0.25f, {{f, 0.4f, 0.05f}, {f * 1.51f, 0.25f, 0.035f}, {f * 2.24f, 0.15f, 0.02f}}), at,
            gain);
        at += gap;
        gap *= rng.Range(0.5f, 0.65f);
        gain *= 0.55f;
    }
    Room(out, 0.6f, 0.3f, 0.1f, 0.0f);
    Fade(out, 0.0005f, 0.1f);
    return Normalize(out, 0.6f);
}

// Two clicks 45 ms apart, the second lower and louder, so the switch seems to leave one position
// and settle in the next.
Signal FireModeSwitch(Rng& rng) {
    Signal out = Silence(0.2f);
    Mix(out, Click(rng, {{2800, 0.4f, 0.01f}, {4300, 0.3f, 0.008f}}, 3500, 0.06f), 0, 0.8f);
    Mix(out, Click(rng, {{2200, 0.5f, 0.012f}, {3500, 0.3f, 0.01f}}, 3000, 0.06f), 0.045f, 1.0f);
    Fade(out, 0.0005f, 0.03f);
    return Normalize(out, 0.7f);
}

// Bringing the sights up: the sleeve moving and the gun's parts shifting.
Signal Aim(Rng& rng) {
    Signal out = Silence(0.35f);
    Mix(out, Rustle(0.25f, 1900, 2, rng), 0, 0.8f);
    Mix(out, Click(rng, {{1900, 0.2f, 0.02f}, {3300, 0.15f, 0.015f}}, 2500, 0.08f), 0.16f, 0.5f);
    Fade(out, 0.002f, 0.04f);
    // The peaks also set how loud the clips are next to each other: 0.5 here against 0.95 for the
    // shots.
    return Normalize(out, 0.5f);
}

// Drawing a weapon, or putting it away (reversed order, duller).
Signal Handle(bool draw, Rng& rng) {
    Signal out = Silence(0.55f);
    Mix(out, Rustle(0.35f, draw ? 2100.0f : 1500.0f, 2, rng), 0, 0.6f);
    // When drawn, the slide rises and is over by 0.15 s, well before the stop at 0.3. When put
    // away, it falls and starts at 0.2 s, so it runs straight into the stop.
    Mix(out, Slide(0.1f, draw ? 1400.0f : 1600.0f, draw ? 2300.0f : 900.0f, rng), draw ? 0.05f : 0.2f, 0.3f);
    Mix(out, Seat(draw ? 1.1f : 0.8f, rng), draw ? 0.3f : 0.3f, draw ? 0.6f : 0.4f);
    Room(out, 0.6f, 0.3f, 0.1f, 0.0f);
    Fade(out, 0.002f, 0.06f);
    return Normalize(out, 0.6f);
}

// A heavy blade swung through the air: low and broad, with a flutter as the head turns.
Signal AxeSwing(int variant, Rng& rng) {
    const float length = 0.42f + 0.04f * float(variant);
    Signal out = Whoosh(length, 350 + 50 * float(variant), 1100, 1.4f, rng);
    // The gain swings between 0.65 and 1.35, 24 times a second. It is applied before the higher
    // whoosh is mixed in, so only the low layer flutters.
    Shape(out, [](float t) { return 1 + 0.35f * std::sin(6.2831853f * 24 * t); });
    Mix(out, Whoosh(length, 1200, 2600, 3.0f, rng), 0, 0.3f);
    Fade(out, 0.005f, 0.05f);
    return Normalize(out, 0.8f);
}

// A fist: a short, quick swish.
Signal PunchSwing(int variant, Rng& rng) {
    // Variant 1 lasts 0.23 s and variant 2 lasts 0.26 s. The sleeve uses the same length, so both
    // layers cover the whole swing.
    const float length = 0.2f + 0.03f * float(variant);
    Signal out = Whoosh(length, 600 + 100 * float(variant), 1800, 1.2f, rng);
    Mix(out, Rustle(length, 1800, 1, rng), 0, 0.3f);  // the sleeve
    Fade(out, 0.003f, 0.03f);
    return Normalize(out, 0.7f);
}

// A fist landing on a body.
Signal PunchHit(int variant, Rng& rng) {
    Signal out = Knock(Material::Flesh, 0.8f, 0.8f + 0.1f * float(variant), rng);
    Signal smack = Noise(0.05f, rng);
    BandPass(smack, 1800, 1.0f);
    Strike(smack, 0.0003f, 0.006f);
    Mix(out, smack, 0, 0.8f);
    Mix(out, Rustle(0.15f, 1500, 1, rng), 0, 0.15f);
    // The clip starts from a Knock instead of a Silence of chosen length, so its size is set here,
    // by cutting or by padding with zeros. It must happen before Room, which needs that space for
    // its reverb.
    out.resize(size_t(Frames(0.4f)));
    Room(out, 0.6f, 0.3f, 0.1f, 0.0f);
    Fade(out, 0.0005f, 0.05f);
    return Normalize(out, 0.85f);
}

// The pin pulled: a ring scraping out, then the spoon springs free.
Signal GrenadePin(Rng& rng) {
    // The ring starts at 0.08 s, before the scrape ends at 0.1, so the two blend. The click of the
    // spoon follows separately at 0.22 s.
    Signal out = Silence(0.5f);
    Mix(out, Slide(0.1f, 2500, 3800, rng), 0, 0.5f);
    Mix(out, Ring(0.3f, {{2900, 0.2f, 0.08f}, {4500, 0.15f, 0.05f}, {6300, 0.08f, 0.03f}}), 0.08f, 0.7f);
    Mix(out, Click(rng, {{3300, 0.4f, 0.02f}, {5100, 0.2f, 0.015f}}, 4200, 0.1f), 0.22f, 0.9f);
    Fade(out, 0.001f, 0.06f);
    return Normalize(out, 0.7f);
}

// The cloth starts 50 ms before the whoosh, so the arm is heard moving before the air is.
Signal GrenadeThrow(Rng& rng) {
    Signal out = Silence(0.6f);
    Mix(out, Rustle(0.3f, 1700, 2, rng), 0, 0.4f);
    Mix(out, Whoosh(0.45f, 500, 1500, 1.3f, rng), 0.05f, 1.0f);
    Fade(out, 0.003f, 0.05f);
    return Normalize(out, 0.7f);
}

// A grenade body hitting the floor: a dull metal tonk.
Signal GrenadeBounce(int variant, Rng& rng) {
    // Only the metal knock changes with the variant (0.63 for 1, 0.71 for 2). The concrete under
    // it keeps the same settings, so the floor seems to stay the same.
    Signal out = Knock(Material::Metal, 0.5f, 0.55f + 0.08f * float(variant), rng);
    Mix(out, Knock(Material::Concrete, 0.6f, 1.0f, rng), 0, 0.6f);
    out.resize(size_t(Frames(0.45f)));
    Room(out, 0.7f, 0.4f, 0.15f, 0.0f);
    Fade(out, 0.0005f, 0.08f);
    return Normalize(out, 0.75f);
}

// The blast: a crack, a deep rolling boom, debris raining down, the building answering.
Signal GrenadeExplosion(Rng& rng) {
    Signal out = Silence(3.0f);
    Signal crack = Noise(0.05f, rng);
    Strike(crack, 0.0001f, 0.006f);
    Mix(out, crack, 0, 1.2f);
    Signal body = Noise(1.2f, rng);
    LowPass(body, 2400);
    Strike(body, 0.001f, 0.12f);
    Mix(out, body, 0, 1.4f);
    Signal roll = Brown(2.8f, rng);
    LowPass(roll, 220);
    // Rises within 20 ms, eases to 0.7 at 0.4 s and then falls in a straight line, passing 0.35 at
    // 1.6 s. The last point matches the 2.8 s of noise, so the roll ends at zero instead of being
    // cut off.
    Envelope(roll, {{0, 0}, {0.02f, 1}, {0.4f, 0.7f}, {2.8f, 0}});
    Mix(out, roll, 0, 9.0f);
    Mix(out, Thud(1.2f, 70, 22, 0.35f), 0, 1.6f);
    // Both debris layers start after the blast, at 0.15 and 0.2 s, so they are not buried under
    // its loudest part. They still go through SoftClip and Room with everything else.
    Mix(out, Debris(Material::Concrete, 1.8f, 120, rng), 0.15f, 0.4f);
    Mix(out, Debris(Material::Wood, 1.5f, 40, rng), 0.2f, 0.3f);
    SoftClip(out, 2.5f);
    Room(out, 2.0f, 1.8f, 0.4f, 0.0f);
    Fade(out, 0.0005f, 0.5f);
    return Normalize(out, 0.95f);
}

// A fire left burning on the floor: a soft roar with pops and crackles. A loop of 6 s.
Signal FireBurning(Rng& rng) {
    // Every step below has to keep the end of the clip leading into its start. That is why there
    // is no Fade: it would leave a dip each time the loop comes round.
    const float length = 6.0f;
    // One second more than needed, which Loop then uses up as its crossfade: 7 - 1 = 6 s.
    Signal roar = Brown(length + 1, rng);
    Loop(roar, 1.0f);
    // Drift repeats every `length` seconds, so the gain, which moves between 0.4 and 1, has the
    // same value at both ends of the loop.
    const auto flare = Drift(length, 6, rng);
    Shape(roar, [&](float t) { return 0.7f + 0.3f * flare(t); });
    Signal out = roar;
    // A filter run once would start from rest and leave a step at the seam, so the filters here
    // and below go through Circular.
    Circular(out, [](Signal& s) {
        HighPass(s, 90);
        LowPass(s, 700);
    });
    Gain(out, 4.0f);
    Signal crackle = Silence(length);
    // 140 pops over 6 s is about 23 a second. Each lasts 2 to 10 ms, and MixWrapped carries one
    // that starts near the end over to the beginning.
    for (int i = 0; i < 140; ++i) {
        Signal pop = Noise(rng.Range(0.002f, 0.01f), rng);
        Strike(pop, 0.0002f, 0.002f);
        MixWrapped(crackle, pop, rng.Range(0, length), rng.Range(0.2f, 1.0f));
    }
    Circular(crackle, [](Signal& s) { BandPass(s, 2500, 0.7f); });
    Mix(out, crackle, 0, 2.5f);
    Circular(out, [](Signal& s) {
        LowPass(s, 5000);
        Room(s, 0.8f, 0.5f, 0.15f, 0.0f);
    });
    return Normalize(out, 0.7f);
}

// A bolt or arrow stuck in a surface: the shaft twanging, a wobbling tone dying away.
Signal ProjectileTwang(Rng& rng) {
    const float length = 1.0f;
    Signal out = Silence(length);
    // The pitch sags from 180 to 160 Hz over the second, and the triangle adds some upper
    // harmonics for the low-pass below to soften.
    Signal twang = Osc(
        length, [](float t) { return 180 - 20 * t; }, Wave::Triangle);
    // An exponential decay of 0.25 s times a wobble between 0.2 and 1, 26 times a second. The
    // wobble never reaches zero, so the tone pulses without breaking up.
    Shape(twang,
          [](float t) { return std::exp(-t / 0.25f) * (0.6f + 0.4f * std::sin(6.2831853f * 26 * t)); });
    LowPass(twang, 1500);
    Mix(out, twang, 0, 1.0f);
    Mix(out, Knock(Material::Wood, 0.6f, 1.3f, rng), 0, 0.5f);  // the point going in
    // Mix may have grown the buffer to fit the knock, so it is cut back to one second before Room
    // and Fade work on its end.
    out.resize(size_t(Frames(length)));
    Room(out, 0.7f, 0.4f, 0.12f, 0.0f);
    Fade(out, 0.0005f, 0.1f);
    return Normalize(out, 0.75f);
}
}  // namespace

// Only stores the recipes: no sound is made until a stored function is called with an Rng. They
// are appended to r, so entries already there are kept.
void AddWeaponRecipes(std::vector<Recipe>& r) {
    r.push_back({"gunshot", "a pistol shot in a room", Gunshot});
    r.push_back({"empty_click", "the hammer falling on an empty chamber", EmptyClick});
    r.push_back({"reload", "magazine out and in, slide racked", Reload});
    r.push_back({"rifle_shot", "a rifle shot in a room", RifleShot});
    r.push_back({"shotgun_shot", "a shotgun blast in a room", ShotgunShot});
    r.push_back({"rifle_reload", "magazine out and in, bolt worked", RifleReload});
    r.push_back({"shotgun_shell_insert", "one shell pushed into the tube", ShellInsert});
    r.push_back({"shotgun_pump", "the pump racked back and forward", ShotgunPump});
    // Variants count from 1, and the same number goes into the clip name and the synthesis. The
    // lambda captures i by value because it outlives the loop.
    for (int i = 1; i <= 3; ++i)
        r.push_back({"shell_drop_" + std::to_string(i), "a spent case bouncing on the floor",
                     [i](Rng& g) { return ShellDrop(i, g); }});
    r.push_back({"fire_mode_switch", "the selector clicked over", FireModeSwitch});
    r.push_back({"weapon_aim", "sights raised or lowered", Aim});
    r.push_back({"weapon_equip", "a weapon drawn", [](Rng& g) { return Handle(true, g); }});
    r.push_back({"weapon_holster", "a weapon put away", [](Rng& g) { return Handle(false, g); }});
    // Each pass adds one variant of four different sounds, so raising the limit gives all four
    // another variant.
    for (int i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        r.push_back({"axe_swing_" + n, "a heavy blade swung", [i](Rng& g) { return AxeSwing(i, g); }});
        r.push_back({"punch_swing_" + n, "a fist thrown", [i](Rng& g) { return PunchSwing(i, g); }});
        r.push_back({"punch_hit_" + n, "a fist landing on a body", [i](Rng& g) { return PunchHit(i, g); }});
        r.push_back({"grenade_bounce_" + n, "a grenade hitting the floor",
                     [i](Rng& g) { return GrenadeBounce(i, g); }});
    }
    r.push_back({"grenade_pin", "the pin pulled, the spoon flying off", GrenadePin});
    r.push_back({"grenade_throw", "an arm throwing", GrenadeThrow});
    r.push_back({"grenade_explosion", "a grenade going off indoors", GrenadeExplosion});
    // The only entry with the extra true, and the only clip built as a loop.
    r.push_back({"fire_burning", "a fire left burning on the floor", FireBurning, true});
    r.push_back({"projectile_twang", "a stuck bolt's shaft twanging", ProjectileTwang});
}

}  // namespace soundgen
