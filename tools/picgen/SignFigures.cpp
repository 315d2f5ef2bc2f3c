/*
 * Lays out symbols as figures made of simple shapes, on fixed coordinates in a frame roughly 128
 * units square with y down. Nothing is painted here: Style::Draw later fills a figure's parts in
 * list order and puts its details on top. Strokes and blocks that belong together overlap by a few
 * units, so they merge without a seam; keep that overlap when moving a point.
 */
#include <cmath>

#include "Figures.h"

namespace picgen::figures {
namespace {

using V = Vector2;

// An arrow head whose tip is at `tip`, pointing along `deg`.
Shape Head(V tip, float deg, float length, float halfWidth) {
    // `back` is the middle of the base and `side` the half-width across it, so the base is 2 *
    // halfWidth wide.
    const V back = OnCircle(tip, length, deg + 180);
    const V side = OnCircle({0, 0}, halfWidth, deg + 90);
    return Shape::Polygon({tip, back + side, back - side});
}

// A circular arrow from `from` to `to` degrees (counter-clockwise), head at the end.
Shape CurvedArrow(V c, float r, float from, float to, float width) {
    // The tip sits 8 degrees past the stroke's end, and to + 90 is the direction of
    // counter-clockwise travel there. The head is 2.2 widths long, so its base reaches back over
    // the stroke and hides the round cap.
    const V tip = OnCircle(c, r, to + 8);
    return Shape::Arc(c, r, from, to, width) | Head(tip, to + 90, width * 2.2f, width * 1.3f);
}

}  // namespace

Figure Hand() {
    Figure f;
    f.Add(Shape::RoundedRect({40, 54}, {90, 108}, 16));
    f.Add(Shape::Line({47, 60}, {47, 30}, 12));
    f.Add(Shape::Line({60, 58}, {60, 18}, 12));
    f.Add(Shape::Line({73, 58}, {73, 20}, 12));
    f.Add(Shape::Line({85, 62}, {85, 34}, 11));
    f.Add(Shape::Line({44, 90}, {24, 64}, 13));
    // The first three fingers are 12 wide and 13 apart, leaving slits one unit wide. The groove at
    // 53.5 covers 52.6 to 54.4 and so fills the slit from 53 to 54.
    f.Engrave(Shape::Line({53.5f, 64}, {53.5f, 40}, 1.8f) | Shape::Line({66.5f, 62}, {66.5f, 30}, 1.8f) |
              Shape::Line({79.5f, 64}, {79.5f, 40}, 1.8f));
    return f;
}

Figure Plus() {
    Figure f;
    f.Add(Shape::RoundedRect({50, 22}, {78, 106}, 5) | Shape::RoundedRect({22, 50}, {106, 78}, 5));
    // Each bar is inset by 6 on every side, leaving a pale border of that width.
    f.Add(Shape::RoundedRect({56, 28}, {72, 100}, 2) | Shape::RoundedRect({28, 56}, {100, 72}, 2),
          Tone::Blood);
    return f;
}

Figure Bullet() {
    Figure f;
    f.Add(Shape::Rect({48, 58}, {80, 112}), Tone::Accent);
    // Only the upper half of the ellipse is kept. It is cut at its widest, 48 to 80, which matches
    // the case below.
    f.Add(Shape::Ellipse({64, 58}, {16, 40}) & Shape::Rect({40, 10}, {88, 58}));
    f.Engrave(Shape::Line({48, 104}, {80, 104}, 2));
    return f;
}

Figure Reticle() {
    Figure f;
    f.Add(Shape::Ring({64, 64}, 36, 8));
    // The ticks run from 18 to 56 and cross the ring's band of 32 to 40, leaving the middle open
    // for the dot.
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f})
        f.Add(Shape::Line(OnCircle({64, 64}, 18, a), OnCircle({64, 64}, 56, a), 7));
    f.Add(Shape::Circle({64, 64}, 5), Tone::Blood);
    return f;
}

Figure Reload() {
    Figure f;
    // The second arrow is the first turned by 180 degrees.
    f.Add(CurvedArrow({64, 64}, 38, 20, 150, 11) | CurvedArrow({64, 64}, 38, 200, 330, 11));
    return f;
}

