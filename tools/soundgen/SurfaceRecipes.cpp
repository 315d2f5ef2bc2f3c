/*
 * Builds the sounds of feet, falling bodies, bullets and blades meeting each surface, and
 * registers them by surface and variant. Most builders start from a Knock for the material and add
 * layers for the action, such as debris, cloth, ringing or a noise crack, then apply reverb, fades
 * and a level. Plaster, tiles and the ghost reuse a finished concrete or flesh clip and recolour
 * it, so a change to Footstep, Landing or BulletHit reaches those clips too. A per-clip factor v
 * scales the resonances, and random draws come from the clip's own Rng in a fixed sequence.
 */
#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

// Synthesizes a step directly instead of through Knock, as a full heel hit and a half-strength toe
// hit. PlasterStep and TileStep build on the concrete version.
Signal Footstep(bool wood, int variant, Rng& rng) {
    // Subtracting 2 centres the three variants: 0.93, 1.00 and 1.07 before the 3% jitter. Both
    // hits of one step share this v, so heel and toe sound like the same foot.
    const float v =
        1.0f + 0.07f * float(variant - 2) + rng.Range(-0.03f, 0.03f);  // each foot a little different
    Signal out = Silence(0.3f);
    // Each call draws fresh noise from rng, so the toe is a new hit and not a quieter copy of the
    // heel. It captures by reference and must stay local to this function.
    auto hit = [&](float at, float gain) {
        if (wood) {
            Signal thump = Thud(0.14f, 115 * v, 70 * v, 0.035f);
            Signal knock = Noise(0.15f, rng);
            // Copied before filtering, since BandPass works in place. Both bands then come from
            // the same noise and read as one knock with two resonances.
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
            // The grit trails the crack by 4 ms so it is heard as a result of the hit.
            Mix(out, grit, at + 0.004f, 0.6f * gain);
        }
    };
    hit(0, 1);                                                           // heel
    // For variant 1 the toe lands 46 to 52 ms after the heel; each higher variant adds 8 ms.
    hit(0.038f + 0.008f * float(variant) + rng.Range(0, 0.006f), 0.5f);  // toe
    Signal scuff = Noise(0.08f, rng);
    HighPass(scuff, wood ? 2500.0f : 4000.0f);
    Strike(scuff, 0.004f, 0.012f);
    Mix(out, scuff, 0.01f, wood ? 0.12f : 0.2f);
    Room(out, 0.6f, wood ? 0.25f : 0.35f, 0.12f, 0.05f);
    // Fixes the length at 0.3 s before fading, so any tail past that point is cut first and then
    // smoothed.
    out.resize(size_t(Frames(0.3f)));
    Fade(out, 0.001f, 0.03f);
    return Normalize(out, 0.85f);
}

// Metal grating and soft carpet: heel and toe as above, from the surface's own knock.
Signal Step(Material m, int variant, Rng& rng) {
    const float v = 1.0f + 0.06f * float(variant - 2) + rng.Range(-0.03f, 0.03f);
    // Metal gets the longer buffer, and a stronger reverb below, because its ringing outlasts a
    // carpet step.
    const float length = m == Material::Metal ? 0.45f : 0.3f;
    Signal out = Silence(length);
    Mix(out, Knock(m, 0.4f, v, rng), 0, 1.0f);
    // The toe is struck at half the heel's force and 4% higher, which keeps it from sounding like
    // an echo.
    Mix(out, Knock(m, 0.2f, v * 1.04f, rng), 0.04f + 0.008f * float(variant) + rng.Range(0, 0.006f), 0.45f);
    if (m == Material::Metal) {
        // The grating rattles in its frame.
        Mix(out, Debris(Material::Metal, 0.12f, 60, rng), 0.01f, 0.25f);
    } else {
        Mix(out, Rustle(0.12f, 1800, 1, rng), 0.0f, 0.08f);
    }
    Room(out, 0.6f, m == Material::Metal ? 0.5f : 0.2f, m == Material::Metal ? 0.18f : 0.08f, 0.05f);
    out.resize(size_t(Frames(length)));
    Fade(out, 0.001f, 0.04f);
    return Level(out, 0.2f, 0.95f);
}

