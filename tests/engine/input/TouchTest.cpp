/*
 * Follows fingers through their phases, frame by frame. Touches enter through Feed or Device, and
 * a stepped frame shows one phase per finger, so a landing and a lift that arrive together are
 * spread over two frames. Now copies the current frame's touches into plain values for the checks.
 * A lifted or canceled finger is listed for one last frame and then disappears.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/input/Screen.h"

namespace {

using eng::TouchPhase;
using eng::Vector2;

class TouchTest : public InputFixture {
protected:
    struct Seen {
        int id;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // Returns copies, so a result kept in a variable still describes its own frame after the next
    // step.
    static std::vector<Seen> Now() {
        std::vector<Seen> out;
        for (int i = 0; i < eng::Input::TouchCount(); ++i) {
            const eng::Touch t = eng::Input::GetTouch(i);
            out.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
        }
        return out;
    }
};

TEST_F(TouchTest, OneFingerGoesThroughEveryPhase) {
    ASSERT_TRUE(Feed().BeginTouch(3, {100, 50}));
    Frame();
    auto s = Now();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].id, 3);
    EXPECT_EQ(s[0].phase, TouchPhase::Began);
    EXPECT_EQ(s[0].position, Vector2(100, 50));
    Frame();
    EXPECT_EQ(Now()[0].phase, TouchPhase::Stationary);
    // Both moves fall in one frame and merge: from (100, 50) to (130, 40) the delta is (30, -10),
    // and (110, 45) is not seen.
    Feed().MoveTouch(3, {110, 45});
    Feed().MoveTouch(3, {130, 40});
    Frame();
    s = Now();
    EXPECT_EQ(s[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s[0].position, Vector2(130, 40));
    EXPECT_EQ(s[0].delta, Vector2(30, -10));  // everything since the last frame
    Feed().EndTouch(3);
    Frame();
    EXPECT_EQ(Now()[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(eng::Input::TouchCount(), 0);
    // A finger that is no longer down cannot be moved, and the feed says so.
    EXPECT_FALSE(Feed().MoveTouch(3, {0, 0}));
}

TEST_F(TouchTest, TapWithinOneFrameIsStillSeenBeginningAndEnding) {
    Feed().BeginTouch(1, {10, 10});
    // The move and the lift wait for the second frame, whose delta is (14 - 10, 10 - 10) = (4, 0).
    Feed().MoveTouch(1, {14, 10});
    Feed().EndTouch(1);
    Frame();
    auto s = Now();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].phase, TouchPhase::Began);
    EXPECT_EQ(s[0].position, Vector2(10, 10));  // where it landed
    Frame();
    s = Now();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s[0].position, Vector2(14, 10));
    EXPECT_EQ(s[0].delta, Vector2(4, 0));
}

TEST_F(TouchTest, FingersKeepTheOrderTheyLandedInAndIdsAreNeverDoubled) {
    Feed().BeginTouch(7, {1, 1});
    Feed().BeginTouch(2, {2, 2});
    EXPECT_FALSE(Feed().BeginTouch(7, {3, 3}));  // already down
    Frame();
    auto s = Now();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].id, 7);
    EXPECT_EQ(s[1].id, 2);
    // Finger 7 lifts and lands again before the next frame: it ends now and begins one frame later.
    Feed().EndTouch(7);
    // Accepted, unlike the repeated landing above, because finger 7 has been ended first, even
    // though no frame has shown that yet.
    Feed().BeginTouch(7, {5, 5});
    Frame();
    s = Now();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s[1].id, 2);
    Frame();
    s = Now();
    ASSERT_EQ(s.size(), 2u);
    // Finger 7 counts as a new landing, so it now stands behind finger 2.
    EXPECT_EQ(s[0].id, 2);
    EXPECT_EQ(s[1].id, 7);
    EXPECT_EQ(s[1].phase, TouchPhase::Began);
    EXPECT_EQ(s[1].position, Vector2(5, 5));
}

TEST_F(TouchTest, DeviceTouchesUseBottomLeftOriginAndFocusLossCancelsThem) {
    // Sets the height that FromTopLeft flips against: 600 - 100 = 500.
    eng::Screen::SetSize(800, 600);
    // A window reports y from the top: 100 px below the top edge is 500 px above the bottom.
    const Vector2 p = eng::InputBackend::FromTopLeft(40, 100);
    EXPECT_EQ(p, Vector2(40, 500));
    Device().TouchEvent(0, TouchPhase::Began, p.x, p.y);
    Frame();
    EXPECT_EQ(Now()[0].position, Vector2(40, 500));
    Device().TouchEvent(0, TouchPhase::Moved, 50, 500);
    // The cancel wins over the pending move. Canceled is a phase apart from Ended, so an
    // interrupted touch can be told from a lifted finger.
    Device().ReleaseAll();
    Frame();
    auto s = Now();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(eng::Input::TouchCount(), 0);
}

TEST_F(TouchTest, OutOfRangeTouchIsEmptyNotACrash) {
    Frame();
    // No finger is down, so index 2 is past the end; a fingerId of -1 marks the empty result.
    const eng::Touch t = eng::Input::GetTouch(2);
    EXPECT_EQ(t.fingerId, -1);
}

}  // namespace
