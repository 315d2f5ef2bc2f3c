/*
 * Builds the drawings of weapons, tools and ammunition from simple shapes: solid parts carry a
 * tone, and engraved lines are kept apart as details. Coordinates suit a square of about 128 units
 * with y growing downward, and angles put 90 at the top. Each figure function fills a fresh Figure
 * and returns it by value, so calls share no state. Pistol, shell and rifle rounds go through
 * AddCartridge, so a change to a round's form reaches both the ammo icons and Cartridge.
 */
#include <cmath>

#include "Figures.h"

namespace picgen::figures {
namespace {

using V = Vector2;

// A polygon with its corners rounded by `r` (the points are the polygon before rounding).
Shape Rounded(std::vector<V> pts, float r) {
    // The shrink and the growth must use the same r, so that the straight sides end where the
    // points put them.
    return Shape::Polygon(std::move(pts)).Grown(-r).Grown(r);
}

// Draws one upright round standing on `base`, with `x` as its middle line. A kind without a case
// here adds nothing, so a new Round needs its own branch.
void AddCartridge(Figure& f, Round kind, float x, float base, float scale) {
    // Maps the round's own units, with dy counted upward from its base, to the picture. With x 34,
    // base 108 and scale 1.45, at(-9, 30) gives (20.95, 64.5). Radii and line widths do not pass
    // through here and must be multiplied by scale themselves.
    auto at = [&](float dx, float dy) { return V(x + dx * scale, base - dy * scale); };
    switch (kind) {
        case Round::Pistol:
            f.Add(Shape::Rect(at(-9, 30), at(9, 0)), Tone::Accent);
            // The clip keeps the upper half of the ellipse as the bullet's nose; starting at 29
            // rather than 30 sinks it one unit into the case, so no gap shows.
            f.Add(Shape::Ellipse(at(0, 30), V(8.5f, 14) * scale) & Shape::Rect(at(-9, 46), at(9, 29)));
            f.Engrave(Shape::Rect(at(-9, 5), at(9, 3.5f)));
            break;
        case Round::Shell:
            f.Add(Shape::RoundedRect(at(-10, 50), at(10, 12), 3 * scale), Tone::Blood);
            f.Add(Shape::Rect(at(-11, 14), at(11, 0)), Tone::Accent);
            f.Engrave(Shape::Rect(at(-11, 4), at(11, 2.5f)));
            f.Engrave(Shape::Line(at(-10, 45), at(10, 45), 1.2f * scale));
            break;
        case Round::Rifle:
            f.Add(Shape::Polygon({at(-7, 0), at(7, 0), at(7, 40), at(4, 46), at(4, 52), at(-4, 52),
                                  at(-4, 46), at(-7, 40)}),
                  Tone::Accent);
            f.Add(Shape::Polygon({at(-4, 51), at(4, 51), at(3.5f, 60), at(1.5f, 68), at(0, 72), at(-1.5f, 68),
                                  at(-3.5f, 60)}));
            f.Engrave(Shape::Rect(at(-7, 4), at(7, 2.5f)));
            break;
    }
}

}  // namespace

Figure Pistol() {
    Figure f;
    f.Add(Rounded({{20, 58}, {54, 58}, {46, 108}, {12, 108}}, 4), Tone::Accent);
    f.Add(Shape::RoundedRect({40, 52}, {108, 62}, 3));
    // With 90 at the top, 180 to 360 is the lower half of the circle, so the trigger guard hangs
    // under the frame.
    f.Add(Shape::Arc({70, 62}, 12, 180, 360, 4.5f));
    f.Add(Shape::Rect({17, 30}, {25, 36}) | Shape::Rect({104, 30}, {109, 36}));
    f.Add(Shape::RoundedRect({12, 34}, {116, 56}, 4));
    f.Engrave(Shape::Line({68, 62}, {65, 70}, 3));
    for (float x : {20.0f, 25.0f, 30.0f}) f.Engrave(Shape::Line({x, 38}, {x, 52}, 2));
    f.Engrave(Shape::RoundedRect({72, 38}, {90, 45}, 2));
    f.Engrave(Shape::Line({12, 56}, {116, 56}, 1.6f));
    // The grip leans 8 units left over its height of 50, and the grooves follow nearly the same
    // slope: at y 92 the offset is 5.1 and the line runs from 17.9 to 43.9.
    for (float y : {72.0f, 82.0f, 92.0f})
        f.Engrave(Shape::Line({23 - (y - 58) * 0.15f, y}, {49 - (y - 58) * 0.15f, y}, 1.6f));
    return f.Placed({64, 58}, 1.0f);
}

Figure Shotgun() {
    Figure f;
    f.Add(Rounded({{-4, 54}, {30, 60}, {30, 72}, {-4, 82}}, 2), Tone::Accent);
    f.Add(Shape::Arc({42, 71}, 6, 180, 360, 3));
    f.Add(Shape::RoundedRect({28, 55}, {60, 71}, 3));
    f.Add(Shape::Rect({58, 56}, {134, 63}));
    f.Add(Shape::Rect({58, 64}, {118, 70}));
    f.Add(Shape::RoundedRect({74, 62}, {104, 74}, 3), Tone::Accent, true);
    for (float x : {80.0f, 86.0f, 92.0f, 98.0f}) f.Engrave(Shape::Line({x, 65}, {x, 71}, 1.8f));
    f.Engrave(Shape::Line({58, 63.5f}, {118, 63.5f}, 1.2f));
    f.Engrave(Shape::Line({-4, 58}, {-2, 79}, 2.5f));
    return f.Rotated(28);
}

Figure Rifle() {
    Figure f;
    f.Add(Rounded({{-4, 58}, {28, 61}, {28, 70}, {-4, 80}}, 2), Tone::Accent);
    f.Add(Rounded({{32, 66}, {42, 66}, {38, 84}, {28, 84}}, 2), Tone::Accent);
    f.Add(Rounded({{52, 66}, {64, 66}, {70, 80}, {76, 92}, {64, 98}, {58, 84}}, 2));
    f.Add(Shape::RoundedRect({26, 56}, {72, 68}, 2));
    f.Add(Shape::Rect({70, 52}, {108, 56}));
    f.Add(Shape::RoundedRect({72, 57}, {102, 67}, 3), Tone::Accent);
    f.Add(Shape::Rect({100, 59}, {134, 63}));
    f.Add(Shape::Polygon({{120, 60}, {125, 60}, {124, 51}, {121, 51}}));
    f.Engrave(Shape::Line({34, 60}, {60, 60}, 1.6f));
    for (float x : {78.0f, 84.0f, 90.0f, 96.0f}) f.Engrave(Shape::Line({x, 60}, {x, 64}, 1.6f));
    return f.Rotated(28);
}

Figure Axe() {
    Figure f;
    f.Add(Shape::RoundedRect({58, 36}, {70, 124}, 5), Tone::Accent);
    // The blade's cutting edge bows out along a circle.
    std::vector<V> blade{{56, 48}, {56, 26}};
    // Nine points, 8 degrees apart, run from the upper tip at 148 to the lower tip at 212. This
    // order lets the outline close at {56, 48} without crossing itself.
    for (int i = 0; i <= 8; ++i) blade.push_back(OnCircle({74, 37}, 52, 148 + 64.0f * float(i) / 8));
    f.Add(Shape::Polygon(blade));
    f.Add(Shape::RoundedRect({52, 20}, {76, 50}, 3));
    f.Add(Shape::Polygon({{74, 28}, {100, 36}, {74, 44}}));
    f.Engrave(Shape::Arc({74, 37}, 44, 150, 210, 2.2f));
    f.Engrave(Shape::Circle({64, 35}, 3));
    for (float y : {100.0f, 108.0f, 116.0f}) f.Engrave(Shape::Line({59, y}, {69, y - 3}, 1.6f));
    return f.Rotated(-32).Placed({68, 66}, 0.92f);
}

Figure Grenade() {
    Figure f;
    const Shape body = Shape::Ellipse({60, 78}, {30, 36});
    f.Add(body);
    f.Add(Shape::RoundedRect({48, 34}, {72, 46}, 2));
    f.Add(Shape::RoundedRect({52, 26}, {68, 36}, 2));
    f.Add(Shape::Polyline({{66, 30}, {82, 33}, {90, 46}, {90, 78}}, 7), Tone::Accent);
    f.Add(Shape::Ring({38, 30}, 11, 4), Tone::Accent);
    f.Add(Shape::Line({48, 32}, {56, 32}, 3), Tone::Accent);
    const Shape inner = body.Grown(-3);
    Shape grooves = (Shape::Ellipse({60, 78}, {14, 36}).Shell(2.2f) | Shape::Line({60, 40}, {60, 116}, 2.2f));
    for (float y : {62.0f, 78.0f, 94.0f}) grooves = grooves | Shape::Line({20, y}, {100, y}, 2.2f);
    // The horizontal lines run from 20 to 100 while the body spans 30 to 90; cutting with the body
    // shrunk by 3 stops the grooves short of its outline.
    f.Engrave(grooves & inner);
    return f.Placed({64, 64}, 0.95f);
}

Figure Flashlight() {
    Figure f;
    f.Add(Shape::RoundedRect({8, 57}, {20, 71}, 2));
    f.Add(Shape::RoundedRect({14, 55}, {82, 73}, 5));
    f.Add(Shape::Polygon({{80, 54}, {98, 45}, {114, 45}, {114, 83}, {98, 83}, {80, 74}}));
    f.Add(Shape::RoundedRect({112, 47}, {119, 81}, 2), Tone::Glass, true);
    f.Add(Shape::RoundedRect({44, 50}, {58, 57}, 2), Tone::Accent, true);
    for (float x : {22.0f, 28.0f, 34.0f}) f.Engrave(Shape::Line({x, 58}, {x, 70}, 2));
    f.Engrave(Shape::Line({98, 46}, {98, 82}, 1.6f));
    return f.Rotated(32).Placed({66, 64}, 0.98f);
}

Figure Medkit() {
    Figure f;
    f.Add(Shape::Arc({64, 40}, 17, 0, 180, 8));
    f.Add(Shape::RoundedRect({12, 38}, {116, 108}, 10));
    f.Add(Shape::RoundedRect({54, 52}, {74, 100}, 2) | Shape::RoundedRect({40, 66}, {88, 86}, 2), Tone::Blood,
          true);
    f.Engrave(Shape::Line({14, 46}, {114, 46}, 1.6f));
    return f;
}

Figure Bandage() {
    Figure f;
    // The loose end runs off the bottom of the roll and finishes in a frayed cut.
    f.Add(Shape::Polygon({{50, 72}, {110, 72}, {106, 77}, {112, 82}, {106, 87}, {112, 92}, {50, 92}}));
    f.Add(Shape::Circle({50, 56}, 36), Tone::Bone, true);
    f.Add(Shape::Circle({50, 56}, 10), Tone::Shade, true);
    // The outer arc's end of 520 is 360 + 160, which makes a sweep of 270 degrees passing through
    // the right-hand side.
    f.Engrave(Shape::Arc({50, 56}, 19, 40, 340, 2) | Shape::Arc({50, 56}, 28, 250, 520, 2));
    f.Engrave(Shape::Line({90, 78}, {104, 78}, 1.4f) | Shape::Line({90, 86}, {104, 86}, 1.4f));
    return f.Placed({64, 71}, 1.0f);
}

Figure PistolAmmo() {
    Figure f;
    for (float x : {34.0f, 64.0f, 94.0f}) AddCartridge(f, Round::Pistol, x, 108, 1.45f);
    return f;
}

Figure ShotgunShells() {
    Figure f;
    Figure a, b;
    AddCartridge(a, Round::Shell, 64, 118, 1.45f);
    AddCartridge(b, Round::Shell, 64, 118, 1.45f);
    for (const Figure::Part& p : a.Placed({42, 64}, 1).parts) f.parts.push_back(p);
    for (const Figure::Part& p : b.Placed({86, 64}, 1).parts) f.parts.push_back(p);
    // Parts and details are held separately, so copying the parts alone would lose the rims and
    // lines that AddCartridge engraved.
    f.Engrave(a.Placed({42, 64}, 1).details | b.Placed({86, 64}, 1).details);
    return f;
}

Figure RifleAmmo() {
    Figure f;
    for (float x : {38.0f, 64.0f, 90.0f}) AddCartridge(f, Round::Rifle, x, 114, 1.38f);
    return f;
}

Figure Crossbow() {
    // From above: stock and rail along x, the bow across the front, the string drawn back.
    Figure f;
    f.Add(Shape::Polygon({{6, 56}, {28, 59}, {28, 69}, {6, 72}}), Tone::Accent);
    f.Add(Shape::RoundedRect({24, 59}, {96, 69}, 3), Tone::Accent);
    f.Add(Shape::Rect({94, 61}, {116, 67}));
    f.Add(Shape::Arc({78, 64}, 40, -58, 58, 6));
    // The string's ends must meet the bow's tips: 78 + 40 * cos(58) is about 99, and 64 minus or
    // plus 40 * sin(58) is about 30 and 98. Changing the arc means moving these points too.
    f.Add(Shape::Polyline({{99, 30}, {62, 64}, {99, 98}}, 1.8f));
    f.Add(Shape::Line({46, 64}, {118, 64}, 2.6f));
    f.Add(Shape::Polygon({{116, 60}, {126, 64}, {116, 68}}));
    f.Engrave(Shape::Line({34, 64}, {56, 64}, 1.6f));
    return f.Rotated(-28).Placed({64, 64}, 0.95f);
}

Figure CrossbowBolts() {
    // Three bolts side by side, points up and to the right.
    Figure f;
    for (float k : {-16.0f, 0.0f, 16.0f}) {
        const float y = 64 + k;
        f.Add(Shape::Line({14, y}, {104, y}, 3.2f));
        f.Add(Shape::Polygon({{102, y - 5}, {120, y}, {102, y + 5}}));
        f.Add(Shape::Polygon({{12, y - 6}, {30, y - 1.5f}, {30, y + 1.5f}, {12, y + 6}}), Tone::Accent);
    }
    return f.Rotated(-35).Placed({64, 64}, 0.95f);
}

// Base and scale differ by kind because the rounds differ in height: 44 * 2.0 = 88 for the pistol,
// 50 * 1.9 = 95 for the shell and 72 * 1.5 = 108 for the rifle.
Figure Cartridge(Round kind) {
    Figure f;
    switch (kind) {
        case Round::Pistol:
            AddCartridge(f, kind, 64, 110, 2.0f);
            break;
        case Round::Shell:
            AddCartridge(f, kind, 64, 116, 1.9f);
            break;
        case Round::Rifle:
            AddCartridge(f, kind, 64, 118, 1.5f);
            break;
    }
    return f;
}

}  // namespace picgen::figures
