/*
 * Paints the interface pieces straight onto a Picture and lists them, with size and slice border,
 * as recipes under ui/. The frame functions stack fills from the back: dark ink slightly larger
 * than the body, the body, then rims and highlights, so the order of calls is the order of layers.
 * The wheel sector uses fixed positions that match its 200 by 140 entry. Symbols instead wrap a
 * figure function and go through Style::Draw.
 */
#include <algorithm>

#include "Figures.h"
#include "Recipes.h"
#include "Style.h"

namespace picgen {
namespace {

using V = Vector2;

void Panel(Picture& pic) {
    const V s = pic.Size();
    const Shape body = Shape::RoundedRect({3, 3}, s - V(3), 20);
    // The body is inset by 3 and the ink grows by 2, which leaves a dark rim and one clear pixel
    // at the picture's edge.
    pic.Fill(body.Grown(2), WithAlpha(Style::kInk, 0.95f));
    pic.Fill(body, Paint::Linear({0, 0}, {0, s.y}, Color(0.11f, 0.10f, 0.095f, 0.93f),
                                 Color(0.05f, 0.045f, 0.045f, 0.95f)));
    pic.Fill(Shape::RoundedRect({9, 9}, s - V(9), 14).Shell(1.5f), WithAlpha(Style::kBone, 0.25f));
    for (V k : {V(0, 0), V(1, 0), V(0, 1), V(1, 1)}) {
        // k picks the side on each axis: at 128 pixels the studs sit at 17 and 111. With their
        // dark ring they reach 20.5, inside the 32-pixel slice border, so stretching does not
        // distort them.
        const V at{k.x ? s.x - 17 : 17, k.y ? s.y - 17 : 17};
        pic.Fill(Shape::Circle(at, 3.5f), WithAlpha(Style::kInk, 0.9f));
        pic.Fill(Shape::Circle(at, 2.5f), Style::kAccent);
    }
}

// Both states use the same shapes and differ in colours only, so the frame does not move when one
// picture replaces the other.
void ButtonFrame(Picture& pic, bool pressed) {
    const V s = pic.Size();
    const Shape body = Shape::RoundedRect({3, 3}, s - V(3), 14);
    pic.Fill(body.Grown(2), WithAlpha(Style::kInk, 0.95f));
    if (pressed)
        pic.Fill(body, Paint::Linear({0, 0}, {0, s.y}, Style::kAccentShade,
                                     Mix(Style::kAccentShade, Style::kInk, 0.5f)));
    else
        pic.Fill(body, Paint::Linear({0, 0}, {0, s.y}, Color(0.19f, 0.18f, 0.17f, 0.95f),
                                     Color(0.08f, 0.075f, 0.07f, 0.95f)));
    pic.Fill(Shape::RoundedRect({5, 5}, s - V(5), 12).Shell(2.5f),
             WithAlpha(pressed ? Style::kAccent : Style::kBone, 0.85f));
    pic.Fill(Shape::Line({16, 9}, {s.x - 16, 9}, 1.5f), Color(1, 1, 1, pressed ? 0.1f : 0.18f));
}

void Slot(Picture& pic, bool selected) {
    const V s = pic.Size();
    const Shape body = Shape::RoundedRect({3, 3}, s - V(3), 12);
    pic.Fill(body.Grown(1.5f), WithAlpha(Style::kInk, 0.7f));
    pic.Fill(body, Paint::Radial(pic.Centre(), s.x * 0.7f, Color(0.13f, 0.12f, 0.11f, 0.55f),
                                 Color(0.04f, 0.04f, 0.04f, 0.7f)));
    if (selected) {
        // The glow goes on first so that the sharp accent frame lies over it.
        pic.FillSoft(Shape::RoundedRect({6, 6}, s - V(6), 10).Shell(2), WithAlpha(Style::kAccent, 0.6f), 5);
        pic.Fill(Shape::RoundedRect({4.5f, 4.5f}, s - V(4.5f), 11).Shell(3.5f), Style::kAccent);
    } else {
        pic.Fill(Shape::RoundedRect({4.5f, 4.5f}, s - V(4.5f), 11).Shell(2), WithAlpha(Style::kBone, 0.4f));
    }
}

void WheelSector(Picture& pic) {
    // One sixth of the wheel, pointing up; the wheel's centre is 200 px below the top edge.
    const V c{100, 200};
    // The outer radius of 190 puts the top at y 10 and the sides at x 5 and 195 (190 * cos 60 =
    // 95), before the shrink by 3 that leaves a gap between neighbouring sectors.
    const Shape sector = Shape::Sector(c, 72, 190, 60, 120).Grown(-3);
    pic.Fill(sector.Grown(1.5f), WithAlpha(Style::kInk, 0.7f));
    pic.Fill(sector,
             Paint::Radial(c, 190, Color(0.9f, 0.88f, 0.82f, 0.12f), Color(0.9f, 0.88f, 0.82f, 0.3f)));
    pic.Fill(sector.Shell(2.5f) & sector, WithAlpha(Style::kBone, 0.8f));
}

// A dark band whose ends fade out, for the day banner and other one-line notices.
void Banner(Picture& pic) {
    const V s = pic.Size();
    auto fade = [s](V p) {
        // t rises from 0 at either end to 1 at 30 percent of the width, 153.6 pixels for the
        // 512-pixel banner; the cubic below eases it, so the fade starts and stops without a kink.
        const float t = std::clamp(std::min(p.x, s.x - p.x) / (s.x * 0.3f), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    pic.Fill(Shape::Rect({0, 10}, {s.x, s.y - 10}),
             Paint([=](V p) { return Color(0.04f, 0.035f, 0.035f, 0.85f * fade(p)); }));
    for (float y : {12.0f, s.y - 12})
        pic.Fill(Shape::Line({0, y}, {s.x, y}, 2),
                 Paint([=](V p) { return WithAlpha(Style::kAccent, 0.9f * fade(p)); }));
}

// A soft dark pill behind a line of text (interaction prompt, messages).
void TextBack(Picture& pic) {
    const V s = pic.Size();
    // The soft edge reaches 5 pixels past the shape, so the inset of 8 keeps it from being cut off
    // at the picture's border.
    pic.FillSoft(Shape::RoundedRect({8, 8}, s - V(8), 12), Color(0.03f, 0.03f, 0.03f, 0.7f), 5);
}

Recipe Symbol(std::string name, std::string what, Figure (*fig)()) {
    return {"ui/" + std::move(name), std::move(what), 96, 96, std::nullopt, [fig](Picture& pic, Rng&) {
                Style::Draw(pic, fig().Placed(pic.Centre(), 0.62f), 3);
            }};
}

}  // namespace

std::vector<Recipe> PanelRecipes() {
    using namespace figures;
    // The slice borders must enclose the rounded corners: the panel's corner ends at 3 + 20 = 23,
    // within its 32. A larger radius may need a larger border.
    return {
        {"ui/panel", "Panel background: dark plate with brass studs (nine-slice)", 128, 128,
         SliceBorder{32, 32, 32, 32}, [](Picture& pic, Rng&) { Panel(pic); }},
        {"ui/button", "Button frame (nine-slice)", 192, 64, SliceBorder{24, 24, 24, 24},
         [](Picture& pic, Rng&) { ButtonFrame(pic, false); }},
        {"ui/button_pressed", "Button frame while pressed (nine-slice)", 192, 64, SliceBorder{24, 24, 24, 24},
         [](Picture& pic, Rng&) { ButtonFrame(pic, true); }},
        {"ui/slot", "Inventory slot frame (nine-slice)", 96, 96, SliceBorder{20, 20, 20, 20},
         [](Picture& pic, Rng&) { Slot(pic, false); }},
        {"ui/slot_selected", "Selected inventory slot frame (nine-slice)", 96, 96,
         SliceBorder{20, 20, 20, 20}, [](Picture& pic, Rng&) { Slot(pic, true); }},
        {"ui/wheel_sector", "Item wheel sector, one sixth pointing up; wheel centre 200 px below the top",
         200, 140, std::nullopt, [](Picture& pic, Rng&) { WheelSector(pic); }},
        {"ui/banner", "Day banner and notices: a dark band with brass rules, fading at both ends", 512, 96,
         std::nullopt, [](Picture& pic, Rng&) { Banner(pic); }},
        {"ui/text_back", "Soft dark backing for the interaction prompt and messages (nine-slice)", 96, 48,
         SliceBorder{24, 24, 20, 20}, [](Picture& pic, Rng&) { TextBack(pic); }},
        Symbol("close", "Close: a cross", Cross),
        Symbol("home", "Home: a house", House),
        Symbol("restart", "Restart: a turning arrow", Restart),
        Symbol("resume", "Resume / play: a triangle", PlayArrow),
        Symbol("map", "Map: a folded map with a marker", Map),
    };
}

}  // namespace picgen
