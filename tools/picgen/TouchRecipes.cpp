/*
 * Describes the on-screen controls as recipes. Most are a figure set on a shared round base, while
 * the wheel, joystick and look pad are drawn directly from shapes. Nothing is painted when the
 * list is built: each row holds a function that runs on render. The paints are translucent, so
 * pieces of one colour are united and filled once; separate fills would darken wherever they
 * overlapped.
 */
#include "Figures.h"
#include "Recipes.h"
#include "Style.h"

namespace picgen {
namespace {

using V = Vector2;

// The round, see-through base every touch button sits on.
void ButtonBase(Picture& pic) {
    const V c = pic.Centre();
    // In a 160 picture r is 72. The dark ring covers 66 to 74 and the pale one 68 to 72, leaving 2
    // pixels of ink on either side.
    const float r = pic.Size().x * 0.45f;
    pic.Fill(Shape::Circle(c, r),
             Paint::Radial(c, r, Color(0.16f, 0.15f, 0.14f, 0.35f), Color(0.04f, 0.04f, 0.04f, 0.6f)));
    pic.Fill(Shape::Ring(c, r - 2, 8), WithAlpha(Style::kInk, 0.8f));
    pic.Fill(Shape::Ring(c, r - 2, 4), WithAlpha(Style::kBone, 0.85f));
}

Recipe Button(std::string name, std::string what, Figure (*fig)(), float scale = 0.8f) {
    return {"touch/" + std::move(name),
            std::move(what),
            160,
            160,
            std::nullopt,
            [fig, scale](Picture& pic, Rng&) {
                // The base goes first because the figure is blended over it. `fig` is called only
                // now, so listing the recipes builds no figures.
                ButtonBase(pic);
                Style::Draw(pic, fig().Placed(pic.Centre(), scale), 4);
            }};
}

// An outward chevron at `deg` on the joystick's rim.
Shape Chevron(V c, float r, float deg) {
    // With r = 86 the tip is at 95, and the arms reach back about 10 along the direction and 10 to
    // either side.
    const V tip = OnCircle(c, r + 9, deg);
    return Shape::Polyline({OnCircle(tip, 14, deg + 135), tip, OnCircle(tip, 14, deg - 135)}, 6);
}

void JoystickBase(Picture& pic) {
    const V c = pic.Centre();
    // These sizes are fixed pixels for a 256 picture: the outer ring reaches 120 + 4.5, just
    // inside the half-width of 128.
    pic.Fill(Shape::Circle(c, 124),
             Paint::Radial(c, 124, Color(0.1f, 0.1f, 0.1f, 0.2f), Color(0.03f, 0.03f, 0.03f, 0.5f)));
    pic.Fill(Shape::Ring(c, 120, 9), WithAlpha(Style::kInk, 0.75f));
    pic.Fill(Shape::Ring(c, 120, 5), WithAlpha(Style::kBone, 0.75f));
    pic.Fill(Shape::Ring(c, 62, 2), WithAlpha(Style::kBone, 0.25f));
    Shape chevrons;
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) chevrons = chevrons | Chevron(c, 86, a);
    pic.Fill(chevrons.Grown(2.5f), WithAlpha(Style::kInk, 0.8f));
    pic.Fill(chevrons, WithAlpha(Style::kBone, 0.8f));
}

void JoystickKnob(Picture& pic) {
    const V c = pic.Centre();
    const Shape knob = Shape::Circle(c, 52);
    // Grown by 4, dropped by 3.2 and faded over 4, the shadow reaches 63.2 below the centre, just
    // inside the 128 picture's half of 64.
    Style::Shadow(pic, knob, 4);
    pic.Fill(knob.Grown(4), WithAlpha(Style::kInk, 0.9f));
    // The gradient's centre is shifted up and left to place the highlight. The knob's farthest
    // point is about 73 from it, so the radius of 80 covers the whole disc.
    pic.Fill(knob, Paint::Radial(c - V(14, 16), 80, WithAlpha(Style::kBone, 0.9f),
                                 WithAlpha(Style::kBoneShade, 0.8f)));
    pic.Fill(Shape::Ring(c, 36, 3), WithAlpha(Style::kInk, 0.3f));
}

void LookPad(Picture& pic) {
    const V s = pic.Size();
    pic.Fill(Shape::RoundedRect({2, 2}, s - V(2), 14), Color(0.05f, 0.05f, 0.05f, 0.18f));
    Shape corners;
    // Marks end at 9 + 22 = 31, plus 2 for half the stroke and 2 for the outline: 35, inside the
    // recipe's 36-pixel slice border, so the corners do not stretch. Raise the border if these
    // grow.
    const float in = 9, len = 22;
    for (V k : {V(0, 0), V(1, 0), V(0, 1), V(1, 1)}) {
        // Each k picks a corner by 0 or 1 and the arms point inwards. In a 128 picture (1, 0)
        // gives corner (119, 9), with arms going 22 left and 22 down.
        const V corner{k.x ? s.x - in : in, k.y ? s.y - in : in};
        const V dx{k.x ? -len : len, 0}, dy{0, k.y ? -len : len};
        corners = corners | Shape::Polyline({corner + dy, corner, corner + dx}, 4);
    }
    pic.Fill(corners.Grown(2), WithAlpha(Style::kInk, 0.5f));
    pic.Fill(corners, WithAlpha(Style::kBone, 0.5f));
}

// Six cells round a hub: the item wheel.
void Wheel(Picture& pic) {
    ButtonBase(pic);
    const V c = pic.Centre();
    Shape cells = Shape::Ring(c, 18, 5);
    // The first cell is at the top and the rest follow counter-clockwise. Cells span 31 to 53 from
    // the centre, clear of the hub, which ends at 20.5.
    for (int i = 0; i < 6; ++i)
        cells = cells | Shape::Circle(OnCircle(c, 42, 90.0f + 60.0f * static_cast<float>(i)), 11);
    pic.Fill(cells.Grown(3), WithAlpha(Style::kInk, 0.85f));
    pic.Fill(cells, WithAlpha(Style::kBone, 0.9f));
}

}  // namespace