// Both feet hit at once after a fall, the body's weight behind them, kit rattling.
Signal Landing(Material m, int variant, Rng& rng) {
    const float v = 0.92f + 0.06f * float(variant) + rng.Range(-0.02f, 0.02f);
    Signal out = Silence(0.7f);
    Mix(out, Knock(m, 1.0f, v, rng), 0, 1.0f);
    // The second foot follows by 8 to 20 ms, close enough to merge into one landing but not to
    // sound like a single strike. It is slightly softer and 5% higher.
    Mix(out, Knock(m, 0.8f, v * 1.05f, rng), rng.Range(0.008f, 0.02f), 0.8f);
    Mix(out, Thud(0.3f, 70, 40, 0.06f), 0, 0.8f);  // the body sinking into the knees
    Mix(out, Rustle(0.25f, 1600, 2, rng), 0.01f, 0.12f);
    // Carpet has nothing hard to break loose or rattle, so it gets no debris.
    if (m != Material::Carpet) Mix(out, Debris(m, 0.3f, 80, rng), 0.01f, 0.3f);
    Room(out, 0.8f, 0.45f, 0.15f, 0.0f);
    Fade(out, 0.001f, 0.1f);
    return Level(out, 0.2f, 0.95f);
}

// A bullet arriving: a sharp crack on top of the surface's knock and what breaks off.
Signal BulletHit(Material m, int variant, Rng& rng) {
    const float v = 0.9f + 0.08f * float(variant) + rng.Range(-0.03f, 0.03f);
    Signal out = Silence(0.6f);
    Signal crack = Noise(0.02f, rng);
    // Flesh keeps more low end in a much quieter crack, which leaves the knock in front; hard
    // surfaces get a brighter and louder one.
    HighPass(crack, m == Material::Flesh ? 800.0f : 2000.0f);
    Strike(crack, 0.0001f, 0.0025f);
    Mix(out, crack, 0, m == Material::Flesh ? 0.6f : 1.4f);
    Mix(out, Knock(m, 0.9f, v, rng), 0, 1.0f);
    if (m != Material::Flesh)
        Mix(out, Debris(m, 0.35f, 160, rng), 0.003f, m == Material::Metal ? 0.2f : 0.45f);
    // Just the third variant whines, and just on concrete or metal, so ricochets stay occasional.
    // Callers that borrow the concrete hit inherit this: the third tile clip has the whine, while
    // the plaster row avoids it by asking for variant 2.
    if (variant == 3 && (m == Material::Concrete || m == Material::Metal)) {
        // A ricochet whining away.
        Signal whine = Tone(0.35f, 3400 * v, 1700 * v);
        // The tone drops an octave while decaying to about 5% at 0.35 s, with a 30% flutter near
        // 14 Hz. It starts at full level and does not quite reach zero, so the fade below is
        // needed at both ends.
        Shape(whine, [](float t) { return std::exp(-t / 0.12f) * (1 + 0.3f * std::sin(90 * t)); });
        Fade(whine, 0.01f, 0.05f);
        Mix(out, whine, 0.01f, 0.25f);
    }
    Room(out, 0.9f, 0.5f, 0.18f, 0.0f);
    Fade(out, 0.0005f, 0.08f);
    return Level(out, 0.2f, 0.95f);
}

// A blade drawn across: the edge's hiss, then the surface giving way along the cut.
Signal Slash(Material m, int variant, Rng& rng) {
    const float v = 0.95f + 0.08f * float(variant) + rng.Range(-0.02f, 0.02f);
    Signal out = Silence(0.6f);
    Mix(out, Whoosh(0.12f, 1800 * v, 3500 * v, 1.2f, rng), 0, 0.5f);
    // The blade reaches the surface at 0.1 s: knock, edge noise and any ring all start there,
    // overlapping the last 20 ms of the whoosh. Move these offsets together.
    Mix(out, Knock(m, 0.7f, v, rng), 0.1f, 0.9f);
    Signal edge = Noise(0.18f, rng);
    // The edge noise tells the surfaces apart. In its 0.18 s the flesh band rises from 900 to 1440
    // Hz, wood stays on one band, and the hard faces fall from 3800 to 3080 Hz, scaled by v.
    switch (m) {
        case Material::Flesh:
            Sweep(
                edge, [](float t) { return 900 + 3000 * t; }, 2.0f);
            break;
        case Material::Wood:
            BandPass(edge, 1400 * v, 3.0f);
            break;
        default:  // steel grinding on a hard face
            Sweep(
                edge, [=](float t) { return (3800 - 4000 * t) * v; }, 8.0f);
            Mix(out, Ring(0.4f, {{2900 * v, 0.2f, 0.1f}, {4400 * v, 0.15f, 0.07f}}), 0.1f, 0.6f);
    }
    // Applied after the switch so that every surface's edge gets the same quick start and ends in
    // silence.
    Envelope(edge, {{0, 0}, {0.01f, 1}, {0.18f, 0}});
    Mix(out, edge, 0.1f, 0.8f);
    Room(out, 0.8f, 0.4f, 0.15f, 0.0f);
    Fade(out, 0.0005f, 0.08f);
    return Level(out, 0.2f, 0.95f);
}

