/*
 * Builds the sounds of doors, drawers, chests, breaking things and a leaking barrel, and registers
 * them under names. The one-shot recipes lay hits, creaks and noise on a timeline in seconds, add
 * Room, fade the ends and normalise last. The barrel is a loop instead: it has no fade of the
 * whole, and its filters, drift and bubbles are all made to run across the seam. Several recipes
 * use Knock, which returns 0.6 s whatever the hit, so some set the buffer's length again before
 * the final fade. AddLevelRecipes is the one way in from outside.
 */
#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

// Two clicks at 0 and 85 ms are the latch. The creak then runs from 0.16 s to 1.11 s over a low
// breath of air, inside the 1.2 s buffer.
Signal DoorOpen(Rng& rng) {
    Signal out = Silence(1.2f);
    Mix(out, Click(rng, {{2300, 0.5f, 0.015f}, {2950, 0.35f, 0.012f}, {4100, 0.2f, 0.008f}}, 3500), 0, 0.7f);
    Mix(out, Click(rng, {{2100, 0.4f, 0.02f}, {3300, 0.25f, 0.012f}}, 3000), 0.085f, 0.5f);
    // The rate callback gives pulses per second: 95 at the start, about 262 halfway and about 114
    // at the end. The min holds the half sine at its end so that it can't turn negative, which
    // keeps the rate above 70; Creak divides by it.
    Signal creak = Creak(
        0.95f,
        [](float t) {
            return 95 + 190 * std::sin(3.14159f * std::min(t / 0.95f, 1.0f)) + 25 * std::sin(9 * t);
        },
        rng);
    // Loudness swells from 0.55 to 1 at the middle and back, while a slow wobble of up to a
    // quarter keeps it from sounding mechanical.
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

// The slam, body and wood all land at 0.2 s and must move together to be heard as one impact; the
// latch follows 25 ms later.
Signal DoorClose(Rng& rng) {
    Signal out = Silence(0.9f);
    Signal whoosh = Noise(0.22f, rng);
    BandPass(whoosh, 320, 0.7f);
    // Squaring makes the air rush in late: a quarter of full level halfway through, and about 0.83
    // when the slam hits at 0.2 s.
    Shape(whoosh, [](float t) { return (t / 0.22f) * (t / 0.22f); });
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

// A locked door tried: the handle pressed down twice against the bolt.
Signal DoorLocked(Rng& rng) {
    Signal out = Silence(0.75f);
    for (int i = 0; i < 2; ++i) {
        // The tries start at 0 and 0.28 s, and in both the door meets the bolt 60 ms after the
        // handle's click.
        const float at = 0.28f * float(i);
        Mix(out, Click(rng, {{1500, 0.5f, 0.02f}, {2400, 0.35f, 0.015f}}, 2200, 0.08f), at, 0.6f);
        Mix(out, Knock(Material::Wood, 0.5f, 1.1f, rng), at + 0.06f, 0.7f);  // the door stops on the bolt
        Mix(out, Click(rng, {{1100, 0.6f, 0.03f}, {1900, 0.4f, 0.02f}}, 1800, 0.1f), at + 0.06f, 0.8f);
    }
    // The second knock starts at 0.34 s and its buffer runs to 0.94 s, so the length is set back
    // to 0.75 s before Room and the fade.
    out.resize(size_t(Frames(0.75f)));
    Room(out, 1.0f, 0.5f, 0.2f, 0.0f);
    Fade(out, 0.001f, 0.08f);
    return Normalize(out, 0.8f);
}

// A wooden drawer on its runners: the rumble of wood over wood, and a knock at the stop.
Signal Drawer(bool open, Rng& rng) {
    // Everything below is timed from this, so the stop stays at the end of the slide: the knock
    // comes at 0.41 s when opening and 0.31 s when closing. It has to stay above 0.1 s, or the
    // envelope's points would be out of order.
    const float travel = open ? 0.42f : 0.32f;
    Signal out = Silence(travel + 0.4f);
    Signal slide = Pink(travel, rng);
    BandPass(slide, 520, 1.5f);
    Signal chatter = Crackle(travel, 260, rng);  // the runners stutter
    BandPass(chatter, 1100, 3.0f);
    Mix(slide, chatter, 0, 3.0f);
    Envelope(slide, {{0, 0}, {0.05f, 1}, {travel - 0.05f, 0.8f}, {travel, 0}});
    Mix(out, slide, 0, 1.0f);
    // Closing hits harder, a little lower and louder than opening, since the drawer runs into the
    // frame.
    Mix(out, Knock(Material::Wood, open ? 0.3f : 0.6f, open ? 1.4f : 1.25f, rng), travel - 0.01f,
        open ? 0.5f : 0.9f);
    Mix(out, Debris(Material::Wood, 0.15f, 40, rng), travel, 0.2f);  // what is inside shifts
    out.resize(size_t(Frames(travel + 0.4f)));
    Room(out, 0.8f, 0.45f, 0.18f, 0.0f);
    Fade(out, 0.002f, 0.08f);
    return Normalize(out, 0.8f);
}

// A heavy chest lid: hinges groaning up, the lid falling back against its stay.
Signal ChestOpen(Rng& rng) {
    Signal out = Silence(1.5f);
    Mix(out, Click(rng, {{1300, 0.5f, 0.03f}, {2100, 0.3f, 0.02f}}, 2000, 0.1f), 0, 0.6f);  // the hasp
    // The pulse rate goes from 60 a second up to 180 at 0.4 s and back to 60.
    Signal creak = Creak(
        0.8f, [](float t) { return 60 + 120 * std::sin(3.14159f * std::min(t / 0.8f, 1.0f)); }, rng);
    creak = Resample(creak, 0.8f);  // a bigger, lower hinge than a door's
    Fade(creak, 0.1f, 0.15f);
    Mix(out, creak, 0.1f, 4.0f);
    Mix(out, Knock(Material::Wood, 0.7f, 0.8f, rng), 1.1f, 0.9f);
    Mix(out, Thud(0.3f, 90, 55, 0.06f), 1.1f, 0.6f);
    Room(out, 1.0f, 0.5f, 0.2f, 0.0f);
    Fade(out, 0.001f, 0.1f);
    return Normalize(out, 0.8f);
}

// The whoosh lasts 0.2 s and reaches full level just as the lid lands, where the knock and thud
// start together. The hasp rattles 30 ms later.
Signal ChestClose(Rng& rng) {
    Signal out = Silence(0.8f);
    Signal whoosh = Noise(0.2f, rng);
    BandPass(whoosh, 300, 0.8f);
    Shape(whoosh, [](float t) { return (t / 0.2f) * (t / 0.2f); });
    Mix(out, whoosh, 0, 0.3f);
    Mix(out, Knock(Material::Wood, 1.0f, 0.75f, rng), 0.2f, 1.0f);
    Mix(out, Thud(0.35f, 80, 45, 0.08f), 0.2f, 0.8f);
    Mix(out, Click(rng, {{1500, 0.4f, 0.02f}, {2400, 0.3f, 0.015f}}, 2200, 0.08f), 0.23f, 0.4f);
    Room(out, 1.0f, 0.55f, 0.22f, 0.0f);
    Fade(out, 0.001f, 0.1f);
    return Normalize(out, 0.85f);
}

// Water running out of bullet holes in the barrel onto the floor: a thin stream, gurgles and
// splashes. A loop of 5 s.
Signal WaterBarrelLeak(Rng& rng) {
    const float length = 5.0f;
    // Loop gives up one second to its crossfade, so 6 s of noise are made to leave exactly 5 s.
    Signal stream = Pink(length + 1, rng);
    Loop(stream, 1.0f);
    // A filter starts from rest, which would make the loop's start differ from its end. Circular
    // runs it over two copies and keeps the second, where it has already settled.
    Circular(stream, [](Signal& s) {
        BandPass(s, 1300, 0.9f);
        HighPass(s, 400);
    });
    // Drift is built from whole cycles over the given length, so it meets itself at the seam as
    // long as that length is the loop's own. It stays within -1 and 1, so the gain below stays
    // between 0.6 and 1.
    const auto flow = Drift(length, 8, rng);
    Shape(stream, [&](float t) { return 0.8f + 0.2f * flow(t); });
    Signal out = stream;
    Gain(out, 0.5f);
    // Bubbles: tiny resonances rising in pitch, the sound of drops and splashes.
    for (int i = 0; i < 60; ++i) {
        const float f = rng.Range(500, 1600), decay = rng.Range(0.01f, 0.03f);
        // Over its 80 ms a bubble rises to 2.44 times its starting pitch, for example from 1000 to
        // 2440 Hz.
        Signal bubble = Osc(0.08f, [=](float t) { return f * (1 + 18 * t); });
        Shape(bubble, [=](float t) { return std::exp(-t / decay); });
        Fade(bubble, 0.001f, 0.01f);
        // A bubble that runs past the end continues at the start: one placed at 4.97 s plays its
        // last 50 ms from time zero. A plain Mix could not close the loop this way.
        MixWrapped(out, bubble, rng.Range(0, length), rng.Range(0.2f, 0.6f));
    }
    // The room's tail at the end of the loop is heard under its start, and the length stays at 5
    // s.
    Circular(out, [](Signal& s) { Room(s, 0.7f, 0.4f, 0.15f, 0.0f); });
    return Normalize(out, 0.6f);
}

// A pane or a bottle breaking: a crack, then shards ringing and scattering across the floor.
Signal GlassBreak(Rng& rng) {
    Signal out = Silence(1.5f);
    Signal crack = Noise(0.03f, rng);
    HighPass(crack, 2500);
    Strike(crack, 0.0002f, 0.004f);
    Mix(out, crack, 0, 1.2f);
    Mix(out, Thud(0.08f, 200, 140, 0.012f), 0, 0.4f);
    // Shared by the burst and the later scatter, so both sound like the same glass. The lowest
    // partial rings for a random time while the upper two stay short, which makes some shards ping
    // and others just tick.
    auto shard = [](Rng& r) {
        const float f = r.Range(2500, 7500);
        return Ring(0.25f,
                    {{f, 0.3f, r.Range(0.02f, 0.08f)}, {f * 1.62f, 0.2f, 0.03f}, {f * 2.41f, 0.1f, 0.02f}});
    };
    Signal burst = Scatter(0.3f, 180, rng, shard);
    Strike(burst, 0.002f, 0.1f);
    Mix(out, burst, 0.002f, 1.0f);
    Signal scatter = Scatter(1.0f, 25, rng, shard);  // pieces landing and skittering
    Strike(scatter, 0.1f, 0.4f);
    Mix(out, scatter, 0.2f, 0.5f);
    Room(out, 1.0f, 0.6f, 0.25f, 0.0f);
    Fade(out, 0.0005f, 0.15f);
    return Normalize(out, 0.85f);
}

// A wooden crate smashed: the crack of boards, splinters and pieces falling.
Signal CrateBreak(Rng& rng) {
    Signal out = Silence(1.3f);
    Mix(out, Knock(Material::Wood, 1.0f, 0.85f, rng), 0, 1.0f);
    Signal split = Crackle(0.2f, 2000, rng);
    BandPass(split, 1400, 1.0f);
    Envelope(split, {{0, 1}, {0.2f, 0}});
    Mix(out, split, 0.005f, 1.4f);
    Mix(out, Debris(Material::Wood, 0.8f, 90, rng), 0.03f, 0.6f);
    for (int i = 0; i < 3; ++i)
        Mix(out, Knock(Material::Wood, 0.5f, rng.Range(1.0f, 1.5f), rng), rng.Range(0.25f, 0.6f), 0.4f);
    Room(out, 1.0f, 0.55f, 0.22f, 0.0f);
    // Set after Room and before the fade; cutting after the fade would remove the fade-out and
    // could end on a click.
    out.resize(size_t(Frames(1.3f)));
    Fade(out, 0.0005f, 0.15f);
    return Normalize(out, 0.9f);
}
}  // namespace

// Unlock is used twice: size 1 for a door, and 0.75 for a chest, which raises its metal pitches by
// a third. The barrel is the one entry with a fourth value, true, and the one recipe built to
// loop.
void AddLevelRecipes(std::vector<Recipe>& r) {
    r.push_back({"door_open", "latch, then a slow creak", DoorOpen});
    r.push_back({"door_close", "swing, slam and latch", DoorClose});
    r.push_back({"door_locked", "a locked door's handle tried", DoorLocked});
    r.push_back({"door_unlock", "a key turned in a door's lock", [](Rng& g) { return Unlock(1.0f, g); }});
    r.push_back({"drawer_open", "a wooden drawer pulled out", [](Rng& g) { return Drawer(true, g); }});
    r.push_back({"drawer_close", "a wooden drawer pushed shut", [](Rng& g) { return Drawer(false, g); }});
    r.push_back(
        {"chest_unlock", "a small key turned in a chest's lock", [](Rng& g) { return Unlock(0.75f, g); }});
    r.push_back({"chest_open", "a heavy lid lifted on groaning hinges", ChestOpen});
    r.push_back({"chest_close", "a heavy lid falling shut", ChestClose});
    r.push_back({"water_barrel_leak", "water running from a shot barrel", WaterBarrelLeak, true});
    r.push_back({"glass_break", "glass shattering", GlassBreak});
    r.push_back({"crate_break", "a wooden crate smashed", CrateBreak});
}

}  // namespace soundgen
