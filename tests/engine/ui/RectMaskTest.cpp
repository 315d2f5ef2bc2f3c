#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/ui/RectMask2D.h"

namespace uitest {
namespace {

class RectMaskTest : public UiTest {};

// A list of four 100-pixel rows in a 100x250 window: the third row is cut at the window's edge, the
// fourth lies outside and neither draws nor takes the pointer; the window's own picture is unclipped
// inside itself.
TEST_F(RectMaskTest, MasksClipDrawingAndHitsToTheirRectAndNest) {
    auto& canvas = MakeCanvas();
    auto& window = MakeImage(canvas.gameObject(), "Window", {100, 100, 100, 250});
    auto& mask = window.gameObject().AddComponent<eng::RectMask2D>();
    for (int i = 0; i < 4; ++i)
        MakeImage(window.gameObject(), "Row" + std::to_string(i), {0, 100.0f * i, 100, 100});
    auto& outside = MakeImage(canvas.gameObject(), "Outside", {500, 100, 50, 50});
    Ui().Refresh();
    Ui().Render();

    const auto& quads = Ui().LastDrawn().Quads();
    ASSERT_EQ(quads.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(quads[i].clipped);
        ExpectRect(quads[i].clip, {100, 100, 100, 250});
    }
    EXPECT_FALSE(quads[5].clipped) << "a sibling of the window is not clipped";

    EXPECT_EQ(Ui().Raycast({150, 330})->Name(), "Row2");
    EXPECT_EQ(Ui().Raycast({150, 380}), nullptr) << "the cut-off part of row 2 is not hit";
    EXPECT_EQ(Ui().Raycast({150, 420}), nullptr) << "row 3 lies outside the window";
    EXPECT_EQ(Ui().Raycast({520, 120}), &outside.gameObject());

    // A mask inside a mask clips to both; padding grows the clip.
    auto& inner = MakeImage(window.gameObject(), "Inner", {50, 200, 100, 100});
    inner.gameObject().AddComponent<eng::RectMask2D>();
    auto& deep = MakeImage(inner.gameObject(), "Deep", {0, 0, 100, 100});
    mask.padding = {10, 10};
    Ui().Refresh();
    Ui().Render();
    bool found = false;
    for (const auto& q : Ui().LastDrawn().Quads())
        if (q.corners[0] == eng::Vector2(150, 300)) {
            found = true;
            EXPECT_TRUE(q.clipped);
            ExpectRect(q.clip, {150, 300, 60, 60});
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(Ui().Raycast({205, 355}), &deep.gameObject()) << "inside the padded outer clip";
    EXPECT_EQ(Ui().Raycast({215, 355}), nullptr);

    // Disabled, it clips nothing.
    mask.SetEnabled(false);
    inner.gameObject().GetComponent<eng::RectMask2D>()->SetEnabled(false);
    Ui().Refresh();
    EXPECT_EQ(Ui().Raycast({150, 420})->Name(), "Row3");
}

}  // namespace
}  // namespace uitest
