/*
 * Builds the sounds of taking, dropping and using items from short synthesised layers and
 * registers them under names. Each recipe mixes its layers into one buffer at offsets in seconds,
 * fades the ends and finishes with Normalize, so the gains passed to Mix set the balance between
 * layers and the last number sets the level. Random detail comes from the Rng passed in, which the
 * layers draw from in turn, so adding or moving a random layer also changes those after it.
 * AddItemRecipes is the one way in from outside.
 */
#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

// The notes at 784 and 1175 Hz stand about a fifth apart (1175 / 784 is 1.5). The second starts at
// 0.08 s, while the first still sounds until 0.14 s, and ends at 0.36 s, exactly the length of the
// buffer.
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

// A ring of keys lifted: small bright pieces of metal knocking together.
Signal PickupKey(Rng& rng) {
    Signal out = Scatter(0.35f, 30, rng, [](Rng& r) {
        // One draw moves the whole piece: the upper partials keep their ratios to f, so pieces
        // differ in pitch but sound like the same metal. A draw of 3000 Hz gives 3000, 4290 and
        // 8100 Hz.
        const float f = r.Range(2600, 5200);
        return Ring(0.2f, {{f, 0.3f, 0.04f}, {f * 1.43f, 0.2f, 0.03f}, {f * 2.7f, 0.1f, 0.02f}});
    });
    // The scattered pieces fall at random, so this fixed ring at time zero gives the sound a
    // definite start.
    Mix(out, Ring(0.5f, {{3100, 0.4f, 0.08f}, {4480, 0.25f, 0.06f}}), 0, 0.8f);  // the first knock
    Room(out, 0.6f, 0.3f, 0.12f, 0.2f);
    Fade(out, 0.001f, 0.08f);
    return Normalize(out, 0.7f);
}

// An access card: a plastic flick and a soft tap on the fingers, with a small confirming note.
Signal PickupCard(Rng& rng) {
    Signal out = Silence(0.45f);
    Signal flick = Noise(0.04f, rng);
    BandPass(flick, 2600, 2.5f);
    Strike(flick, 0.0005f, 0.006f);
    Mix(out, flick, 0, 1.0f);
    Mix(out, Ring(0.1f, {{1250, 0.5f, 0.015f}, {2900, 0.3f, 0.01f}}), 0.002f, 0.6f);
    Mix(out, Rustle(0.15f, 2500, 1, rng), 0.03f, 0.2f);
    // Starts at 0.08 s, after the flick, and ends at 0.38 s, leaving room in the 0.45 s buffer
    // before the closing fade.
    Signal note = Note(0.3f, 1568, 0.1f);
    Fade(note, 0.004f, 0.05f);
    Mix(out, note, 0.08f, 0.3f);
    Fade(out, 0.0005f, 0.05f);
    return Normalize(out, 0.7f);
}

// A box of rounds: loose brass shifting inside cardboard.
Signal PickupAmmo(Rng& rng) {
    Signal out = Scatter(0.3f, 60, rng, [](Rng& r) {
        const float f = r.Range(3000, 6000);
        return Ring(0.08f, {{f, 0.3f, 0.015f}, {f * 1.5f, 0.15f, 0.01f}});
    });
    Signal box = Noise(0.3f, rng);
    BandPass(box, 900, 1.2f);
    Envelope(box, {{0, 0}, {0.02f, 1}, {0.1f, 0.4f}, {0.3f, 0}});
    Mix(out, box, 0, 0.5f);
    Mix(out, Knock(Material::Wood, 0.2f, 1.4f, rng), 0, 0.4f);
    // Knock returns 0.6 s however short the hit is. Setting the length here, before the fade,
    // makes the fade end on the last sample that is kept.
    out.resize(size_t(Frames(0.45f)));
    Fade(out, 0.001f, 0.06f);
    return Normalize(out, 0.7f);
}

// A gun lifted: a heavy metal clack and the sling.
Signal PickupWeapon(Rng& rng) {
    Signal out = Silence(0.6f);
    Mix(out, Rustle(0.4f, 1500, 2, rng), 0, 0.4f);
    Mix(out, Click(rng, {{1300, 0.5f, 0.04f}, {2100, 0.4f, 0.03f}, {3400, 0.3f, 0.02f}}, 2400, 0.15f), 0.05f,
        1.0f);
    Mix(out, Thud(0.12f, 160, 110, 0.025f), 0.05f, 0.5f);
    Mix(out, Click(rng, {{2800, 0.3f, 0.015f}, {4200, 0.2f, 0.01f}}, 3500, 0.05f), 0.2f, 0.4f);
    Room(out, 0.6f, 0.3f, 0.12f, 0.0f);
    Fade(out, 0.001f, 0.06f);
    return Normalize(out, 0.75f);
}

// A dropped item meeting the floor.
Signal ItemDrop(int variant, Rng& rng) {
    // Variant 1 knocks at pitch 1.25 and bounces at 0.12 s; variant 2 knocks at 1.4 and bounces at
    // 0.15 s.
    Signal out = Knock(Material::Wood, 0.6f, 1.1f + 0.15f * float(variant), rng);
    Mix(out, Knock(Material::Wood, 0.2f, 1.3f, rng), 0.09f + 0.03f * float(variant),
        0.35f);  // a small bounce
    out.resize(size_t(Frames(0.4f)));
    Room(out, 0.6f, 0.35f, 0.12f, 0.0f);
    Fade(out, 0.0005f, 0.06f);
    return Normalize(out, 0.75f);
}