std::vector<Recipe> TouchRecipes() {
    using namespace figures;
    // None of these drawing functions use the random stream, so renaming a row changes its path
    // but not its pixels.
    return {
        Button("interact", "Interact (press and hold): an open hand", Hand, 0.86f),
        Button("fire", "Fire / use the held item: a round", Bullet, 0.78f),
        Button("aim", "Aim: a scope reticle", Reticle),
        Button("reload", "Reload: two turning arrows", Reload),
        Button("jump", "Jump: an arrow up off the floor", ArrowUp),
        Button("crouch", "Crouch: a crouching figure", Crouch),
        Button("run", "Run: a running figure", Runner),
        Button("inventory", "Inventory: a backpack", Backpack),
        Button("pause", "Pause: two bars", PauseBars),
        Button("flashlight", "Flashlight on and off: a lit torch", Beam, 0.9f),
        Button("throw", "Throw: a grenade and its arc", Throw, 0.86f),
        Button("heal", "Heal: a cross", Plus),
        Button("swap", "Swap weapon: two opposed arrows", Swap),
        Button("drop", "Drop the held item: an arrow into a tray", Drop),
        Button("fire_mode", "Change fire mode: three rounds", FireMode),
        {"touch/wheel", "Item wheel (hold and slide): six cells round a hub", 160, 160, std::nullopt,
         [](Picture& pic, Rng&) { Wheel(pic); }},
        {"touch/button_base", "Empty base of a touch button", 160, 160, std::nullopt,
         [](Picture& pic, Rng&) { ButtonBase(pic); }},
        {"touch/joystick_base", "Movement joystick: the ring the knob moves in", 256, 256, std::nullopt,
         [](Picture& pic, Rng&) { JoystickBase(pic); }},
        {"touch/joystick_knob", "Movement joystick: the knob", 128, 128, std::nullopt,
         [](Picture& pic, Rng&) { JoystickKnob(pic); }},
        {"touch/look_pad", "Look pad area: faint field with corner marks (nine-slice)", 128, 128,
         SliceBorder{36, 36, 36, 36}, [](Picture& pic, Rng&) { LookPad(pic); }},
    };
}

}  // namespace picgen
