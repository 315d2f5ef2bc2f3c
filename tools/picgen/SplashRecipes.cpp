/*
 * Draws the title picture. Letters are appended to one shape in their own units, advancing x as
 * they go; the finished word is then scaled to the picture's width and moved into place. Painting
 * runs back to front: glow, shadow, dark outline, letter fill, flame and the line underneath.
 */
#include <cmath>

#include "Recipes.h"
#include "Style.h"

namespace picgen {
namespace {

using V = Vector2;

// The name drawn as brush strokes: each letter in a box 160 high, strokes 24 wide, its
// centrelines kept 12 inside the box. Returns the letter's width.
float Letter(char ch, Shape& out, float x) {
    const float w = 24;
    auto P = [x](float px, float py) { return V(x + px, py); };
    auto line = [&](std::vector<V> pts) { out = out | Shape::Polyline(std::move(pts), w); };
    switch (ch) {
        case 'G':
            out = out | Shape::Arc(P(70, 80), 68, 40, 335, w);
            line({P(78, 92), P(132, 92), P(130, 116)});
            return 140;
        case 'L':
            line({P(12, 12), P(12, 148), P(96, 148)});
            return 104;
        case 'O':
            // Radius 68 plus half a stroke reaches 80, so the ring spans -10 to 150 while 140 is
            // returned: round letters overhang their width by 10 a side, eating into the gap.
            out = out | Shape::Ring(P(70, 80), 68, w);
            return 140;
        case 'A':
            line({P(12, 148), P(62, 12), P(112, 148)});
            line({P(36, 104), P(88, 104)});
            return 124;
        case 'M':
            line({P(12, 148), P(12, 12), P(72, 104), P(132, 12), P(132, 148)});
            return 144;
        case 'W':
            line({P(8, 12), P(40, 148), P(76, 52), P(112, 148), P(144, 12)});
            return 152;
        case 'I':
            line({P(12, 40), P(12, 148)});
            return 24;
        case 'C':
            out = out | Shape::Arc(P(70, 80), 68, 45, 315, w);
            return 140;
        case 'K':
            line({P(12, 12), P(12, 148)});
            line({P(108, 12), P(20, 88)});
            line({P(50, 64), P(110, 148)});
            return 120;
        // An unknown character draws nothing and advances by the gap alone.
        default:
            return 0;
    }
}

void Logo(Picture& pic) {
    const char* name = "GLOAMWICK";
    const float gap = 18;
    Shape word;
    float x = 0, flameX = 0;
    for (const char* c = name; *c; ++c) {
        if (*c == 'I') flameX = x + 12;
        x += Letter(*c, word, x) + gap;
    }
    // Drops the gap after the last letter. The word is 1232 units wide, so a 1024 picture gives a
    // scale of about 0.76 and margins of 45.
    const float width = x - gap;
    const float scale = (pic.Size().x - 90) / width;
    const V origin{(pic.Size().x - width * scale) / 2, 120};
    // Scaling must come first, or the origin would be scaled too.
    auto place = [&](const Shape& s) { return s.Scaled({0, 0}, scale).Moved(origin); };
    word = place(word);
    // A candle flame stands in for the dot of the I.
    const V flame = origin + V(flameX, 2) * scale;
    const Shape tongue = Shape::Circle(flame + V(0, 2), 14) |
                         Shape::Polygon({flame + V(-13, -2), flame + V(2, -46), flame + V(13, -2)}).Grown(1);
    pic.FillSoft(Shape::Circle(flame + V(0, -8), 34), Color(1, 0.75f, 0.35f, 0.4f), 30);
    Style::Shadow(pic, word, 7);
    pic.Fill(word.Grown(7), Style::kInk);
    pic.Fill(word,
             Paint::Linear({0, origin.y}, {0, origin.y + 160 * scale}, Style::kBone, Style::kBoneShade));
    pic.Fill(tongue.Grown(3), Style::kInk);
    pic.Fill(tongue, Paint::Radial(flame + V(0, 4), 40, Color(1, 0.98f, 0.9f, 1), Style::kAccent));
    const float underY = origin.y + 160 * scale + 26;
    const Shape rule = Shape::Line({origin.x + 40, underY}, {origin.x + width * scale - 40, underY}, 5);
    pic.Fill(rule.Grown(3), Style::kInk);
    pic.Fill(rule, Style::kAccent);
}

}  // namespace

std::vector<Recipe> SplashRecipes() {
    return {
        {"splash/logo", "The name, drawn as strokes, with a candle flame over the I", 1024, 320, std::nullopt,
         [](Picture& p, Rng&) { Logo(p); }},
    };
}

}  // namespace picgen
