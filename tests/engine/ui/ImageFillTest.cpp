/*
 * These tests pin the geometry that Image::Pieces cuts for filled, sliced and simple images, given
 * a rect and the image's fill fields. Each test sets fields on the one image its fixture owns,
 * asks for the pieces, and compares their bounds, texture coordinates or the points they cover.
 * Fields carry over from case to case within a test, so a case has to set whatever it depends on.
 * One test also steps the UI and reads back the quad that was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixtures.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace uitest {
namespace {

using eng::Image;
using eng::Rect;
using eng::Vector2;

// Positive when p lies to the left of the line from a to b, negative to the right, zero on it: a
// (0,0), b (1,0), p (0,1) gives 1.
float Cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A point is inside when the three side tests do not disagree in sign, so the corners may run
// either way round and a point on an edge counts as inside.
bool InTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Splits each piece along the diagonal from corner 0 to corner 2, which needs the four corners to
// be listed in order around a convex outline. An empty list covers nothing.
bool Covered(const std::vector<Image::Piece>& pieces, Vector2 p) {
    for (const auto& q : pieces)
        if (InTriangle(q.corners[0], q.corners[1], q.corners[2], p) ||
            InTriangle(q.corners[0], q.corners[2], q.corners[3], p))
            return true;
    return false;
}

// Takes the minimum and maximum of each axis separately, so the result does not depend on the
// order of the corners.
Rect Bounds(const Image::Piece& p) {
    Vector2 lo = p.corners[0], hi = p.corners[0];
    for (const auto& c : p.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class ImageFillTest : public UiTest {
protected:
    // Bound while the fixture is being constructed, so the canvas and image exist before any test
    // body runs.
    Image& image = MakeImage(MakeCanvas().gameObject(), "Bar", {0, 0, 100, 50});
};

TEST_F(ImageFillTest, LinearFillsCutTheRectFromTheirOrigin) {
    struct Case {
        eng::FillMethod method;
        int origin;
        float amount;
        Rect filled;
        float u0, u1, v0, v1;
    };
    using M = eng::FillMethod;
    // An origin of 1 fills from the far side: a quarter of 100 is 25 wide and starts at 100 - 25 =
    // 75, with u starting at 0.75. The texture is cut along with the rect, not squeezed into it.
    const Case cases[] = {
        {M::Horizontal, 0, 0.25f, {0, 0, 25, 50}, 0, 0.25f, 0, 1},
        {M::Horizontal, 1, 0.25f, {75, 0, 25, 50}, 0.75f, 1, 0, 1},
        {M::Vertical, 0, 0.4f, {0, 0, 100, 20}, 0, 1, 0, 0.4f},
        {M::Vertical, 1, 0.4f, {0, 30, 100, 20}, 0, 1, 0.6f, 1},
        {M::Horizontal, 0, 1.5f, {0, 0, 100, 50}, 0, 1, 0, 1},  // clamped
    };
    image.type = eng::ImageType::Filled;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        const auto pieces = image.Pieces({0, 0, 100, 50});
        ASSERT_EQ(pieces.size(), 1u);
        ExpectRect(Bounds(pieces[0]), c.filled);
        // Corner 0 holds the low end of both texture axes and corner 2 the high end, so these two
        // describe the whole cut.
        EXPECT_NEAR(pieces[0].uvs[0].x, c.u0, 1e-5f);
        EXPECT_NEAR(pieces[0].uvs[2].x, c.u1, 1e-5f);
        EXPECT_NEAR(pieces[0].uvs[0].y, c.v0, 1e-5f);
        EXPECT_NEAR(pieces[0].uvs[2].y, c.v1, 1e-5f);
    }
    // An empty fill gives no piece at all, not one of zero width.
    image.fillAmount = 0;
    EXPECT_TRUE(image.Pieces({0, 0, 100, 50}).empty());
    // NaN fails every ordered comparison and std::clamp would hand it back, so it needs its own
    // check to end up as an empty fill.
    image.fillAmount = std::nanf("");
    EXPECT_TRUE(image.Pieces({0, 0, 100, 50}).empty());
    image.type = eng::ImageType::Simple;
    image.fillAmount = 0.1f;  // a simple image ignores the fill
    ExpectRect(Bounds(image.Pieces({0, 0, 100, 50})[0]), {0, 0, 100, 50});
}

TEST_F(ImageFillTest, RadialFillSweepsTheRightAngle) {
    image.type = eng::ImageType::Filled;
    image.fillMethod = eng::FillMethod::Radial360;
    const Rect square{0, 0, 100, 100};
    // Points at 30 units from the centre, 4 degrees either side of where the sweep ends.
    auto at = [](float degrees) {
        const float a = degrees * eng::Mathf::Deg2Rad;
        return Vector2(50 + 30 * std::cos(a), 50 + 30 * std::sin(a));
    };
    struct Case {
        int origin;
        bool clockwise;
        float amount;
    };
    // Start angle for each fillOrigin, counter-clockwise from the positive x axis with y up:
    // bottom, right, top, left.
    const float start[4] = {-90, 0, 90, 180};
    // The shortest sweep here is 36 degrees and the narrowest gap left open is 18, both wider than
    // the 4-degree probes on either side of an edge.
    const Case cases[] = {{2, true, 0.25f}, {2, true, 0.5f},   {2, true, 0.8f},  {0, false, 0.75f},
                          {1, true, 0.1f},  {3, false, 0.33f}, {0, true, 0.95f}, {1, false, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "origin " << c.origin << (c.clockwise ? " cw " : " ccw ") << c.amount);
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        const auto pieces = image.Pieces(square);
        const float dir = c.clockwise ? -1.0f : 1.0f;
        // Clockwise from the top by a quarter ends at 90 - 90 = 0 degrees, so the points at 86 and
        // 4 must be covered, and those at -4 and 94 must not.
        const float end = start[c.origin] + dir * 360 * c.amount;
        EXPECT_TRUE(Covered(pieces, at(start[c.origin] + dir * 4)));
        EXPECT_TRUE(Covered(pieces, at(end - dir * 4)));
        EXPECT_FALSE(Covered(pieces, at(end + dir * 4)));
        EXPECT_FALSE(Covered(pieces, at(start[c.origin] - dir * 4)));
    }
    // Measured in the rect's own proportions: a quarter from the top covers the top-right quadrant.
    image.fillOrigin = 2;
    image.fillClockwise = true;
    image.fillAmount = 0.25f;
    // The centre is (100, 50), so the quadrant spans x 100 to 200 and y 50 to 100. The last two
    // probes lie just left of it and just below it.
    const auto wide = image.Pieces({0, 0, 200, 100});
    EXPECT_TRUE(Covered(wide, {190, 55}));
    EXPECT_TRUE(Covered(wide, {110, 95}));
    EXPECT_FALSE(Covered(wide, {90, 95}));
    EXPECT_FALSE(Covered(wide, {190, 45}));
}

TEST_F(ImageFillTest, DrawnQuadsCarryColourGroupAlphaAndSprite) {
    image.color = {1, 0.5f, 0.25f, 0.8f};
    image.sprite = eng::Sprite::LoadAsset("builtin/circle");
    ASSERT_TRUE(image.sprite);
    Step();
    const auto& quads = Ui().LastDrawn().Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].corners[0], Vector2(0, 0));
    EXPECT_EQ(quads[0].corners[2], Vector2(100, 50));
    EXPECT_NEAR(quads[0].color.a, 0.8f, 1e-6f);
    // Compares addresses: the quad must share the sprite's texture object, not hold an equal one.
    EXPECT_EQ(quads[0].texture.get(), image.sprite->GetTexture().get());

    // Keeping the picture's aspect (square) inside a 100x50 rect, centred by the pivot.
    image.preserveAspect = true;
    image.GetRect()->pivot = {0.5f, 0.5f};
    image.GetRect()->anchoredPosition = {50, 25};
    Step();
    // The local rect is measured from the pivot, so it runs from (-50, -25) to (50, 25). The
    // largest square that fits has sides of 50 and starts at (-25, -25).
    ExpectRect(Bounds(image.Pieces(image.GetRect()->LocalRect())[0]), {-25, -25, 50, 50});
}

// A 32-pixel picture with 8-pixel borders on every side, nine-sliced into rects of several sizes.
TEST_F(ImageFillTest, SlicedImagesKeepTheirBordersAndFillFromTheOrigin) {
    // Four bytes per pixel. An 8-pixel border is 8 / 32 = 0.25 of the texture, which is where the
    // 0.25 and 0.75 expected below come from.
    auto texture = std::make_shared<eng::Texture>(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 255));
    image.sprite = eng::Sprite::Create(texture);
    image.sprite->SetBorder({8, 8, 8, 8});
    image.type = eng::ImageType::Sliced;
    image.fillMethod = eng::FillMethod::Horizontal;
    struct Case {
        Rect local;
        float fill;
        size_t pieces;
        Rect firstCorner;   // bottom-left piece
        float cornerWidth;  // of the right-hand corners too
        float right;        // right edge of what is drawn
    };
    // Full slicing gives three columns by three rows. At a width of 10 the two 8-unit borders
    // cannot fit, so each gets 5 and the middle column vanishes, leaving 2 x 3 = 6 pieces. Half a
    // fill slices a rect 50 wide, so its right-hand corners run from 42 to 50.
    const Case cases[] = {
        {{0, 0, 100, 50}, 1, 9, {0, 0, 8, 8}, 8, 100},
        {{0, 0, 100, 50}, 0.5f, 9, {0, 0, 8, 8}, 8, 50},  // the bar shortens, its ends stay whole
        {{0, 0, 10, 50}, 1, 6, {0, 0, 5, 8}, 5, 10},      // borders wider than the rect share it
        {{0, 0, 100, 50}, 0, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        image.fillAmount = c.fill;
        const auto pieces = image.Pieces(c.local);
        SCOPED_TRACE(c.local.width + 0.0f);
        SCOPED_TRACE(c.fill);
        ASSERT_EQ(pieces.size(), c.pieces);
        // The checks below call front() and back(), which are undefined on an empty vector.
        if (pieces.empty()) continue;
        const Rect corner = Bounds(pieces.front());
        EXPECT_FLOAT_EQ(corner.x, c.firstCorner.x);
        EXPECT_FLOAT_EQ(corner.width, c.firstCorner.width);
        EXPECT_FLOAT_EQ(corner.height, c.firstCorner.height);
        // The corner shows its full 8 pixels of texture even where it is squeezed to 5 units wide.
        EXPECT_FLOAT_EQ(pieces.front().uvs[2].x, 0.25f) << "the corner shows the picture's corner";
        EXPECT_FLOAT_EQ(pieces.front().uvs[2].y, 0.25f);
        // Relies on the order of the pieces: the first is the bottom-left corner, and the last
        // belongs to the right-hand column.
        const Rect last = Bounds(pieces.back());
        EXPECT_FLOAT_EQ(last.width, c.cornerWidth);
        EXPECT_FLOAT_EQ(last.x + last.width, c.right);
        EXPECT_FLOAT_EQ(pieces.back().uvs[0].x, 0.75f);
    }
}

// Without borders a sliced picture stretches whole, like a simple one.
TEST_F(ImageFillTest, SlicedWithoutBordersIsOneQuad) {
    image.type = eng::ImageType::Sliced;
    const auto pieces = image.Pieces({0, 0, 100, 50});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FLOAT_EQ(Bounds(pieces[0]).width, 100);
}

}  // namespace
}  // namespace uitest