// The torch's switch: a plastic slider; on snaps up bright, off drops with a duller clack.
Signal FlashlightSwitch(bool on, Rng& rng) {
    Signal out = Silence(0.15f);
    // Scales the pitches of both clicks and the thud together: off turns the 1700 Hz partial into
    // 1326 Hz and the 4000 Hz noise into 3120 Hz.
    const float p = on ? 1.0f : 0.78f;
    Mix(out,
        Click(rng, {{1700 * p, 0.5f, 0.008f}, {3200 * p, 0.35f, 0.006f}, {5100 * p, 0.2f, 0.004f}}, 4000 * p,
              0.05f),
        0, 1.0f);
    // The slider reaching its stop, 18 ms after the first click for on and 30 ms for off, so off
    // also feels slower.
    Mix(out, Click(rng, {{2300 * p, 0.3f, 0.005f}}, 4500 * p, 0.03f), on ? 0.018f : 0.03f, 0.5f);
    Mix(out, Thud(0.03f, 400 * p, 300 * p, 0.006f), 0, 0.3f);
    Fade(out, 0.0005f, 0.03f);
    return Normalize(out, 0.7f);
}

// Tape torn off the roll, then the bandage wound round with quick cloth strokes.
Signal BandageUse(Rng& rng) {
    Signal out = Silence(1.8f);
    Signal rip = Crackle(0.35f, 3000, rng);
    Mix(rip, Noise(0.35f, rng), 0, 0.3f);
    // The filter's centre climbs from 1800 Hz to 3200 Hz over the 0.35 s of the rip, as 1800 +
    // 4000 * 0.35.
    Sweep(
        rip, [](float t) { return 1800 + 4000 * t; }, 1.2f);
    Envelope(rip, {{0, 0}, {0.03f, 1}, {0.28f, 0.8f}, {0.35f, 0}});
    Mix(out, rip, 0.05f, 1.0f);
    // Strokes start at 0.5, 0.76, 1.02 and 1.28 s and last 0.22 s, which leaves 40 ms between them
    // and ends the last at 1.5 s, just before the pat.
    for (int i = 0; i < 4; ++i) Mix(out, Rustle(0.22f, 2200, 1, rng), 0.5f + 0.26f * float(i), 0.5f);
    Mix(out, Knock(Material::Flesh, 0.15f, 1.2f, rng), 1.55f, 0.3f);  // a pat to finish
    Room(out, 0.5f, 0.3f, 0.1f, 0.0f);
    Fade(out, 0.002f, 0.1f);
    return Normalize(out, 0.7f);
}

// A medical kit: zip pulled open, things lifted out, the hiss of an injector.
Signal MedkitUse(Rng& rng) {
    Signal out = Silence(2.2f);
    Signal zip = Silence(0.5f);
    // The gap between teeth grows from 8 ms towards 10 ms, so the zip slows from about 125 to 100
    // teeth a second. A tooth lasts 4 ms, short enough to stay separate from the next.
    for (float t = 0; t < 0.5f; t += 0.008f + 0.004f * t) {
        Signal tooth = Noise(0.004f, rng);
        BandPass(tooth, 3500, 2.0f);
        Mix(zip, tooth, t, 1.0f);
    }
    Envelope(zip, {{0, 0.3f}, {0.1f, 1}, {0.5f, 0.6f}});
    Mix(out, zip, 0, 1.0f);
    Mix(out, Rustle(0.5f, 1800, 3, rng), 0.6f, 0.5f);
    Mix(out, Click(rng, {{1900, 0.4f, 0.02f}, {3100, 0.3f, 0.015f}}, 2600, 0.08f), 1.1f, 0.5f);
    Signal hiss = Noise(0.45f, rng);
    HighPass(hiss, 3000);
    BandPass(hiss, 6000, 1.0f);
    Envelope(hiss, {{0, 0}, {0.02f, 1}, {0.3f, 0.7f}, {0.45f, 0}});
    Mix(out, hiss, 1.25f, 0.6f);
    Room(out, 0.5f, 0.3f, 0.1f, 0.0f);
    Fade(out, 0.002f, 0.1f);
    return Normalize(out, 0.7f);
}
}  // namespace

// Recipes that need a further argument are wrapped in lambdas, so the registered callable takes
// just an Rng.
void AddItemRecipes(std::vector<Recipe>& r) {
    r.push_back({"pickup", "two rising notes for picking an item up", Pickup});
    r.push_back({"pickup_key", "a ring of keys lifted", PickupKey});
    r.push_back({"pickup_card", "an access card taken", PickupCard});
    r.push_back({"pickup_ammo", "a box of rounds taken", PickupAmmo});
    r.push_back({"pickup_weapon", "a gun lifted", PickupWeapon});
    // The loop counter becomes both the name's suffix and the variant, giving item_drop_1 and
    // item_drop_2. It is captured by value because the lambda outlives the loop.
    for (int i = 1; i <= 2; ++i)
        r.push_back({"item_drop_" + std::to_string(i), "an item landing on the floor",
                     [i](Rng& g) { return ItemDrop(i, g); }});
    r.push_back({"flashlight_on", "the torch switched on", [](Rng& g) { return FlashlightSwitch(true, g); }});
    r.push_back(
        {"flashlight_off", "the torch switched off", [](Rng& g) { return FlashlightSwitch(false, g); }});
    r.push_back({"bandage_use", "tape torn, a bandage wound on", BandageUse});
    r.push_back({"medkit_use", "a kit unzipped, an injector's hiss", MedkitUse});
}

}  // namespace soundgen
