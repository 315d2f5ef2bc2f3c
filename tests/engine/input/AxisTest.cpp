/*
 * Checks how key, stick, mouse and scripted sources turn into axis values. SetUp binds a small set
 * of axes, then the tests feed input through Feed or Device, step the engine with Frame or Frames,
 * and read the result. The expected numbers come from the bound rates times kFrame, 1/60 of a
 * second, so a change to the JSON or to the frame length changes them too.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"

namespace {

class AxisTest : public InputFixture {
protected:
    void SetUp() override {
        Bind(R"({ "axes": {
          "Horizontal": [ { "positive": ["d"], "negative": ["a"], "sensitivity": 3, "gravity": 6, "snap": true },
                          { "gamepad": "left x", "dead": 0.2 } ],
          "Slow": [ { "positive": ["w"], "sensitivity": 1, "gravity": 0 } ],
          "Mouse X": [ { "mouse": "x", "sensitivity": 0.1 } ],
          "Mouse Y": [ { "mouse": "y", "sensitivity": 0.1, "invert": true } ],
          "Mouse ScrollWheel": [ { "mouse": "wheel", "sensitivity": 0.1 } ] } })");
    }
    static float H() { return eng::Input::GetAxis("Horizontal"); }
};

TEST_F(AxisTest, KeysEaseInAndFallBackWithGravity) {
    Feed().Hold("d");
    Frame();
    EXPECT_NEAR(H(), 3 * kFrame, 1e-5);  // sensitivity 3 per second
    EXPECT_EQ(eng::Input::GetAxisRaw("Horizontal"), 1.0f);
    // Ten frames in all: 10 * 3/60 = 0.5.
    Frames(9);
    EXPECT_NEAR(H(), 0.5f, 1e-4);
    // Forty frames would reach 2.0 without the clamp.
    Frames(30);
    EXPECT_EQ(H(), 1.0f);  // never past the end
    Feed().Release("d");
    // 1 - 5 * 6/60 = 0.5, while the raw value skips the smoothing and is zero already.
    Frames(5);
    EXPECT_NEAR(H(), 0.5f, 1e-4);  // gravity 6 per second
    EXPECT_EQ(eng::Input::GetAxisRaw("Horizontal"), 0.0f);
    Frames(5);
    EXPECT_EQ(H(), 0.0f);
}

TEST_F(AxisTest, SnapStartsTheOtherWayFromZero) {
    Feed().Hold("d");
    // Sixty frames bring the axis to 1, so without snap one frame the other way would still read
    // positive.
    Frames(60);
    Feed().Release("d");
    Feed().Hold("a");
    Frame();
    EXPECT_NEAR(H(), -3 * kFrame, 1e-5);
    // Both held: they cancel out and the value falls back.
    Feed().Hold("d");
    Frame();
    EXPECT_EQ(eng::Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(AxisTest, ZeroGravityOrSensitivityActsAtOnce) {
    Feed().Hold("w");
    // 30 * 1/60 = 0.5. After the release, gravity 0 means a drop to zero in one frame, not a value
    // that stays put.
    Frames(30);
    EXPECT_NEAR(eng::Input::GetAxis("Slow"), 0.5f, 1e-4);
    Feed().Release("w");
    Frame();
    EXPECT_EQ(eng::Input::GetAxis("Slow"), 0.0f);
}

TEST_F(AxisTest, StickWithDeadZoneAndTheLargestSourceWins) {
    // Inside the dead zone of 0.2, so it reads as exactly zero.
    Device().GamepadAxisValue(eng::GamepadAxis::LeftX, 0.15f);
    Frame();
    EXPECT_EQ(H(), 0.0f);
    Device().GamepadAxisValue(eng::GamepadAxis::LeftX, -0.6f);
    Frame();
    EXPECT_NEAR(H(), -0.5f, 1e-5);  // (0.6 - 0.2) / (1 - 0.2)
    Feed().Hold("d");
    Frame();
    EXPECT_NEAR(H(), -0.5f, 1e-5);  // keys only at 0.05 so far
    // The key has now been held for 30 frames: 30 * 0.05 passes 1 and is clamped, which beats the
    // stick's 0.5 by size.
    Frames(29);
    EXPECT_GT(H(), 0.5f);
}

TEST_F(AxisTest, MouseMotionCountsForOneFrame) {
    // Motion from the feed and the device adds up before scaling: (10 + 5) * 0.1 = 1.5.
    Feed().AddLook(10, 4);
    Device().MouseMotion(5, 0);
    Feed().AddScroll(2);
    Frame();
    EXPECT_NEAR(eng::Input::GetAxis("Mouse X"), 1.5f, 1e-5);
    EXPECT_NEAR(eng::Input::GetAxis("Mouse Y"), -0.4f, 1e-5);  // inverted
    EXPECT_NEAR(eng::Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5);
    EXPECT_EQ(eng::Input::MouseDelta(), eng::Vector2(15, 4));
    Frame();
    EXPECT_EQ(eng::Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(eng::Input::MouseDelta(), eng::Vector2(0));
}

TEST_F(AxisTest, ScriptedValueOverridesUntilCleared) {
    Feed().SetAxis("Horizontal", -0.25f);
    Feed().Hold("d");
    Frames(3);
    EXPECT_EQ(H(), -0.25f);
    EXPECT_EQ(eng::Input::GetAxisRaw("Horizontal"), -0.25f);
    // The d key is still held, so the axis goes back to following it.
    Feed().ClearAxis("Horizontal");
    Frame();
    EXPECT_GT(H(), 0.0f);
    // An axis no file binds can still be driven by a script.
    Feed().SetAxis("Joystick Vertical", 1);
    Frame();
    EXPECT_EQ(eng::Input::GetAxis("Joystick Vertical"), 1.0f);
}

TEST_F(AxisTest, ResetDropsTheSmoothedValue) {
    Feed().Hold("d");
    Frames(20);
    // Acts at once, without a frame. The key stays held, so the next frame climbs from zero again
    // by one step of 0.05.
    eng::Input::ResetInputAxes();
    EXPECT_EQ(H(), 0.0f);
    Frame();
    EXPECT_NEAR(H(), 3 * kFrame, 1e-5);
}

}  // namespace