Figure ArrowUp() {
    Figure f;
    // The head's base lies at y = 16 + 40 = 56, so a shaft starting at 50 overlaps it by 6.
    f.Add(Head({64, 16}, 90, 40, 38) | Shape::Rect({54, 50}, {74, 88}));
    f.Add(Shape::RoundedRect({26, 100}, {102, 112}, 4), Tone::Accent);
    return f;
}

Figure Crouch() {
    Figure f;
    const float w = 11;
    f.Add(Shape::Circle({74, 30}, 11));
    f.Add(Shape::Line({68, 48}, {54, 76}, w + 2));
    f.Add(Shape::Polyline({{66, 52}, {84, 64}, {96, 58}}, w));
    // Both legs start within a few units of the torso's lower end at (54, 76), so the wide strokes
    // join at the hip.
    f.Add(Shape::Polyline({{54, 78}, {82, 84}, {80, 104}}, w));
    f.Add(Shape::Polyline({{52, 80}, {36, 100}, {20, 102}}, w));
    f.Add(Shape::RoundedRect({14, 110}, {114, 120}, 4), Tone::Accent);
    return f.Placed({64, 60}, 1.0f);
}

Figure Runner() {
    Figure f;
    const float w = 11;
    f.Add(Shape::Circle({76, 22}, 11));
    f.Add(Shape::Line({70, 40}, {58, 72}, w + 2));
    f.Add(Shape::Polyline({{70, 42}, {88, 56}, {102, 50}}, w));
    f.Add(Shape::Polyline({{66, 44}, {48, 50}, {38, 64}}, w));
    f.Add(Shape::Polyline({{58, 72}, {80, 84}, {78, 110}}, w));
    f.Add(Shape::Polyline({{56, 74}, {44, 94}, {22, 98}}, w));
    return f;
}

Figure Backpack() {
    Figure f;
    // The handle's ends stop at y = 32, just below the pack's top edge at 30.
    f.Add(Shape::Arc({64, 32}, 14, 0, 180, 7));
    f.Add(Shape::RoundedRect({30, 30}, {98, 112}, 18));
    f.Add(Shape::RoundedRect({42, 70}, {86, 104}, 6), Tone::Accent, true);
    f.Engrave(Shape::Line({42, 80}, {86, 80}, 2) | Shape::RoundedRect({58, 76}, {70, 86}, 2));
    f.Engrave(Shape::Line({30, 56}, {98, 56}, 2));
    return f;
}

Figure PauseBars() {
    Figure f;
    f.Add(Shape::RoundedRect({32, 24}, {56, 104}, 5) | Shape::RoundedRect({72, 24}, {96, 104}, 5));
    return f;
}

Figure Beam() {
    Figure f;
    f.Add(Shape::RoundedRect({8, 70}, {56, 88}, 5));
    f.Add(Shape::Polygon({{54, 68}, {70, 60}, {80, 60}, {80, 98}, {70, 98}, {54, 90}}));
    f.Add(Shape::RoundedRect({78, 62}, {84, 96}, 2), Tone::Glass, true);
    // Barrel, head and lens are all centred on y = 79, so the rays fan out from there; the middle
    // one runs from x = 98 to 122.
    for (float a : {-28.0f, 0.0f, 28.0f}) {
        const V from = OnCircle({84, 79}, 14, a), to = OnCircle({84, 79}, 38, a);
        f.Add(Shape::Line(from, to, 8), Tone::Glass);
    }
    return f.Rotated(20).Placed({66, 64}, 1.0f);
}

