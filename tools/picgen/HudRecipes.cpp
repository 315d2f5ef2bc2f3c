/*
 * Builds the heads-up display's pictures as a list of recipes, each drawn only when its stored
 * function is run. Figures from the 128-pixel frame are scaled and placed first and then go
 * through Style::Draw, so outline widths are in final pixels whatever the scale. The overlay, hit
 * arc, bars and swap rings are instead painted straight onto the picture in layers, back to front.
 * Only the blood overlay uses the Rng.
 */
#include <cmath>

#include "Figures.h"
#include "Recipes.h"
#include "Style.h"

namespace picgen {
namespace {

using V = Vector2;

// A figure from the 128-pixel frame fitted into a picture of any size.
void Sign(Picture& pic, const Figure& f, float fraction, float outline) {
    // The shorter side decides: a 64-pixel picture at fraction 0.66 gives scale 0.33. Above 1, as
    // for the key at 1.12, the frame overhangs the picture, so the figure must keep clear of the
    // frame's edges.
    const float scale = std::min(pic.Width(), pic.Height()) * fraction / 128.0f;
    Style::Draw(pic, f.Placed(pic.Centre(), scale), outline);
}

Figure Single(Shape s, Tone t = Tone::Bone) {
    Figure f;
    f.Add(std::move(s), t);
    return f;
}

// Cartridges for the ammunition row are pale so that the panel can tint them (spent, low).
Recipe CartridgeImage(std::string name, std::string what, int w, int h, figures::Round kind) {
    return {"hud/cartridge_" + std::move(name),
            "One cartridge of the weapon panel's row: " + std::move(what),
            w,
            h,
            std::nullopt,
            [kind](Picture& pic, Rng&) {
                Figure f = figures::Cartridge(kind);
                // Accent parts turn pale and all others, bone ones included, turn to shade, so the
                // two groups still contrast without colour.
                for (Figure::Part& p : f.parts) p.tone = p.tone == Tone::Accent ? Tone::Bone : Tone::Shade;
                // Only the height sets the scale. At height 40 a shape 124 units tall becomes 34
                // pixels, and with the centre one pixel up it has 2 free above and 4 below for
                // outline and shadow.
                const float scale = float(pic.Height() - 6) / 124.0f;
                Style::Draw(pic, f.Placed({pic.Centre().x, pic.Centre().y - 1}, scale), 1.5f);
            }};
}

// `count` rounds side by side; the safety sprite crosses a single one out.
Recipe FireModeImage(std::string name, std::string what, int count, bool safety) {
    return {
        "hud/firemode_" + std::move(name), std::move(what), 96, 48, std::nullopt, [=](Picture& pic, Rng&) {
            Figure all;
            const float scale = 0.4f, step = 16;
            for (int i = 0; i < count; ++i) {
                // Centres the row on x 48: five rounds stand at 16, 32, 48, 64 and 80, three at
                // 32, 48 and 64.
                const float x = 48 + (float(i) - float(count - 1) / 2) * step;
                // The loop keeps the placed figure alive through its parts member. Parts alone are
                // copied; an engraving on the round would be left out.
                for (const Figure::Part& p : figures::Bullet().Placed({x, 24}, scale).parts)
                    all.parts.push_back(p);
            }
            if (count == 5) all.Add(Shape::RoundedRect({10, 40}, {86, 45}, 2));
            if (safety) all.Add(Shape::Line({30, 40}, {66, 8}, 5), Tone::Blood, true);
            Style::Draw(pic, all, 2);
        }};
}

void BloodOverlay(Picture& pic, Rng& rng) {
    const V c = pic.Centre();
    const float half = c.x;
    const Color blood{0.40f, 0.02f, 0.02f, 1};
    // The vignette: clear in the middle, thickening toward the edges and most in the corners.
    pic.Fill(Shape::Rect({0, 0}, pic.Size()), Paint([=](V p) {
                 // Distance is in half-widths of a square picture, 1 at the middle of a side and
                 // 1.41 in a corner. The fade starts at 0.55 and is full at 1.3, so a side's
                 // middle has t 0.6 and alpha about 0.6, a corner 0.92.
                 const float d = glm::length((p - c) / half);
                 const float t = std::clamp((d - 0.55f) / 0.75f, 0.0f, 1.0f);
                 return WithAlpha(blood, 0.92f * t * t * (3 - 2 * t));
             }));
    // Blotches along the edge, denser near it.
    for (int i = 0; i < 90; ++i) {
        const float a = rng.Range(0, 360);
        // Centres lie 210 to 320 pixels out in the 512-pixel picture, so some can fall beyond a
        // side and show just their inner part.
        const float r = half * rng.Range(0.82f, 1.25f);
        const float size = rng.Range(10, 46);
        const Color tone = Mix(blood, Color(0.62f, 0.05f, 0.04f, 1), rng.Uniform());
        pic.FillSoft(Shape::Circle(OnCircle(c, r, a), size), WithAlpha(tone, 1), size * 0.5f,
                     rng.Range(0.25f, 0.6f));
    }
    // A few runs down from the top edge, thinning as they go, each ending in a drop.
    for (int i = 0; i < 6; ++i) {
        const float x = rng.Range(30, pic.Size().x - 30);
        const float len = rng.Range(40, 170);
        const float w = rng.Range(2.5f, 6);
        const Color tone{0.46f, 0.03f, 0.02f, rng.Range(0.6f, 0.9f)};
        // Starting at y -4 keeps the soft upper edge out of the picture. The drop's radius of 0.8
        // w exceeds the tip's half-width of 0.45 w, so it bulges.
        pic.FillSoft(Shape::Polygon({{x - w, -4}, {x + w, -4}, {x + w * 0.45f, len}, {x - w * 0.45f, len}}) |
                         Shape::Circle({x, len}, w * 0.8f),
                     tone, 1.2f);
    }
}

void HitIndicator(Picture& pic) {
    const V c{64, 182};
    // The band's top is at y 182 - 166 = 16 in the middle and about 16.6 at the arrow's corners,
    // so the arrow's base at 17 overlaps it without a gap. Changing the centre or radii means
    // moving the arrow and the pivot too.
    const Shape band = Shape::Sector(c, 150, 166, 72, 108);
    const Shape tip = Shape::Polygon({{64, 2}, {50, 17}, {78, 17}});
    const Shape all = band | tip;
    pic.FillSoft(all.Grown(3), WithAlpha(Style::kBlood, 0.45f), 4);
    pic.Fill(all.Grown(2), WithAlpha(Style::kInk, 0.9f));
    pic.Fill(all, Paint::Radial({64, 10}, 64, Color(0.92f, 0.25f, 0.18f, 1), Style::kBloodShade));
}

void BarFrame(Picture& pic) {
    const V s = pic.Size();
    // Radii 9 and 6 at insets 1 and 4 share corner centres, and the curves end by pixel 10, within
    // the slice borders, so stretching leaves them round.
    pic.Fill(Shape::RoundedRect({1, 1}, s - V(1), 9), WithAlpha(Style::kInk, 0.85f));
    pic.Fill(Shape::RoundedRect({4, 4}, s - V(4), 6).Shell(2), WithAlpha(Style::kBone, 0.9f));
}

void BarFill(Picture& pic) {
    const V s = pic.Size();
    pic.Fill(Shape::RoundedRect({0.5f, 0.5f}, s - V(0.5f), 4),
             Paint::Linear({0, 0}, {0, s.y}, Color(1, 1, 1, 1), Color(0.7f, 0.7f, 0.7f, 1)));
    // The highlight ends at y 4.25, inside the 6-pixel border, so it keeps its thickness when the
    // bar grows taller.
    pic.Fill(Shape::Line({5, 3.5f}, {s.x - 5, 3.5f}, 1.5f), Color(1, 1, 1, 0.6f));
}

}  // namespace

std::vector<Recipe> HudRecipes() {
    using namespace figures;
    auto sign = [](std::string name, std::string what, int size, Figure (*fig)(), float fraction,
                   float outline) {
        return Recipe{
            "hud/" + std::move(name), std::move(what), size, size, std::nullopt, [=](Picture& pic, Rng&) {
                Sign(pic, fig(), fraction, outline);
            }};
    };
    return {
        {"hud/crosshair_dot", "Default crosshair: a small dot", 32, 32, std::nullopt,
         [](Picture& pic, Rng&) { Style::Draw(pic, Single(Shape::Circle(pic.Centre(), 3.5f)), 2); }},
        {"hud/crosshair_cross", "Gun crosshair: four ticks round a centre dot", 64, 64, std::nullopt,
         [](Picture& pic, Rng&) {
             Shape s = Shape::Circle(pic.Centre(), 2);
             // Line ends are round, so each tick starts 9 - 1.75 = 7.25 from the centre, which
             // leaves the dot of radius 2 room for both outlines.
             for (float a : {0.0f, 90.0f, 180.0f, 270.0f})
                 s = s | Shape::Line(OnCircle(pic.Centre(), 9, a), OnCircle(pic.Centre(), 23, a), 3.5f);
             Style::Draw(pic, Single(s), 2);
         }},
        {"hud/crosshair_circle", "Melee crosshair: a ring with a centre dot", 64, 64, std::nullopt,
         [](Picture& pic, Rng&) {
             Style::Draw(pic, Single(Shape::Ring(pic.Centre(), 16, 3) | Shape::Circle(pic.Centre(), 2)), 2);
         }},
        sign("crosshair_hand", "Interaction crosshair: an open hand", 64, Hand, 0.66f, 2.5f),
        {"hud/crosshair_line", "One arm of the spreading crosshair, pointing up", 16, 32, std::nullopt,
         [](Picture& pic, Rng&) {
             Style::Draw(pic, Single(Shape::Line({8, 6}, {8, 24}, 4)), 2);
         }},
        {"hud/bar_frame", "Frame of the health and stamina bars (nine-slice)", 96, 24,
         SliceBorder{12, 12, 10, 10}, [](Picture& pic, Rng&) { BarFrame(pic); }},
        {"hud/bar_fill", "Fill of the vitals bars, white to be tinted (nine-slice)", 64, 16,
         SliceBorder{6, 6, 6, 6}, [](Picture& pic, Rng&) { BarFill(pic); }},
        {"hud/blood_overlay", "Full-screen blood vignette shown when hurt", 512, 512, std::nullopt,
         BloodOverlay},
        {"hud/hit_indicator",
         "Hit direction: an arc with an arrow pointing outward (up); pivot 182 px below the top", 128, 64,
         std::nullopt, [](Picture& pic, Rng&) { HitIndicator(pic); }},
        sign("heal", "Healing items count: a cross", 64, Plus, 0.9f, 3),
        CartridgeImage("pistol", "pistol round", 16, 40, Round::Pistol),
        CartridgeImage("shotgun", "shotgun shell", 20, 40, Round::Shell),
        CartridgeImage("rifle", "rifle round", 12, 48, Round::Rifle),
        FireModeImage("safety", "Fire mode safety: a crossed-out round", 1, true),
        FireModeImage("semi", "Fire mode semi-automatic: one round", 1, false),
        FireModeImage("burst", "Fire mode burst: three rounds", 3, false),
        FireModeImage("full", "Fire mode fully automatic: a row of rounds", 5, false),
        sign("key", "Special key held (one per key on the HUD)", 48, SpecialKey, 1.12f, 2),
        sign("digit", "Code digit counter", 48, Digit, 0.95f, 2.5f),
        {"hud/swap_ring", "Swap prompt ring, filled radially while interact is held", 128, 128, std::nullopt,
         [](Picture& pic, Rng&) {
             pic.Fill(Shape::Ring(pic.Centre(), 54, 14), WithAlpha(Style::kInk, 0.9f));
             pic.Fill(Shape::Ring(pic.Centre(), 54, 9), Style::kBone);
         }},
        {"hud/swap_ring_back", "Track under the swap ring", 128, 128, std::nullopt,
         [](Picture& pic, Rng&) {
             // Same radius and widths as the swap ring, so the two line up exactly when laid over
             // each other.
             pic.Fill(Shape::Ring(pic.Centre(), 54, 14), WithAlpha(Style::kInk, 0.6f));
             pic.Fill(Shape::Ring(pic.Centre(), 54, 9), WithAlpha(Style::kBone, 0.18f));
         }},
    };
}

}  // namespace picgen