// A point driven in: one blunt push, then it sticks (a short, higher knock) with no cut after it.
Signal Stab(Material m, int variant, Rng& rng) {
    const float v = 1.0f + 0.07f * float(variant) + rng.Range(-0.02f, 0.02f);
    Signal out = Silence(0.5f);
    // Raised by a fifth over the clip's own v, which sets a stab apart from a slash on the same
    // material.
    Mix(out, Knock(m, 1.0f, v * 1.2f, rng), 0, 1.0f);
    Signal grind = Noise(0.08f, rng);
    // The lower band for flesh keeps the push dull; for variant 1 before jitter it sits at 749 Hz,
    // against 2033 Hz on the other surfaces.
    BandPass(grind, (m == Material::Flesh ? 700.0f : 1900.0f) * v, 3.0f);
    Envelope(grind, {{0, 0}, {0.01f, 1}, {0.08f, 0}});
    Mix(out, grind, 0.01f, 0.7f);
    if (m == Material::Metal) Mix(out, Click(rng, {{3600 * v, 0.4f, 0.05f}}, 5000, 0.2f), 0, 0.6f);
    Room(out, 0.7f, 0.35f, 0.12f, 0.0f);
    Fade(out, 0.0005f, 0.06f);
    return Level(out, 0.2f, 0.95f);
}

// Plaster over brick: the concrete step with its top rolled off and a little crumbling grit.
Signal PlasterStep(int variant, Rng& rng) {
    Signal out = Footstep(false, variant, rng);
    // Must come before the new grit is mixed in, or the grit would be dulled along with the step.
    LowPass(out, 2400, 0.8f);
    Signal grit = Crackle(0.12f, 400, rng);
    BandPass(grit, 1800, 1.5f);
    Strike(grit, 0.003f, 0.04f);
    Mix(out, grit, 0.005f, 0.35f);
    return Normalize(out, 0.85f);
}

// Glazed tiles: a hard click with a bright, short ring of the tile itself.
Signal TileStep(int variant, Rng& rng) {
    // Drawn separately from the v inside Footstep, so the tile's ring and the step under it vary
    // independently.
    const float v = 1.0f + 0.05f * float(variant - 2) + rng.Range(-0.03f, 0.03f);
    Signal out = Footstep(false, variant, rng);
    Signal ring = Ring(0.12f, {{2300 * v, 0.3f, 0.025f}, {3650 * v, 0.2f, 0.018f}, {5200 * v, 0.1f, 0.01f}});
    Mix(out, ring, 0.0f, 0.5f);
    // The same ring again for the toe. Footstep keeps its toe time to itself, so this offset
    // approximates it: 53 ms for variant 1, against an actual 46 to 52 ms. Change both together.
    Mix(out, ring, 0.045f + 0.008f * float(variant), 0.22f);
    return Normalize(out, 0.85f);
}