Figure Throw() {
    Figure f;
    f.Add(Shape::Ellipse({34, 88}, {22, 25}));
    f.Add(Shape::RoundedRect({26, 54}, {42, 65}, 2));
    f.Add(Shape::Polyline({{40, 58}, {50, 62}, {54, 76}}, 6), Tone::Accent);
    // The clipping ellipse is 3 smaller than the body each way, so the grooves stop short of its
    // rim. The parentheses are needed because & binds tighter than |.
    f.Engrave((Shape::Line({12, 88}, {56, 88}, 2.2f) | Shape::Line({34, 62}, {34, 114}, 2.2f)) &
              Shape::Ellipse({34, 88}, {19, 22}));
    // The flight: a dashed arc up and over to the right, ending in an arrow head.
    for (int i = 0; i < 4; ++i) {
        // a0 takes 142, 114, 86 and 58. The flight runs clockwise, but Arc needs its smaller angle
        // first, hence a0 - 16 to a0.
        const float a0 = 142 - 28.0f * float(i);
        f.Add(Shape::Arc({78, 92}, 42, a0 - 16, a0, 9), Tone::Accent);
    }
    // Clockwise travel at 16 degrees points along 16 - 90 = -74; the further 10 tips the head to
    // -84, almost straight down.
    f.Add(Head(OnCircle({78, 92}, 42, 16), 16 - 90 - 10, 24, 15), Tone::Accent);
    return f;
}

Figure Swap() {
    Figure f;
    f.Add(Shape::Rect({22, 38}, {86, 50}) | Head({108, 44}, 0, 26, 20));
    // Mirrors the upper arrow about x = 64, so a change to one needs its counterpart in the other.
    f.Add(Shape::Rect({42, 78}, {106, 90}) | Head({20, 84}, 180, 26, 20), Tone::Accent);
    return f;
}

Figure Drop() {
    Figure f;
    f.Add(Head({64, 84}, 270, 34, 30) | Shape::Rect({55, 14}, {73, 54}));
    f.Add(Shape::Polyline({{20, 84}, {20, 110}, {108, 110}, {108, 84}}, 10), Tone::Accent);
    return f;
}

Figure FireMode() {
    Figure f;
    for (float x : {34.0f, 64.0f, 94.0f}) {
        f.Add(Shape::Rect({x - 9, 60}, {x + 9, 104}), Tone::Accent);
        // The clip is wider than the ellipse, so it trims only the lower half.
        f.Add(Shape::Ellipse({x, 60}, {9, 30}) & Shape::Rect({x - 10, 20}, {x + 10, 60}));
    }
    return f;
}

Figure Cross() {
    Figure f;
    f.Add(Shape::Line({32, 32}, {96, 96}, 18) | Shape::Line({96, 32}, {32, 96}, 18));
    return f;
}

Figure House() {
    Figure f;
    f.Add(Shape::Polyline({{18, 62}, {64, 20}, {110, 62}}, 12));
    // The doorway is cut from the wall and the same rectangle is added back as a part of its own,
    // so change both together.
    f.Add(Shape::Rect({32, 58}, {96, 108}) - Shape::Rect({54, 76}, {74, 108}));
    f.Add(Shape::Rect({54, 76}, {74, 108}), Tone::Accent, true);
    return f;
}

Figure Restart() {
    Figure f;
    // Ending at 400 rather than 40 keeps `to` above `from`, giving a sweep of 280 degrees.
    f.Add(CurvedArrow({64, 66}, 36, 120, 400, 12));
    return f;
}

Figure PlayArrow() {
    Figure f;
    f.Add(Shape::Polygon({{40, 24}, {104, 64}, {40, 104}}).Grown(-4).Grown(4));
    return f;
}

Figure Map() {
    Figure f;
    f.Add(
        Shape::Polygon({{16, 30}, {44, 20}, {84, 32}, {112, 22}, {112, 98}, {84, 108}, {44, 96}, {16, 106}}));
    // The folds join opposite corners of the outline, so they must move with its points.
    f.Engrave(Shape::Line({44, 20}, {44, 96}, 2) | Shape::Line({84, 32}, {84, 108}, 2));
    // At y = 60 the circle is about 9.2 wide on each side and the triangle 9, so the pin narrows
    // without a step.
    f.Add(Shape::Circle({64, 54}, 11) | Shape::Polygon({{55, 60}, {73, 60}, {64, 80}}), Tone::Blood, true);
    f.Engrave(Shape::Circle({64, 54}, 4));
    return f;
}

}  // namespace picgen::figures
