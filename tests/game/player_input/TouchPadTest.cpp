/*
 * Checks the touch pad by itself, without a component around it: where its area lies, which points
 * are inside it and how a finger becomes a drag. Initial has to run after the anchor and sizes are
 * set and before the pad is used, because it works out the area from the screen size. In each
 * frame the drag is read first and Refresh then releases lifted fingers. Areas and drags count y
 * downwards from the top, while raw touches count it upwards from the bottom.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "game/player/TouchScreenVal.h"

namespace Tavrin {
namespace {

class TouchPadTest : public ::testing::Test {
protected:
    static constexpr int kW = 1281, kH = 721;  // odd, so that the whole-number halves show
    void SetUp() override { eng::Screen::SetSize(kW, kH); }
    void Frame() { engine.Step(1.0f / 60.0f); }
    eng::InputFeed& Feed() { return eng::Input::Feed(); }
    // A screen point (origin at the bottom left) from interface coordinates (origin at the top left).
    static eng::Vector2 At(float x, float yDown) { return {x, kH - yDown}; }

    eng::Engine engine;
};

TEST_F(TouchPadTest, AreasArePlacedOnTheScreenByTheirAnchor) {
    // Centred anchors subtract half the size from the halved screen: x = 640 - 100 + 10 = 550 and
    // y = 360 - 50 + 20 = 330. Right and bottom anchors subtract the whole size: 1281 - 200 + 10 =
    // 1091 and 721 - 100 + 20 = 641. The offset is added in each case, so a positive one pushes a
    // right or bottom area past the screen's edge.
    struct Case {
        TouchPosition anchor;
        eng::Rect area;
    };
    // ButtonArea (10, 20, 200, 100) on a 1281 x 721 screen: the halves are 640 and 360.
    const Case cases[] = {
        {TouchPosition::Top, {550, 20, 200, 100}},
        {TouchPosition::Middle, {550, 330, 200, 100}},
        {TouchPosition::Bottom, {550, 641, 200, 100}},
        {TouchPosition::TopLeft, {10, 20, 200, 100}},
        {TouchPosition::TopRight, {1091, 20, 200, 100}},
        {TouchPosition::MiddleLeft, {10, 330, 1281, 721}},  // takes the whole screen's size
        {TouchPosition::MiddleRight, {1091, 330, 200, 100}},
        {TouchPosition::BottomLeft, {10, 641, 200, 100}},
        {TouchPosition::BottomRight, {1091, 641, 200, 100}},
        {TouchPosition::MyPoint2, {1, 2, 3, 4}},  // left as it was
        {TouchPosition::MyPoint3, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        TouchScreenVal pad;
        pad.Position = c.anchor;
        pad.ButtonArea = {10, 20, 200, 100};
        // A recognisable area is filled in first, so that the anchors that place nothing can be
        // seen to leave it alone.
        pad.AreaTouch = {1, 2, 3, 4};
        pad.Initial();
        EXPECT_EQ(pad.AreaTouch, c.area) << static_cast<int>(c.anchor);
        // The centre is worked out even when the area is not placed: {1, 2, 3, 4} gives (2.5, 4).
        EXPECT_EQ(pad.buttonPositionInitial,
                  eng::Vector2(c.area.x + c.area.width / 2, c.area.y + c.area.height / 2))
            << static_cast<int>(c.anchor);
    }

    // Relative placement: position from the screen size, both sizes from its width.
    TouchScreenVal pad;
    // No whole-number halving here: x is 0.5 * 1281 = 640.5. The height is 0.2 * 1281 = 256.2,
    // where a share of the screen's height would be 144.2.
    pad.Position = TouchPosition::MyPoint1;
    pad.valx = 0.5f;
    pad.valy = 0.25f;
    pad.ButtonArea = {0, 0, 0.5f, 0.2f};
    pad.Initial();
    EXPECT_FLOAT_EQ(pad.AreaTouch.x, 640.5f);
    EXPECT_FLOAT_EQ(pad.AreaTouch.y, 180.25f);
    EXPECT_FLOAT_EQ(pad.AreaTouch.width, 640.5f);
    EXPECT_FLOAT_EQ(pad.AreaTouch.height, 256.2f);
}

TEST_F(TouchPadTest, TouchesAreTestedWithTheScreensOriginAtTheBottom) {
    TouchScreenVal pad;
    pad.Position = TouchPosition::TopLeft;
    pad.ButtonArea = {0, 0, 100, 100};
    pad.Initial();
    EXPECT_TRUE(pad.Contains(At(50, 50)));
    EXPECT_TRUE(pad.Contains(At(100, 100))) << "edges count";
    // A raw y of 50 is 721 - 50 = 671 when counted from the top, far below an area that ends at
    // 100.
    EXPECT_FALSE(pad.Contains({50, 50})) << "near the bottom of the screen";
    EXPECT_FALSE(pad.Contains(At(101, 50)));
}

class DragTest : public TouchPadTest {
protected:
    void SetUp() override {
        // The screen size has to be set first, since Initial places the pad from it: the left edge
        // is 1281 - 640 = 641.
        TouchPadTest::SetUp();
        pad.Position = TouchPosition::TopRight;
        pad.ButtonArea = {0, 0, 640, 721};  // the right half
        pad.Initial();
    }
    // One frame: the pad reads this frame's touches, then lets go of lifted fingers.
    eng::Vector2 Step() {
        Frame();
        const eng::Vector2 drag = pad.OnDragDirectionMultiTouch(true);
        pad.Refresh();
        return drag;
    }
    TouchScreenVal pad;
};

TEST_F(DragTest, AFingerDragIsSmoothedHalfOfWhatIsLeftEachFrame) {
    Feed().BeginTouch(3, At(900, 300));
    // A finger that has just landed has no earlier position to compare with, so its first frame
    // gives no drag.
    EXPECT_EQ(Step(), eng::Vector2(0));
    EXPECT_TRUE(pad.IsPressed);
    EXPECT_EQ(pad.tempFingerId, 3);

    Feed().MoveTouch(3, At(1000, 280));
    // Each result is the finger's new movement plus half of the previous result. Moving up gives a
    // negative y, because drags count downwards.
    EXPECT_EQ(Step(), eng::Vector2(100, -20));
    EXPECT_EQ(pad.buttonPosition, eng::Vector2(1000, 280));
    EXPECT_EQ(Step(), eng::Vector2(50, -10)) << "the finger rests; the rest comes in halves";
    EXPECT_EQ(Step(), eng::Vector2(25, -5));
    // The three steps so far: 100 + 50 + 25 = 175. The halves still to come add the missing 25.
    eng::Vector2 total(175, -35);
    for (int i = 0; i < 40; ++i) total += Step();
    EXPECT_NEAR(total.x, 200, 1e-3f) << "a smoothed drag adds up to twice the finger's travel";
    EXPECT_NEAR(total.y, -40, 1e-3f);

    Feed().EndTouch(3);
    Step();
    EXPECT_FALSE(pad.IsPressed);
    EXPECT_EQ(Step(), eng::Vector2(0));
}

TEST_F(DragTest, WithoutSmoothingTheDragIsTheOffsetFromTheFirstTouch) {
    Feed().BeginTouch(0, At(900, 300));
    Frame();
    // The result is not needed; the call lets the pad record where the finger landed, and later
    // offsets are measured from there.
    pad.OnDragDirectionMultiTouch(false);
    Feed().MoveTouch(0, At(960, 300));
    Frame();
    EXPECT_EQ(pad.OnDragDirectionMultiTouch(false), eng::Vector2(60, 0));
    // The finger rests, yet the offset stays at 60: without smoothing it is a distance from the
    // start, not a movement per frame.
    Frame();
    EXPECT_EQ(pad.OnDragDirectionMultiTouch(false), eng::Vector2(60, 0));
}

TEST_F(DragTest, OneFingerAtATimeAndOnlyInsideTheArea) {
    Feed().BeginTouch(0, At(100, 300));  // the left half: the movement stick's side
    EXPECT_EQ(Step(), eng::Vector2(0));
    EXPECT_FALSE(pad.IsPressed);
    Feed().MoveTouch(0, At(200, 300));
    EXPECT_EQ(Step(), eng::Vector2(0));

    Feed().BeginTouch(1, At(900, 300));
    Step();
    Feed().BeginTouch(2, At(1100, 500));
    // Finger 1 moves in the same frame in which finger 2 lands, so a pad that changed fingers
    // would lose these 10 pixels.
    Feed().MoveTouch(1, At(910, 300));
    EXPECT_EQ(Step(), eng::Vector2(10, 0));
    EXPECT_EQ(pad.tempFingerId, 1) << "a second finger landing in the pad is ignored";
    Feed().MoveTouch(2, At(1200, 500));
    // The 5 is half of the last drag of finger 1; the 100 pixels that finger 2 moved do not
    // appear.
    EXPECT_EQ(Step(), eng::Vector2(5, 0)) << "only the first finger drags";
}

TEST_F(DragTest, AFingerLiftedAnywhereLetsGoOfThePad) {
    Feed().BeginTouch(1, At(900, 300));
    Feed().BeginTouch(0, At(100, 300));
    Step();
    Feed().EndTouch(0);  // the stick's finger
    Step();
    // Refresh clears the flag for any lifted finger, even one outside the pad. The finger being
    // followed is kept, so the next drag sets the flag again and no movement is lost.
    EXPECT_FALSE(pad.IsPressed);
    Feed().MoveTouch(1, At(920, 300));
    EXPECT_EQ(Step(), eng::Vector2(20, 0)) << "the finger that drags keeps dragging";
    EXPECT_TRUE(pad.IsPressed);

    Feed().EndTouch(1);
    Step();
    Feed().BeginTouch(5, At(1000, 400));
    Step();
    EXPECT_EQ(pad.tempFingerId, 5) << "a new finger takes the pad";
}

TEST_F(DragTest, AReusedFingerNumberDoesNotContinueAnOldDrag) {
    Feed().BeginTouch(0, At(900, 300));
    Step();
    Feed().MoveTouch(0, At(950, 300));
    Step();
    Feed().EndTouch(0);
    Step();

    // The same number comes back for a finger that lands on the stick and slides into the pad.
    Feed().BeginTouch(0, At(300, 300));
    Step();
    Feed().MoveTouch(0, At(700, 300));
    // The old drag ended at 950, so a position kept from it would give 700 - 950 = -250 here.
    EXPECT_EQ(Step(), eng::Vector2(0)) << "no jump from where the old drag ended";
    Feed().MoveTouch(0, At(800, 300));
    // The finger is now well inside the area and moving, but it landed outside, and the pad takes
    // only fingers that land in it.
    EXPECT_EQ(Step(), eng::Vector2(0));
}

}  // namespace
}  // namespace Tavrin