// A foot (or a body) in shallow water: a slap, the splash falling back and a few bubbles.
Signal Splash(float size, int variant, Rng& rng) {
    const float v = 1.0f + 0.08f * float(variant - 2) + rng.Range(-0.03f, 0.03f);
    // Callers use size 0.2 for a step, 0.6 for a bullet and 1.0 for a landing, giving 0.32, 0.46
    // and 0.6 s. Size also raises the gain of the falling water, from 0.42 for a step to 0.9 for a
    // landing.
    const float length = 0.25f + 0.35f * size;
    Signal out = Silence(length);
    Signal slap = Noise(0.06f, rng);
    BandPass(slap, 900 * v, 1.2f);
    Strike(slap, 0.001f, 0.02f);
    Mix(out, slap, 0, 1.0f);
    Signal fall = Noise(length * 0.8f, rng);
    Sweep(
        fall, [=](float t) { return (2600 - 1400 * t) * v; }, 1.5f);
    Envelope(fall, {{0, 0}, {0.03f, 1}, {0.4f, 0.3f}, {1, 0}});
    Mix(out, fall, 0.01f, 0.6f * (0.5f + size));
    // Variant 1 gets four bubbles and variant 3 gets six. The start and end ranges do not overlap,
    // so each bubble's pitch rises.
    for (int b = 0; b < 3 + variant; ++b) {
        Signal bubble = Tone(0.05f, rng.Range(500.0f, 1100.0f) * v, rng.Range(1200.0f, 2000.0f) * v);
        Strike(bubble, 0.002f, 0.02f);
        // Starting no later than 70% of the length lets even a step's last bubble finish: 0.224 +
        // 0.05 s is inside 0.32 s.
        Mix(out, bubble, rng.Range(0.04f, length * 0.7f), 0.2f);
    }
    Room(out, 0.6f, 0.3f, 0.1f, 0.0f);
    Fade(out, 0.001f, 0.05f);
    return Level(out, 0.2f, 0.9f);
}

// A bullet through water: the crack, then a deep plop and the column of spray.
Signal WaterHit(int variant, Rng& rng) {
    Signal out = Silence(0.6f);
    Signal crack = Noise(0.02f, rng);
    HighPass(crack, 2000);
    Strike(crack, 0.0001f, 0.003f);
    Mix(out, crack, 0, 1.0f);
    // Rises like the bubbles, but lower and longer; variant 1 goes from 360 to 760 Hz.
    Signal plop = Tone(0.12f, 320 + 40 * float(variant), 700 + 60 * float(variant));
    Strike(plop, 0.002f, 0.05f);
    Mix(out, plop, 0.004f, 0.8f);
    // Splash comes back with its own reverb and fades, so no Room is added on top here.
    Mix(out, Splash(0.6f, variant, rng), 0.01f, 0.8f);
    Fade(out, 0.0005f, 0.08f);
    return Level(out, 0.2f, 0.95f);
}

// A bullet into the ghost: a wet hit like flesh, under a cold breathy shimmer that falls away.
Signal GhostHit(int variant, Rng& rng) {
    // Already roomed and levelled, and as flesh it has no debris or ricochet. The layers below go
    // over it dry and are levelled again at the end.
    Signal out = BulletHit(Material::Flesh, variant, rng);
    // Variant 1 glides from 700 down to 560 Hz in half a second, which gives the shimmer its
    // falling away.
    Signal shimmer = Fm(
        0.5f, [=](float t) { return (640 + 60 * float(variant)) * (1 - 0.4f * t); }, 1.41f,
        [](float) { return 2.0f; });
    Envelope(shimmer, {{0, 0}, {0.02f, 1}, {0.5f, 0}});
    Signal breath = Noise(0.5f, rng);
    BandPass(breath, 1500, 2.0f);
    Envelope(breath, {{0, 0}, {0.05f, 1}, {0.5f, 0}});
    Mix(out, shimmer, 0.02f, 0.25f);
    Mix(out, breath, 0.02f, 0.3f);
    Fade(out, 0.0005f, 0.08f);
    return Level(out, 0.2f, 0.95f);
}

// Pairs the word used in clip names and descriptions with the material that picks the sound.
struct Surface {
    const char* name;
    Material material;
};
}  // namespace

