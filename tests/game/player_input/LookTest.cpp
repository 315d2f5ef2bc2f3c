/*
 * Runs the look pad and the rotation component on one object through whole engine frames and
 * checks the yaw and pitch that come out. Input goes in through the feed or straight into the
 * rotation's fields, a frame is stepped, and the angles are read back. Settings and screen size
 * are shared state outside the fixture's objects, so a test stores its settings before it calls
 * Build. With aimS at 1 the angle follows the drag in the same frame; larger values spread it over
 * several.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/MouseMode.h"
#include "engine/input/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Instantiate.h"
#include "game/player/InputControllerMobile.h"
#include "game/player/RotationController.h"

namespace Tavrin {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kW = 1280, kH = 720;

// A view with the look pad on the right half of the screen and free outer bounds.
class LookTest : public ::testing::Test {
protected:
    // Stored sensitivities would otherwise carry over from one test to the next. The screen size
    // has to be known before Build, because the pad's area is a share of it.
    void SetUp() override {
        eng::Settings::DeleteAll();
        eng::Screen::SetSize(kW, kH);
    }
    // Can be called again after the view is destroyed; the three pointers then refer to the new
    // object. Passing false keeps the rotation component's own outer bounds.
    void Build(bool freeBounds = true) {
        view = &eng::CreateObject("View");
        // The look pad first, so that the view turns in the frame of the drag.
        look = &view->AddComponent<InputControllerMobile>();
        rotation = &view->AddComponent<RotationController>();
        if (freeBounds) {
            rotation->clamXMin = rotation->clamYMin = -360;
            rotation->clamXMax = rotation->clamYMax = 360;
        }
        // With MyPoint1 the left edge is 0.5 * 1280 = 640. Both sizes are shares of the width, so
        // the pad is 640 wide and 1280 high, which reaches past the bottom of the 720 pixel
        // screen.
        look->touchAim.Position = TouchPosition::MyPoint1;
        look->touchAim.valx = 0.5f;
        look->touchAim.valy = 0;
        look->touchAim.ButtonArea = {0, 0, 0.5f, 1};
        Frame();
    }
    void Frame() { engine.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    eng::InputFeed& Feed() { return eng::Input::Feed(); }
    // Touches have their origin at the bottom left: At(900, 300) gives y = 720 - 300 = 420.
    static eng::Vector2 At(float x, float yDown) { return {x, kH - yDown}; }
    eng::Vector3 Forward() const { return view->transform().Forward(); }

    eng::Engine engine;
    eng::GameObject* view = nullptr;
    RotationController* rotation = nullptr;
    InputControllerMobile* look = nullptr;
};

TEST_F(LookTest, SensitivityAndSmoothingComeFromTheSettingsStore) {
    Build();
    EXPECT_EQ(eng::Settings::GetFloat("senX"), 3) << "written when missing";
    EXPECT_EQ(eng::Settings::GetFloat("senY"), 3);
    EXPECT_EQ(eng::Settings::GetFloat("aimS"), 1);
    EXPECT_EQ(rotation->sensitivityX, 3);
    EXPECT_EQ(rotation->sensitivityY, 3);
    EXPECT_EQ(rotation->delayMouse, 1);

    eng::Settings::SetFloat("senX", 5);
    eng::Settings::SetFloat("senY", 9);  // never read
    eng::Settings::SetFloat("aimS", 2.5f);
    // Changed settings are checked on newly built components, and both axes then take the value of
    // senX.
    eng::Destroy(view);
    Build();
    EXPECT_EQ(rotation->sensitivityX, 5);
    EXPECT_EQ(rotation->sensitivityY, 5);
    EXPECT_EQ(rotation->delayMouse, 2.5f);
}

TEST_F(LookTest, SmoothingBelowOneIsRaisedToOneInsteadOfSwingingWider) {
    eng::Settings::SetFloat("senX", 3);
    eng::Settings::SetFloat("aimS", 0);
    // The capture has to exist before Build, where the warning about aimS is logged.
    eng::LogCapture log;
    Build();
    EXPECT_EQ(rotation->delayMouse, 1);
    EXPECT_TRUE(log.Contains("aimS"));
    rotation->mouseDirection = {1, 0};
    look->SetEnabled(false);
    // Switching the pad off clears the direction, so it is set again to give the next frame
    // something to turn by.
    rotation->mouseDirection = {1, 0};
    Frame();
    EXPECT_TRUE(std::isfinite(rotation->rotationX));
}

TEST_F(LookTest, AFingerTurnsTheViewByPointOneFiveDegreesPerPixelOfSmoothedDrag) {
    Build();
    // The touch gets a frame of its own, so that the pad has a position to measure the next move
    // from.
    Feed().BeginTouch(1, At(900, 300));
    Frame();
    Feed().MoveTouch(1, At(1000, 300));
    Frame();
    EXPECT_NEAR(rotation->rotationX, 100 * 0.05f * 3, 1e-3f) << "with aimS 1 the view follows at once";
    // The smoothed drag is 100 + 50 + 25 and so on, 200 in total, and 200 * 0.05 * 3 = 30 degrees.
    Frames(60);
    EXPECT_NEAR(rotation->rotationX, 30, 1e-2f) << "the whole smoothed drag of 200";
    EXPECT_NEAR(Forward().x, std::sin(30 * eng::Mathf::Deg2Rad), 1e-3f) << "turned to the right";

    Feed().MoveTouch(1, At(1000, 200));  // upwards on the screen
    Frames(60);
    EXPECT_NEAR(rotation->rotationY, 30, 1e-2f);
    EXPECT_GT(Forward().y, 0.4f) << "looks up";

    // 500 pixels down would be 1000 * 0.05 * 3 = 150 degrees, from 30 to -120, so the limit of -60
    // is what stops it.
    Feed().MoveTouch(1, At(1000, 700));
    Frames(60);
    EXPECT_EQ(rotation->rotationY, -60) << "pitch limit";
    EXPECT_EQ(rotation->rotationYtemp, -60) << "the target is held at the limit too";
}

TEST_F(LookTest, WithTheDefaultOuterBoundsTheYawStaysAndThePitchSnapsToTheLimit) {
    Build(false);
    Feed().BeginTouch(1, At(900, 300));
    Frame();
    // Three frames of this drag add up to 17.5 on each axis, under 3 degrees, so a pitch of 60 can
    // only come from the bounds.
    Feed().MoveTouch(1, At(910, 290));
    Frames(3);
    EXPECT_EQ(rotation->rotationX, 0);
    EXPECT_EQ(rotation->rotationY, 60);
}

TEST_F(LookTest, SmoothingSpreadsTheTurnOverFrames) {
    eng::Settings::SetFloat("aimS", 4);
    Build();
    rotation->mouseDirection = {0, 0};
    // Each frame covers a quarter of what is left: 40 / 4 = 10, then 30 / 4 = 7.5, which makes
    // 17.5. The target is written directly and the pad is switched off so that it adds nothing.
    rotation->rotationXtemp = 40;
    look->SetEnabled(false);
    Frame();
    EXPECT_NEAR(rotation->rotationX, 10, 1e-4f);
    Frame();
    EXPECT_NEAR(rotation->rotationX, 17.5f, 1e-4f);
}

TEST_F(LookTest, APausedGameHoldsTheView) {
    Build();
    eng::Time::SetScale(0);
    Feed().BeginTouch(1, At(900, 300));
    Frame();
    Feed().MoveTouch(1, At(1000, 300));
    Frames(5);
    EXPECT_EQ(rotation->rotationX, 0);
    EXPECT_EQ(view->transform().LocalRotation(), eng::Quaternion(1, 0, 0, 0));
    // Set back so that the scale does not stay at zero after this test.
    eng::Time::SetScale(1);
}

TEST_F(LookTest, TheLockedMouseTurnsTheViewAsFarAsAFingerMovedAsFar) {
    Build();
    ASSERT_TRUE(eng::MouseMode::CursorLocked()) << "the look pad locks the mouse while it runs";
    // A finger's smoothed drag adds up to twice its travel, so the mouse has to count double to
    // match: 10 * 2 * 0.05 * 3 = 3 degrees.
    Feed().AddLook(10, 0);
    Frame();
    EXPECT_NEAR(rotation->rotationX, 3, 1e-3f);
    Frames(5);
    EXPECT_NEAR(rotation->rotationX, 3, 1e-3f) << "the mouse turns only while it moves";

    Feed().AddLook(0, -10);  // the mouse moves down
    Frame();
    EXPECT_NEAR(rotation->rotationY, -3, 1e-3f);

    // The same 10 pixels by finger.
    eng::Destroy(view);
    // A new view starts again at yaw 0, so the finger's 3 degrees are not added to the mouse's.
    Build();
    Feed().BeginTouch(1, At(900, 300));
    Frame();
    Feed().MoveTouch(1, At(910, 300));
    Frames(60);
    EXPECT_NEAR(rotation->rotationX, 3, 1e-3f);

    eng::MouseMode::SetOverlayOpen("console", true);
    Feed().AddLook(10, 0);
    Frame();
    EXPECT_NEAR(rotation->rotationX, 3, 1e-3f) << "a freed mouse points instead";
    eng::MouseMode::SetOverlayOpen("console", false);
}

TEST_F(LookTest, TheRightStickTurnsTheViewAtItsSpeed) {
    Build();
    Feed().SetAxis("Look Stick X", 1);
    // One frame at full deflection is about 2 degrees, so the tolerance of 0.5 around 60 also
    // catches a single frame too many or too few.
    Frames(30);
    Feed().ClearAxis("Look Stick X");
    Frame();
    // 0.5 s at 400 finger pixels per second.
    EXPECT_NEAR(rotation->rotationX, 0.5f * 400 * 2 * 0.05f * 3, 0.5f);
}

TEST_F(LookTest, TheViewStopsTurningWhenTheLookPadIsSwitchedOff) {
    Build();
    Feed().AddLook(10, 0);
    Frame();
    look->SetEnabled(false);
    // Checked before another frame runs: the rotation component stays enabled and would go on
    // turning by a direction left behind.
    EXPECT_EQ(rotation->mouseDirection, eng::Vector2(0));
    const float yaw = rotation->rotationX;
    Frames(5);
    EXPECT_EQ(rotation->rotationX, yaw);
}

}  // namespace
}  // namespace Tavrin
