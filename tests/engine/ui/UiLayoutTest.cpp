/*
 * Checks where rects end up on the screen, from plain anchors through canvas scaling, nesting,
 * scale and rotation to the vertical and grid layout groups. Plain rects are asked for ScreenRect
 * straight after being built or changed. Children of a layout group are placed by the group, so
 * those tests call Ui().Refresh() after each round of changes and before measuring. Expected
 * values are screen pixels counted from the bottom-left corner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixtures.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

using eng::Rect;
using eng::Vector2;

class UiLayoutTest : public UiTest {};

// The fields from anchorMin to position are the inputs in the order MakeRect takes them; screen is
// the expected result on the 800x600 screen.
struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, size, position;
    Rect screen;
};

// The pivot is the point of the rect that lands on the anchor plus the position. For the top-right
// case this gives 800 - 10 - 100 = 690 and 600 - 20 - 50 = 530. For the stretched case the size is
// negative: 800 - 20 = 780 wide, which around a centred pivot leaves 10 on either side.
TEST_F(UiLayoutTest, AnchorsPivotsAndOffsetsPlaceRectsOnScreen) {
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {350, 275, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {690, 530, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20, 780, 560}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {0, 560, 800, 40}},
        {"pivot top-left at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {100, 50},
         {0, 0},
         {400, 250, 100, 50}},
        {"half width, moved", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {5, 0}, {5, 0, 400, 600}},
    };
    // All the cases share this canvas; without a layout group, siblings do not move one another.
    auto& canvas = MakeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& r =
            MakeRect(canvas.gameObject(), c.what, c.anchorMin, c.anchorMax, c.pivot, c.size, c.position);
        ExpectRect(r.ScreenRect(), c.screen);
    }
}

// The scale blends the width and height ratios as powers rather than as an average. At 1280x1440
// the ratios are 1 and 2: match 0 gives 1, match 1 gives 2, and match 0.5 gives the square root of
// 2, not 1.5.
TEST_F(UiLayoutTest, CanvasScalesFromItsReferenceResolution) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1280, 720, 0.5f, 1},
        {640, 360, 0.5f, 0.5f},
        {1920, 1080, 0, 1.5f},
        {1280, 1440, 0, 1},
        {1280, 1440, 1, 2},
        {1280, 1440, 0.5f, std::sqrt(2.0f)},
        {2560, 720, 0.5f, std::sqrt(2.0f)},
    };
    auto& canvas = MakeCanvas();
    canvas.scaleMode = eng::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    auto& corner = MakeRect(canvas.gameObject(), "Corner", {1, 1}, {1, 1}, {1, 1}, {100, 100});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        // ScaleFor is handed a size, while ScreenRect works from the fed screen, so both must
        // receive the same numbers for the two checks to agree.
        eng::Input::Feed().SetScreen(c.w, c.h);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFor({static_cast<float>(c.w), static_cast<float>(c.h)}), c.scale, 1e-4f);
        // A 100-unit square in the top-right corner stays in the corner at the canvas scale.
        ExpectRect(corner.ScreenRect(),
                   {c.w - 100 * c.scale, c.h - 100 * c.scale, 100 * c.scale, 100 * c.scale}, 1e-2f);
    }
    canvas.scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 2;
    // The last case left a 2560x720 screen behind. Back at 800x600 with a fixed scale of 2, the
    // square is 200 pixels wide and starts at 800 - 200 = 600 and 600 - 200 = 400.
    eng::Input::Feed().SetScreen(800, 600);
    ExpectRect(corner.ScreenRect(), {600, 400, 200, 200});
}

TEST_F(UiLayoutTest, NestedRectsFollowTheirParentsScaleAndRotation) {
    auto& canvas = MakeCanvas();
    auto& parent = MakeRect(canvas.gameObject(), "Parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                            {200, 200}, {100, 0});
    auto& child = MakeRect(parent.gameObject(), "Child", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    // The parent's centre is 400 + 100 = 500 across and 300 up, so its corner is at (400, 200).
    // The child spans the left half of it.
    ExpectRect(parent.ScreenRect(), {400, 200, 200, 200});
    ExpectRect(child.ScreenRect(), {400, 200, 100, 200});

    // An object without a rect in between passes its parent's rect through.
    auto& plain = eng::CreateObject("Plain", &parent.gameObject());
    auto& grandchild = MakeRect(plain, "Grandchild", {1, 1}, {1, 1}, {1, 1}, {10, 10});
    // The parent's top-right corner is (600, 400), and the 10-unit square hangs inward from it.
    ExpectRect(grandchild.ScreenRect(), {590, 390, 10, 10});

    // Scaling works about the pivot, here the centre (500, 300): 400 pixels wide now starts at 500
    // - 200 = 300. The child doubles along with its parent.
    parent.transform().SetLocalScale({2, 2, 1});
    ExpectRect(parent.ScreenRect(), {300, 100, 400, 400});
    ExpectRect(child.ScreenRect(), {300, 100, 200, 400});

    parent.transform().SetLocalScale({1, 1, 1});
    auto& bar = MakeRect(canvas.gameObject(), "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50});
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    // ScreenRect gives the upright bounds of the turned rect, so 100x50 becomes 50x100 around the
    // same centre (400, 300).
    ExpectRect(bar.ScreenRect(), {375, 250, 50, 100});
    // A point in the bounds but outside the turned bar is not in it.
    EXPECT_TRUE(bar.ContainsScreenPoint({400, 340}));
    // This point would be inside the bar before turning, which spanned 350 to 450 across; once
    // turned it spans 375 to 425.
    EXPECT_FALSE(bar.ContainsScreenPoint({440, 300}));
}

TEST_F(UiLayoutTest, VerticalGroupStacksChildrenFromTheTop) {
    auto& canvas = MakeCanvas();
    auto& list = MakeRect(canvas.gameObject(), "List", {0, 0}, {0, 0}, {0, 0}, {200, 300}, {100, 100});
    auto& group = list.gameObject().AddComponent<eng::VerticalLayoutGroup>();
    group.padding = {10, 10, 10, 10};
    group.spacing = 5;
    // With this off the rows stay at their preferred 40 instead of growing into the spare height
    // of the list.
    group.childForceExpandHeight = false;
    eng::UiRect* rows[3];
    for (int i = 0; i < 3; ++i) {
        // The centre anchors and the 30x30 size are deliberately unlike the result: the group
        // overrides both.
        rows[i] = &MakeRect(list.gameObject(), "Row" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                            {0.5f, 0.5f}, {30, 30});
        rows[i]->gameObject().AddComponent<eng::LayoutElement>().preferredHeight = 40;
    }
    // An ignored child and an inactive one take no room.
    MakeRect(list.gameObject(), "Badge", {1, 1}, {1, 1}, {1, 1}, {20, 20})
        .gameObject()
        .AddComponent<eng::LayoutElement>()
        .ignoreLayout = true;
    MakeRect(list.gameObject(), "Hidden", {0, 0}, {0, 0}, {0, 0}, {20, 20}).gameObject().SetActive(false);
    Ui().Refresh();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The list's top edge is 100 + 300 = 400, and each row sits 40 + 5 = 45 below the one
        // before, giving 350, 305 and 260. The width is 200 less 10 of padding on each side.
        ExpectRect(rows[i]->ScreenRect(), {110, 400 - 10 - 40 - 45.0f * i, 180, 40});
    }

    // Children that keep their own size, gathered at the bottom centre.
    group.childControlWidth = group.childControlHeight = false;
    group.childAlignment = eng::TextAnchor::LowerCenter;
    // With child control off, the rows' own sizes count and the preferred height of 40 no longer
    // applies.
    for (auto* r : rows) r->sizeDelta = {50, 20};
    Ui().Refresh();
    // Three rows of 20 and two gaps of 5 make 70 above the bottom padding.
    ExpectRect(rows[0]->ScreenRect(), {175, 110 + 50, 50, 20});
    // The last row rests on the bottom padding at 100 + 10 = 110. Across, the spare room is
    // halved: 110 + (180 - 50) / 2 = 175.
    ExpectRect(rows[2]->ScreenRect(), {175, 110, 50, 20});
}

TEST_F(UiLayoutTest, GridFillsCellsFromItsStartCorner) {
    auto& canvas = MakeCanvas();
    auto& panel = MakeRect(canvas.gameObject(), "Panel", {0, 0}, {0, 0}, {0, 0}, {300, 200}, {0, 0});
    auto& grid = panel.gameObject().AddComponent<eng::GridLayoutGroup>();
    grid.cellSize = {50, 40};
    grid.spacing = {10, 5};
    grid.padding.left = 5;
    grid.padding.top = 2;
    eng::UiRect* cells[5];
    for (int i = 0; i < 5; ++i)
        cells[i] = &MakeRect(panel.gameObject(), "Cell" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                             {0.5f, 0.5f}, {1, 1});
    Ui().Refresh();
    // Flexible: (300 - 5 + 10) / 60 = 5 columns, so one row along the top.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Columns are 50 + 10 = 60 apart, and the top row's lower edge is at 200 - 2 - 40 = 158.
        ExpectRect(cells[i]->ScreenRect(), {5 + 60.0f * i, 200 - 2 - 40, 50, 40});
    }
    grid.constraint = eng::GridConstraint::FixedColumnCount;
    grid.constraintCount = 2;
    Ui().Refresh();
    // Two columns put cells 0 and 1 in the first row, 2 and 3 in the second and 4 in the third,
    // with rows 40 + 5 = 45 apart.
    ExpectRect(cells[1]->ScreenRect(), {65, 158, 50, 40});
    ExpectRect(cells[2]->ScreenRect(), {5, 158 - 45, 50, 40});
    ExpectRect(cells[4]->ScreenRect(), {5, 158 - 90, 50, 40});

    // The start corner sets the order of filling within the block of cells, while the alignment
    // sets where the block sits in the panel. Both are needed to bring cell 0 into the panel's
    // corner.
    grid.startCorner = eng::GridCorner::LowerRight;
    grid.childAlignment = eng::TextAnchor::LowerRight;
    grid.padding = {};
    Ui().Refresh();
    // Filled from the bottom-right: cell 0 is the bottom-right one, the block sits in that corner.
    ExpectRect(cells[0]->ScreenRect(), {300 - 50, 0, 50, 40});
    ExpectRect(cells[1]->ScreenRect(), {300 - 110, 0, 50, 40});
    // Cell 4 opens the third row counted upwards, at 2 * 45 = 90.
    ExpectRect(cells[4]->ScreenRect(), {300 - 50, 90, 50, 40});
}

}  // namespace
}  // namespace uitest