// Rows are grouped by which surfaces support an action. Each name must be unique, as it is both
// the file name and the random seed; two rows with the same builder and variant still differ
// through their names.
void AddSurfaceRecipes(std::vector<Recipe>& r) {
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        r.push_back(
            {"footstep_wood_" + n, "a step on wooden boards", [i](Rng& g) { return Footstep(true, i, g); }});
        r.push_back({"footstep_concrete_" + n, "a step on bare concrete",
                     [i](Rng& g) { return Footstep(false, i, g); }});
        r.push_back({"footstep_metal_" + n, "a step on a metal grating, which rattles",
                     [i](Rng& g) { return Step(Material::Metal, i, g); }});
        r.push_back({"footstep_carpet_" + n, "a muffled step on carpet or a rug",
                     [i](Rng& g) { return Step(Material::Carpet, i, g); }});
    }
    const Surface floors[] = {{"concrete", Material::Concrete},
                              {"wood", Material::Wood},
                              {"metal", Material::Metal},
                              {"carpet", Material::Carpet}};
    // The material is copied into the lambda because s refers to a local array that is gone by the
    // time the recipe runs.
    for (const Surface& s : floors)
        for (int i = 1; i <= 2; ++i)
            r.push_back({"land_" + std::string(s.name) + "_" + std::to_string(i),
                         "a hard landing on " + std::string(s.name),
                         [m = s.material, i](Rng& g) { return Landing(m, i, g); }});
    // Flesh takes the place of carpet here: it can be shot and cut but is not a floor to land on.
    const Surface struck[] = {{"concrete", Material::Concrete},
                              {"wood", Material::Wood},
                              {"metal", Material::Metal},
                              {"flesh", Material::Flesh}};
    for (const Surface& s : struck) {
        const std::string name = s.name;
        for (int i = 1; i <= 3; ++i)
            r.push_back({"bullet_hit_" + name + "_" + std::to_string(i), "a bullet striking " + name,
                         [m = s.material, i](Rng& g) { return BulletHit(m, i, g); }});
        for (int i = 1; i <= 2; ++i) {
            r.push_back({"slash_" + name + "_" + std::to_string(i), "a blade cutting across " + name,
                         [m = s.material, i](Rng& g) { return Slash(m, i, g); }});
            r.push_back({"stab_" + name + "_" + std::to_string(i), "a point driven into " + name,
                         [m = s.material, i](Rng& g) { return Stab(m, i, g); }});
        }
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        r.push_back({"footstep_plaster_" + n, "a step on a plaster-dusted floor",
                     [i](Rng& g) { return PlasterStep(i, g); }});
        r.push_back(
            {"footstep_tiles_" + n, "a step on glazed tiles", [i](Rng& g) { return TileStep(i, g); }});
        r.push_back(
            {"footstep_water_" + n, "a step into shallow water", [i](Rng& g) { return Splash(0.2f, i, g); }});
        r.push_back({"bullet_hit_plaster_" + n, "a bullet striking plaster", [i](Rng& g) {
                         // Variant 3 would bring the concrete ricochet, so it is swapped for 2.
                         // The third clip still differs from the second because its random stream
                         // is seeded from its own name.
                         Signal s = BulletHit(Material::Concrete, i == 3 ? 2 : i, g);
                         return LowPass(s, 3000, 0.8f);
                     }});
        r.push_back({"bullet_hit_tiles_" + n, "a bullet cracking a tile", [i](Rng& g) {
                         Signal s = BulletHit(Material::Concrete, i, g);
                         // Mixed over a finished clip, so the sum needs normalizing again. The
                         // ring's pitch is the same in all three variants.
                         Mix(s, Ring(0.2f, {{2500, 0.3f, 0.04f}, {4100, 0.2f, 0.03f}}), 0.0f, 0.4f);
                         return Normalize(s, 0.95f);
                     }});
        r.push_back({"bullet_hit_water_" + n, "a bullet into water", [i](Rng& g) { return WaterHit(i, g); }});
        r.push_back(
            {"bullet_hit_ghost_" + n, "a bullet into the ghost", [i](Rng& g) { return GhostHit(i, g); }});
    }
    for (int i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        r.push_back({"land_plaster_" + n, "a hard landing on a plaster-dusted floor", [i](Rng& g) {
                         // Plaster and tiles have no Material of their own, so both borrow the
                         // concrete landing: plaster loses its top, tiles gain a short ring.
                         Signal s = Landing(Material::Concrete, i, g);
                         return LowPass(s, 2200, 0.8f);
                     }});
        r.push_back({"land_tiles_" + n, "a hard landing on tiles", [i](Rng& g) {
                         Signal s = Landing(Material::Concrete, i, g);
                         Mix(s, Ring(0.2f, {{2200, 0.3f, 0.05f}, {3500, 0.2f, 0.03f}}), 0.0f, 0.35f);
                         return Normalize(s, 0.95f);
                     }});
        r.push_back(
            {"land_water_" + n, "a landing in shallow water", [i](Rng& g) { return Splash(1.0f, i, g); }});
    }
}

}  // namespace soundgen
