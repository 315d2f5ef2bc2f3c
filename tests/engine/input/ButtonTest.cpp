/*
 * Checks named buttons, raw keys, typed text and gamepad triggers as seen through snapshots taken
 * once per frame. A press from Feed or Device stays pending until Frame steps the engine, and the
 * held, down and up answers then stand until the next step. Both sources drive the same named
 * button, which stays held while either of them holds it. The order of feeding, stepping and
 * reading therefore matters throughout.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "InputFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"

namespace {

class ButtonTest : public InputFixture {
protected:
    void SetUp() override {
        Bind(R"({ "buttons": { "Jump": ["space", "gamepad a"], "Run": ["left shift"] } })");
    }

    // The three answers for one button, compared and printed as a whole so that a failure shows
    // the full state. Jump fills it by position, so the fields must stay in the order held, down,
    // up.
    struct State {
        bool held, down, up;
        friend bool operator==(const State&, const State&) = default;
        friend std::ostream& operator<<(std::ostream& o, const State& s) {
            return o << "held " << s.held << " down " << s.down << " up " << s.up;
        }
    };
    static State Jump() {
        return {eng::Input::GetButton("Jump"), eng::Input::GetButtonDown("Jump"),
                eng::Input::GetButtonUp("Jump")};
    }
};

TEST_F(ButtonTest, ScriptedPressIsDownForOneFrameThenUp) {
    Feed().Press("Jump");
    EXPECT_EQ(Jump(), (State{false, false, false}));  // nothing before the next snapshot
    Frame();
    EXPECT_EQ(Jump(), (State{true, true, false}));
    // Nothing releases the button here: a Press ends by itself after one frame, unlike a Hold.
    Frame();
    EXPECT_EQ(Jump(), (State{false, false, true}));
    Frame();
    EXPECT_EQ(Jump(), (State{false, false, false}));
}

TEST_F(ButtonTest, HoldStaysDownUntilReleased) {
    Feed().Hold("Jump");
    Frame();
    EXPECT_EQ(Jump(), (State{true, true, false}));
    // The down answer is an edge, true in the first frame of the hold and false in the later ones.
    Frames(5);
    EXPECT_EQ(Jump(), (State{true, false, false}));
    Feed().Release("Jump");
    EXPECT_TRUE(eng::Input::GetButton("Jump"));  // still this frame's snapshot
    Frame();
    EXPECT_EQ(Jump(), (State{false, false, true}));
}

TEST_F(ButtonTest, KeysAndDevicesDriveTheNamedButton) {
    // The bound key pressed through the feed, by name.
    Feed().Press("space");
    Frame();
    EXPECT_TRUE(eng::Input::GetButtonDown("Jump"));
    EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::Space));
    EXPECT_TRUE(eng::Input::GetKeyDown("space"));
    Frame();
    EXPECT_TRUE(eng::Input::GetKeyUp("space"));

    // A device key pressed and let go between two frames is still seen for one frame.
    Device().KeyEvent(eng::KeyCode::GamepadA, true);
    Device().KeyEvent(eng::KeyCode::GamepadA, false);
    Frame();
    EXPECT_EQ(Jump(), (State{true, true, false}));
    // The release that arrived together with the press is reported here, one frame later.
    Frame();
    EXPECT_EQ(Jump(), (State{false, false, true}));

    // Device and feed together: releasing the script's hold leaves the device's key down.
    Device().KeyEvent("Left Shift", true);
    Feed().Hold("Run");
    Frame();
    Feed().Release("Run");
    Frame();
    EXPECT_TRUE(eng::Input::GetButton("Run"));
    // Lets go of the shift that the device still held. The feed had released its own hold before,
    // so the up edge comes only now.
    Device().ReleaseAll();
    Frame();
    EXPECT_TRUE(eng::Input::GetButtonUp("Run"));
}

// What a component sees in its update is the snapshot of the frame start: a press made during the
// frame shows only in the next one.
class Reader : public eng::Component {
public:
    std::vector<int> downFrames;
    int frame = 0;
    // Makes the next update press Jump; the flag then clears itself so that the press is not
    // repeated.
    bool pressInUpdate = false;
    void OnUpdate() override {
        ++frame;
        // Frame numbers count from 1, this component's first update.
        if (eng::Input::GetButtonDown("Jump")) downFrames.push_back(frame);
        if (pressInUpdate) {
            eng::Input::Feed().Press("Jump");
            pressInUpdate = false;
        }
    }
};

TEST_F(ButtonTest, SnapshotIsTakenAtFrameStart) {
    // Frame 1 runs without a press, so the press falls in frame 2 and has to be seen in frame 3.
    auto& r = eng::CreateObject("Reader").AddComponent<Reader>();
    Frame();
    r.pressInUpdate = true;
    Frame();  // presses during frame 2
    // The press has been fed by now, but the snapshot for frame 2 was taken before the update ran.
    EXPECT_TRUE(r.downFrames.empty());
    EXPECT_FALSE(eng::Input::GetButton("Jump"));
    Frame();
    EXPECT_EQ(r.downFrames, (std::vector<int>{3}));
}

TEST_F(ButtonTest, TypedTextAndAnyKey) {
    // No button is called 3, so this names the key, and pressing it also counts as typed text.
    Feed().Press("3");
    Frame();
    EXPECT_EQ(eng::Input::InputString(), "3");
    EXPECT_TRUE(eng::Input::AnyKeyDown());
    Frame();
    // Typed text lasts for one frame and does not pile up.
    EXPECT_EQ(eng::Input::InputString(), "");
    EXPECT_FALSE(eng::Input::AnyKey());
    Device().TextInput("42");
    Device().MouseButton(1, true);
    Frame();
    EXPECT_EQ(eng::Input::InputString(), "42");
    EXPECT_TRUE(eng::Input::GetMouseButtonDown(1));
    EXPECT_TRUE(eng::Input::AnyKeyDown());
    // The mouse button is still held, so AnyKey stays true while the edge behind AnyKeyDown has
    // passed.
    Frame();
    EXPECT_TRUE(eng::Input::GetMouseButton(1));
    EXPECT_FALSE(eng::Input::AnyKeyDown());
    EXPECT_TRUE(eng::Input::AnyKey());
}

TEST_F(ButtonTest, UnknownNamesReadAsReleasedAndAreReportedOnce) {
    eng::LogCapture log;
    Frame();
    // Each wrong name is asked for three times, so the counts of 1 below show that repeats are not
    // logged again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(eng::Input::GetButton("Jmup"));
        EXPECT_EQ(eng::Input::GetAxis("Sideways"), 0.0f);
        EXPECT_FALSE(eng::Input::GetKey("spcae"));
    }
    EXPECT_EQ(log.Count("no button named \"Jmup\""), 1);
    EXPECT_EQ(log.Count("no axis named \"Sideways\""), 1);
    EXPECT_EQ(log.Count("no key named \"spcae\""), 1);
    EXPECT_FALSE(Feed().Press("Jmup"));  // the scripted feed refuses what it cannot press
}

TEST_F(ButtonTest, GamepadTriggersPulledPastHalfWayAreButtons) {
    // The bindings from SetUp have no UseEquipment, so this test supplies its own.
    Bind(R"({ "buttons": { "UseEquipment": ["gamepad right trigger"] } })");
    // A trigger is an analog value: 0.4 lies under the half-way mark and leaves the button up, 0.8
    // lies above it and presses it.
    Device().GamepadAxisValue(eng::GamepadAxis::RightTrigger, 0.4f);
    Frame();
    EXPECT_FALSE(eng::Input::GetButton("UseEquipment"));
    Device().GamepadAxisValue(eng::GamepadAxis::RightTrigger, 0.8f);
    Frame();
    EXPECT_TRUE(eng::Input::GetButtonDown("UseEquipment"));
}

}  // namespace
