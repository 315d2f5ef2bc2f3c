#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/render/PngFile.h"
#include "picgen/Figures.h"
#include "picgen/Picture.h"
#include "picgen/Recipes.h"
#include "picgen/Style.h"

namespace {

using picgen::Picture;
using picgen::Shape;
using V = eng::Vector2;
constexpr float kPi = 3.14159265f;

std::string ContentDir() {
    const char* dir = std::getenv("GLOAMWICK_CONTENT_DIR");
    return dir ? dir : GLOAMWICK_SOURCE_DIR "/content";
}

// Covered area of one white fill of `s` on an empty picture.
double Area(const Shape& s, int size = 128) {
    Picture pic(size, size);
    pic.Fill(s, eng::Color(1, 1, 1, 1));
    return pic.AlphaSum();
}

// "Shotgun Shells" -> "shotgun_shells".
std::string FileName(const std::string& itemName) {
    std::string out;
    for (char c : itemName)
        out += c == ' ' || c == '-' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST(PicgenShapes, CoveredAreaMatchesTheGeometry) {
    struct Case {
        const char* what;
        Shape shape;
        double area;
    };
    const V c{64.3f, 63.7f};  // off the pixel grid, so that no edge lines up by luck
    const Case cases[] = {
        {"circle r 20", Shape::Circle(c, 20), kPi * 20 * 20},
        {"circle r 3.5", Shape::Circle(c, 3.5f), kPi * 3.5 * 3.5},
        {"ring r 30 width 6", Shape::Ring(c, 30, 6), kPi * (33.0 * 33 - 27.0 * 27)},
        {"rect 40 x 25", Shape::Rect({20.2f, 30.6f}, {60.2f, 55.6f}), 40.0 * 25},
        {"rounded rect", Shape::RoundedRect({20.2f, 30.6f}, {80.2f, 70.6f}, 10), 60.0 * 40 - (4 - kPi) * 100},
        {"triangle", Shape::Polygon({{10.3f, 10.1f}, {110.3f, 10.1f}, {10.3f, 90.1f}}), 0.5 * 100 * 80},
        {"concave L", Shape::Polygon({{10, 10}, {50, 10}, {50, 30}, {30, 30}, {30, 70}, {10, 70}}),
         40.0 * 20 + 20.0 * 40},
        {"line with round caps", Shape::Line({20.5f, 40.2f}, {100.5f, 40.2f}, 8), 80.0 * 8 + kPi * 16},
        {"half-circle arc", Shape::Arc(c, 30, 0, 180, 6), kPi * (33.0 * 33 - 27.0 * 27) / 2 + kPi * 9},
        {"quarter sector", Shape::Sector(c, 20, 50, 0, 90), kPi * (50.0 * 50 - 20.0 * 20) / 4},
        {"two overlapping circles", Shape::Circle({54.3f, 63.7f}, 20) | Shape::Circle({74.3f, 63.7f}, 20),
         2 * kPi * 400 - (800 * std::acos(0.5) - 10 * std::sqrt(1200.0))},
        {"circle minus circle", Shape::Circle(c, 30) - Shape::Circle(c, 10), kPi * (900.0 - 100)},
        {"rotated rect", Shape::Rect({34, 54}, {94, 74}).Rotated({64, 64}, 30), 60.0 * 20},
        {"scaled circle", Shape::Circle({64, 64}, 10).Scaled({64, 64}, 2.5f), kPi * 25 * 25},
    };
    for (const Case& k : cases) EXPECT_NEAR(Area(k.shape), k.area, k.area * 0.01 + 1) << k.what;
}

TEST(PicgenShapes, ShrinkingAUnionShrinksEveryPart) {
    // Inside a union the deeper part decides the distance, or rounded corners and inner edges
    // would eat into overlaps.
    const Shape a = Shape::Rect({20.3f, 20.6f}, {80.3f, 60.6f});
    const Shape b = Shape::Rect({50.3f, 40.6f}, {100.3f, 110.6f});
    const Shape c = Shape::Circle({40, 90}, 18);
    EXPECT_NEAR(Area((a | b | c).Grown(-6)), Area(a.Grown(-6) | b.Grown(-6) | c.Grown(-6)), 0.5);
    EXPECT_NEAR(Area((c | b | a).Grown(-6)), Area(a.Grown(-6) | b.Grown(-6) | c.Grown(-6)), 0.5);
}

TEST(PicgenShapes, EdgesAreAntiAliasedAndInsideIsSolid) {
    Picture pic(64, 64);
    pic.Fill(Shape::Circle({32, 32}, 20), eng::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(pic.At(32, 32).w, 1);
    EXPECT_FLOAT_EQ(pic.At(2, 2).w, 0);
    // Along the rim some pixels are partly covered: the edge is smoothed, not stair-stepped.
    int partial = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) partial += pic.At(x, y).w > 0.05f && pic.At(x, y).w < 0.95f;
    EXPECT_GT(partial, 60);
}

TEST(PicgenShapes, AngularShapesTurnCounterClockwiseOnScreen) {
    // Pictures run y down: 90 degrees is up the screen, and a quarter arc from 0 to 90 lies top-right.
    Picture pic(64, 64);
    pic.Fill(Shape::Sector({32, 32}, 10, 30, 0, 90), eng::Color(1, 1, 1, 1));
    EXPECT_GT(pic.At(46, 18).w, 0.9f);
    EXPECT_EQ(pic.At(18, 18).w, 0);
    EXPECT_EQ(pic.At(46, 46).w, 0);
    const V up = picgen::OnCircle({32, 32}, 10, 90);
    EXPECT_NEAR(up.x, 32, 1e-4);
    EXPECT_NEAR(up.y, 22, 1e-4);
}

TEST(PicgenStyle, OutlineLiesOutsideTheShapeAndKeepsItsFill) {
    const Shape body = Shape::Rect({40, 40}, {88, 88});
    picgen::Figure f;
    f.Add(body);
    Picture pic(128, 128);
    picgen::Style::Draw(pic, f, 4);
    const eng::Vector4 inside = pic.At(64, 64);
    EXPECT_GT(inside.x, 0.6f);  // pale fill reaches the middle, not covered by ink
    // Two pixels outside the edge is ink: opaque and dark.
    for (auto [x, y] : {std::pair{37, 64}, {90, 64}, {64, 37}, {64, 90}}) {
        EXPECT_GT(pic.At(x, y).w, 0.95f) << x << "," << y;
        EXPECT_LT(pic.At(x, y).x, 0.1f) << x << "," << y;
    }
    // Just inside the edge is still fill, so the outline did not eat into the shape.
    EXPECT_GT(pic.At(41, 64).x, 0.6f);
    // The shadow falls below, not above.
    EXPECT_GT(pic.At(64, 95).w, pic.At(64, 33).w);
}

TEST(PicgenRecipes, EveryRecipeDrawsAPictureWithClearCornersWhereExpected) {
    std::set<std::string> names;
    for (const picgen::Recipe& r : picgen::Recipes()) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(names.insert(r.name).second) << "two recipes share the name";
        EXPECT_FALSE(r.description.empty());
        const Picture pic = r.Render();
        ASSERT_EQ(pic.Width(), r.width);
        ASSERT_EQ(pic.Height(), r.height);
        const double cover = pic.AlphaSum() / (double(r.width) * r.height);
        EXPECT_GT(cover, 0.01) << "almost nothing drawn";
        // Panels, frames, splats and the full-screen overlay reach their corners; everything else is a
        // symbol on a transparent background.
        const bool fillsCorners = r.slice.has_value() || r.name == "hud/blood_overlay";
        if (!fillsCorners) {
            for (auto [x, y] :
                 {std::pair{0, 0}, {r.width - 1, 0}, {0, r.height - 1}, {r.width - 1, r.height - 1}})
                EXPECT_LT(pic.At(x, y).w, 0.02f) << "corner " << x << "," << y;
            EXPECT_LT(cover, 0.9) << "a symbol should leave background around it";
        }
        if (r.slice) {
            EXPECT_GT(r.slice->left + r.slice->right, 0);
            EXPECT_LT(r.slice->left + r.slice->right, r.width) << "no middle left to stretch";
            EXPECT_LT(r.slice->top + r.slice->bottom, r.height) << "no middle left to stretch";
        }
    }
}

TEST(PicgenRecipes, OutputIsDeterministic) {
    for (const char* name : {"items/pistol", "hud/blood_overlay", "fx/smoke", "fx/muzzle_flash"}) {
        const picgen::Recipe* r = picgen::FindRecipe(name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->Render().ToRgba8(), r->Render().ToRgba8()) << name;
    }
    EXPECT_EQ(picgen::FindRecipe("items/no_such_thing"), nullptr);
}

TEST(PicgenRecipes, EveryCatalogueItemHasAnIcon) {
    std::ifstream in(ContentDir() + "/catalogues/items.json");
    ASSERT_TRUE(in) << "cannot open the item catalogue";
    const auto doc = nlohmann::json::parse(in, nullptr, true, true);
    int items = 0;
    for (const auto& category : doc.at("m_Categories"))
        for (const auto& item : category.at("m_Items")) {
            const std::string name = item.at("m_Name").get<std::string>();
            ++items;
            EXPECT_NE(picgen::FindRecipe("items/" + FileName(name)), nullptr)
                << "no icon recipe for " << name;
        }
    EXPECT_GT(items, 5);
}

TEST(PicgenRecipes, CommittedPicturesMatchTheirRecipes) {
    // Catches a recipe changed without running picgen again. A small tolerance absorbs rounding
    // differences between compilers and build types.
    for (const picgen::Recipe& r : picgen::Recipes()) {
        SCOPED_TRACE(r.name);
        int w = 0, h = 0;
        std::vector<std::uint8_t> file;
        ASSERT_TRUE(eng::PngFile::Read(ContentDir() + "/images/" + r.name + ".png", w, h, file)) << "missing";
        ASSERT_EQ(w, r.width);
        ASSERT_EQ(h, r.height);
        const std::vector<std::uint8_t> drawn = r.Render().ToRgba8();
        ASSERT_EQ(drawn.size(), file.size());
        int off = 0;
        for (size_t i = 0; i < drawn.size(); ++i) off += std::abs(int(drawn[i]) - int(file[i])) > 3;
        EXPECT_LE(off, int(drawn.size() / 1000)) << "run: picgen content/images";
    }
}

TEST(PicgenRecipes, CommittedSliceTableMatchesTheRecipes) {
    std::ifstream in(ContentDir() + "/images/slices.json");
    ASSERT_TRUE(in) << "missing slices.json";
    const auto file = nlohmann::ordered_json::parse(in);
    EXPECT_EQ(file, picgen::SliceTable()) << "run: picgen content/images";
    EXPECT_TRUE(file.contains("ui/panel.png"));
    EXPECT_EQ(file["ui/panel.png"]["left"], 32);
}

TEST(PicgenPicture, StraightAlphaAndRowsBottomUpForPngFile) {
    Picture pic(2, 2);
    pic.Fill(Shape::Rect({0, 0}, {2, 1}), eng::Color(1, 0, 0, 0.5f));  // top row, half see-through red
    const auto px = pic.ToRgba8();
    // Row 0 of the output is the picture's bottom row: empty.
    EXPECT_EQ(px[3], 0);
    // The top row comes last, red at full strength with half alpha (not premultiplied).
    EXPECT_EQ(px[8], 255);
    EXPECT_EQ(px[9], 0);
    EXPECT_EQ(px[11], 128);
}

TEST(PicgenPicture, FittedAveragesDownAndKeepsCoverage) {
    Picture pic(256, 128);
    pic.Fill(Shape::Circle({128, 64}, 40), eng::Color(1, 1, 1, 1));
    const Picture small = pic.Fitted(64);
    EXPECT_EQ(small.Width(), 64);
    EXPECT_EQ(small.Height(), 32);
    EXPECT_NEAR(small.AlphaSum() * 16, pic.AlphaSum(), pic.AlphaSum() * 0.001);
}

}  // namespace
