/*
 * Builds the drawings of the keys, the access card, the code note and the digit tile. The keys are
 * laid out flat, bow left and blade right, and turned only at the end, so edits can be made in
 * straight coordinates. DoorKey and SpecialKey share AddBlade for shaft and bit, while
 * GeneratorKey and MainDoorKey shape their own.
 */
#include <cmath>

#include "Figures.h"

namespace picgen::figures {
namespace {

using V = Vector2;

// Shaft and bit of a key lying along x, its bow to the left of `from`.
void AddBlade(Figure& f, float from, float to, float half, Tone tone,
              std::vector<std::pair<float, float>> bits) {
    Shape s = Shape::Rect({from, 64 - half}, {to, 64 + half});
    // Each bit is 7 wide and starts on the centre line, so it overlaps the shaft and joins it
    // without a gap; depth counts from the shaft's lower edge. With half 4, {88, 14} covers x 88
    // to 95 and y 64 to 82.
    for (auto [x, depth] : bits) s = s | Shape::Rect({x, 64}, {x + 7, 64 + half + depth});
    f.Add(s, tone);
}

}  // namespace

Figure DoorKey() {
    Figure f;
    f.Add(Shape::Ring({30, 64}, 15, 9), Tone::Accent);
    AddBlade(f, 42, 110, 4, Tone::Accent, {{88, 14}, {99, 9}});
    f.Add(Shape::RoundedRect({46, 56}, {54, 72}, 2), Tone::Accent);
    f.Engrave(Shape::Line({60, 64}, {84, 64}, 1.4f));
    return f.Rotated(35).Placed({64, 62}, 1.02f);
}

Figure SpecialKey() {
    Figure f;
    Shape bow;
    // Adding 90 puts the lobes at 180, 300 and 420 (the same as 60) degrees, so one points left,
    // away from the shaft.
    for (float a : {90.0f, 210.0f, 330.0f}) bow = bow | Shape::Circle(OnCircle({28, 64}, 9, a + 90), 11);
    f.Add(bow);
    AddBlade(f, 40, 112, 4, Tone::Bone, {{84, 10}, {94, 15}, {104, 8}});
    f.Add(Shape::RoundedRect({42, 55}, {50, 73}, 2) | Shape::RoundedRect({54, 57}, {60, 71}, 2));
    f.Add(Shape::Circle({28, 64}, 6.5f), Tone::Blood, true);
    f.Engrave(Shape::Circle({26, 62}, 1.6f));
    return f.Rotated(35).Placed({64, 62}, 1.02f);
}

Figure GeneratorKey() {
    Figure f;
    f.Add(Shape::Ring({22, 40}, 12, 4));
    f.Add(Shape::RoundedRect({30, 44}, {64, 84}, 10), Tone::Accent);
    // A notched modern blade.
    f.Add(Shape::Polygon({{62, 56},
                          {112, 56},
                          {118, 62},
                          {112, 72},
                          {104, 68},
                          {98, 74},
                          {90, 68},
                          {82, 74},
                          {74, 68},
                          {62, 70}}));
    f.Engrave(Shape::Line({66, 61}, {108, 61}, 1.4f));
    // A lightning bolt on the head: this key starts the generator.
    f.Engrave(Shape::Polygon({{50, 49}, {39, 66}, {47, 66}, {42, 79}, {55, 60}, {47, 60}, {52, 49}}));
    return f.Rotated(20).Placed({64, 66}, 1.0f);
}

Figure MainDoorKey() {
    Figure f;
    // A heavy iron key; its bow frames a little arched door.
    f.Add(Shape::RoundedRect({6, 38}, {48, 90}, 8) - Shape::RoundedRect({15, 47}, {39, 81}, 4), Tone::Bone);
    // The circle's radius of 7 is half the door's width of 14, so the arch meets the sides evenly,
    // and the door's foot at 81 rests on the lower edge of the bow's opening.
    f.Add(Shape::Rect({20, 60}, {34, 81}) | Shape::Circle({27, 60}, 7), Tone::Accent, true);
    f.Add(Shape::Rect({46, 58}, {116, 70}));
    f.Add(Shape::Rect({92, 68}, {116, 92}) - Shape::Rect({100, 76}, {106, 92}) -
          Shape::Rect({110, 82}, {116, 92}));
    f.Add(Shape::RoundedRect({50, 52}, {58, 76}, 2));
    f.Engrave(Shape::Circle({31, 71}, 1.6f));
    return f.Rotated(30).Placed({64, 62}, 0.96f);
}

Figure AccessCard() {
    Figure f;
    f.Add(Shape::RoundedRect({12, 30}, {116, 98}, 8));
    f.Add(Shape::RoundedRect({12, 30}, {116, 46}, 8) & Shape::Rect({12, 30}, {116, 46}), Tone::Accent);
    f.Add(Shape::RoundedRect({22, 54}, {50, 90}, 3), Tone::Shade, true);
    f.Add(Shape::RoundedRect({84, 74}, {106, 90}, 3), Tone::Accent, true);
    // The ellipse reaches down to 97, past the photo's edge at 90, so the portrait is clipped by
    // the photo's own outline; move one and the other must follow.
    f.Engrave((Shape::Circle({36, 66}, 6.5f) | Shape::Ellipse({36, 88}, {11, 9})) &
              Shape::RoundedRect({22, 54}, {50, 90}, 3));
    f.Engrave(Shape::Line({58, 60}, {104, 60}, 3) | Shape::Line({58, 68}, {92, 68}, 3));
    f.Engrave(Shape::Line({95, 74}, {95, 90}, 1.4f) | Shape::Line({84, 82}, {106, 82}, 1.4f));
    f.Engrave(Shape::Line({12, 46}, {116, 46}, 1.4f));
    return f.Rotated(-10);
}

Figure CodeNote() {
    Figure f;
    f.Add(Shape::Polygon({{24, 14}, {86, 14}, {106, 34}, {106, 114}, {24, 114}}));
    f.Add(Shape::Polygon({{86, 14}, {86, 34}, {106, 34}}), Tone::Shade, true);
    for (float y : {40.0f, 52.0f, 64.0f}) {
        std::vector<V> scribble;
        const float end = y == 64 ? 70.0f : 94.0f;
        // int(x) / 6 goes 5, 6, 7 for x 34, 40, 46, so the points swing between 2 above and 2
        // below the line. The third line stops at 70, with 7 points instead of 11.
        for (float x = 34; x <= end; x += 6) scribble.push_back({x, y + ((int(x) / 6) % 2 ? -2.0f : 2.0f)});
        f.Engrave(Shape::Polyline(scribble, 2));
    }
    for (float x : {34.0f, 56.0f, 78.0f})
        f.Add(Shape::RoundedRect({x, 80}, {x + 16, 100}, 3), Tone::Accent, true);
    return f.Rotated(6);
}

Figure Digit() {
    Figure f;
    f.Add(Shape::RoundedRect({22, 18}, {106, 110}, 12));
    const float w = 8;
    // The four strokes form a # sign, so no particular digit is shown.
    f.Add(Shape::Line({56, 32}, {48, 96}, w) | Shape::Line({82, 32}, {74, 96}, w) |
              Shape::Line({36, 52}, {94, 52}, w) | Shape::Line({34, 76}, {92, 76}, w),
          Tone::Blood, true);
    return f;
}

}  // namespace picgen::figures
