/*
 * Draws the particle and muzzle flash textures and lists them as recipes, each pairing a name and
 * size with the function that fills the picture. The random ones take their varying numbers from
 * the Rng handed to them. Adding, removing or reordering a draw therefore changes the later
 * values, and the committed images then need generating again.
 */
#include <cmath>

#include "Recipes.h"
#include "Style.h"

namespace picgen {
namespace {

using V = Vector2;

// Particle textures are white or near it where the particle system tints them.
void SoftDot(Picture& pic) {
    const V c = pic.Centre();
    const float r = c.x - 1;
    // Squaring t softens the fade toward the rim: halfway out the alpha is 0.25, not 0.5.
    pic.Fill(Shape::Circle(c, r), Paint([=](V p) {
                 const float t = std::clamp(1 - glm::length(p - c) / r, 0.0f, 1.0f);
                 return Color(1, 1, 1, t * t);
             }));
}

void Spark(Picture& pic) {
    const V s = pic.Size();
    const V a{s.x / 2, 4}, b{s.x / 2, s.y - 4};
    pic.Fill(Shape::Line(a, b, s.x - 4), Paint([=](V p) {
                 // Both factors are 1 at the centre and fall to 0 toward the ends and sides.
                 // Halfway to an end on the long axis k is 0.5, giving alpha 0.25 and a yellower
                 // colour (1, 0.95, 0.85).
                 const float along = 1 - std::fabs(p.y - s.y / 2) / (s.y / 2 - 2);
                 const float across = 1 - std::fabs(p.x - s.x / 2) / (s.x / 2 - 1);
                 const float k = std::clamp(along, 0.0f, 1.0f) * std::clamp(across, 0.0f, 1.0f);
                 return Color(1, 0.9f + 0.1f * k, 0.7f + 0.3f * k, k * k);
             }));
}

void Smoke(Picture& pic, Rng& rng) {
    const V c = pic.Centre();
    for (int i = 0; i < 16; ++i) {
        const V at = c + V(rng.Signed(), rng.Signed()) * 24.0f;
        const float r = rng.Range(9, 22);
        const float grey = rng.Range(0.8f, 1.0f);
        pic.FillSoft(Shape::Circle(at, r), Color(grey, grey, grey, 1), 10, rng.Range(0.1f, 0.28f));
    }
}

void BloodSplat(Picture& pic, Rng& rng) {
    const V c = pic.Centre();
    Shape blot = Shape::Circle(c, 22);
    for (int i = 0; i < 12; ++i) {
        const float a = rng.Range(0, 360);
        // Lobe, streak and drop share one angle, so the streak leaves through its own lobe.
        blot = blot | Shape::Circle(OnCircle(c, rng.Range(10, 24), a), rng.Range(8, 15));
        // Streaks thrown outward, ending in a drop.
        const V end = OnCircle(c, rng.Range(34, 50), a);
        blot = blot | Shape::Line(c, end, rng.Range(2, 5)) | Shape::Circle(end, rng.Range(2.5f, 5));
    }
    // Stray drops reach at most 54 + 3.5 = 57.5 pixels from the centre, inside the 64 that a
    // 128-pixel picture has.
    for (int i = 0; i < 10; ++i)
        blot = blot | Shape::Circle(OnCircle(c, rng.Range(36, 54), rng.Range(0, 360)), rng.Range(1.5f, 3.5f));
    // One fill of the whole union keeps overlapping pieces from adding up their alpha.
    pic.Fill(blot, Paint::Radial(c, 56, Color(0.5f, 0.04f, 0.03f, 0.95f), Color(0.32f, 0.02f, 0.02f, 0.9f)));
}

void MuzzleFlash(Picture& pic, Rng& rng) {
    const V c = pic.Centre();
    std::vector<V> star;
    const int points = 9;
    // The nine points stand 40 degrees apart, so a turn of 0 to 40 covers every distinct
    // orientation.
    const float turn = rng.Range(0, 40);
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 ? rng.Range(14, 22) : rng.Range(40, 58);
        star.push_back(OnCircle(c, r, turn + 180.0f * float(i) / float(points)));
    }
    const Shape flash = Shape::Polygon(star);
    pic.FillSoft(flash, Paint::Radial(c, 58, Color(1, 0.75f, 0.35f, 0.9f), Color(0.9f, 0.35f, 0.08f, 0.0f)),
                 4);
    pic.FillSoft(Shape::Circle(c, 16), Color(1, 0.97f, 0.85f, 1), 8);
}

}  // namespace

std::vector<Recipe> EffectRecipes() {
    return {
        {"fx/soft_dot", "Particle: soft round dot (tinted)", 64, 64, std::nullopt,
         [](Picture& p, Rng&) { SoftDot(p); }},
        {"fx/spark", "Particle: spark streak, long axis vertical", 16, 64, std::nullopt,
         [](Picture& p, Rng&) { Spark(p); }},
        {"fx/smoke", "Particle: smoke puff (tinted)", 128, 128, std::nullopt, Smoke},
        {"fx/blood_splat", "Particle or decal: blood splat", 128, 128, std::nullopt, BloodSplat},
        {"fx/muzzle_flash", "Muzzle flash star with a hot core", 128, 128, std::nullopt, MuzzleFlash},
    };
}

}  // namespace picgen
