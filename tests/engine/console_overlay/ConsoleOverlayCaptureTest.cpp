/*
 * Checks that an open console overlay takes keyboard, mouse, touch and cursor away from the game
 * and gives them back when it closes. GameReader copies what the input functions return in an
 * update into Seen, HudButton records pointer events and RecordCursor records lock changes, so the
 * tests can compare what the game saw with what was fed in. Input is fed first and takes effect in
 * the Frame that follows. The final test looks at the quads the interface drew instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/MouseMode.h"
#include "engine/render/Font.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace overlaytest {
namespace {

using eng::Input;
using eng::MouseMode;
using eng::Vector2;

// What the game reads in its update.
struct Seen {
    bool jump = false, jumpDown = false, pauseDown = false, pauseUp = false, fire = false;
    bool keyW = false, anyKey = false, anyKeyDown = false;
    float vertical = 0, look = 0;
    Vector2 mouseDelta{0};
    std::string typed;
    int touches = 0;

    // True only if every field has its rest value. A field added to Seen has to be added here too,
    // or the tests would not notice when it changes.
    bool Idle() const {
        return !jump && !jumpDown && !pauseDown && !pauseUp && !fire && !keyW && !anyKey && !anyKeyDown &&
               vertical == 0 && look == 0 && mouseDelta == Vector2(0) && typed.empty() && touches == 0;
    }
};

class GameReader : public eng::Component {
public:
    Seen seen;
    void OnUpdate() override {
        seen.jump = Input::GetButton("Jump");
        seen.jumpDown = Input::GetButtonDown("Jump");
        seen.pauseDown = Input::GetButtonDown("Pause");
        seen.pauseUp = Input::GetButtonUp("Pause");
        seen.fire = Input::GetButton("Fire1") || Input::GetMouseButton(0) || Input::GetMouseButtonDown(0);
        seen.keyW = Input::GetKey("w") || Input::GetKeyDown(eng::KeyCode::W);
        seen.anyKey = Input::AnyKey();
        seen.anyKeyDown = Input::AnyKeyDown();
        // Sum of the smoothed and the raw axis: a fully held key reads 1 + 1 = 2.
        seen.vertical = Input::GetAxis("Vertical") + Input::GetAxisRaw("Vertical");
        seen.look = Input::GetAxis("Look X");
        seen.mouseDelta = Input::MouseDelta() + Input::MouseScrollDelta();
        seen.typed = Input::InputString();
        // Both touch queries are added, so one finger counts as 2, and 0 needs both to be empty.
        seen.touches = Input::TouchCount() + static_cast<int>(Input::Touches().size());
    }
};

// Lives outside the fixture so that HudButton can write to it; SetUp empties it for each test.
std::vector<std::string> g_Pointer;

class HudButton : public eng::Component {
public:
    void OnPointerDown(const eng::PointerEvent&) override { g_Pointer.push_back("down"); }
    void OnPointerUp(const eng::PointerEvent&) override { g_Pointer.push_back("up"); }
    void OnPointerClick(const eng::PointerEvent&) override { g_Pointer.push_back("click"); }
};

std::vector<bool> g_Applied;
void RecordCursor(bool locked) {
    g_Applied.push_back(locked);
}

class CaptureTest : public OverlayTest {
protected:
    void SetUp() override {
        g_Pointer.clear();
        g_Applied.clear();
    }
    // The applier is static and would otherwise keep recording in later tests.
    void TearDown() override { MouseMode::SetApplier(nullptr); }
    // Created by a member initialiser, so it exists before SetUp runs but after the base fixture
    // has been constructed.
    GameReader& reader = eng::CreateObject("Game").AddComponent<GameReader>();
};

TEST_F(CaptureTest, GameSeesIdleInputWhileOpenAndGetsItBackAfter) {
    Feed().Hold("w");
    Frame();
    EXPECT_EQ(reader.seen.vertical, 2);
    EXPECT_TRUE(reader.seen.keyW);

    Open();  // even a key held from before reads as up
    EXPECT_TRUE(reader.seen.Idle());
    Type("wasd");
    EXPECT_EQ(overlay->InputLine(), "wasd");
    EXPECT_TRUE(reader.seen.Idle());
    Feed().Press("Jump");
    Feed().Press("mouse 0");
    Feed().AddLook(40, 5);
    Feed().AddScroll(1);
    Feed().BeginTouch(3, {400, 100});
    Frame();
    EXPECT_TRUE(reader.seen.Idle());
    // Lifted while the console is still open, so the finger is gone when the game gets its input
    // back.
    Feed().EndTouch(3);
    Frame();

    // The Escape that closes the console is no pause for the game, then or when it is let go.
    Feed().Hold("escape");
    Frame();
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_TRUE(reader.seen.Idle());
    // The release comes when the console is already closed, yet the game must not get a Pause up
    // without a down.
    Feed().Release("escape");
    Frame();
    EXPECT_FALSE(reader.seen.pauseDown);
    EXPECT_FALSE(reader.seen.pauseUp);
    EXPECT_EQ(reader.seen.vertical, 0);  // eases in again from rest

    Frame();
    EXPECT_EQ(reader.seen.vertical, 2);
    EXPECT_TRUE(reader.seen.keyW);
    Feed().Release("w");
    Feed().Press("Jump");
    Frame();
    EXPECT_TRUE(reader.seen.jumpDown);
    Feed().AddLook(40, 0);
    Frame();
    EXPECT_EQ(reader.seen.look, 40);
    Feed().Press("escape");
    Frame();
    EXPECT_TRUE(reader.seen.pauseDown);
}

TEST_F(CaptureTest, MouseIsFreedAndTheGamesLockComesBack) {
    MouseMode::SetApplier(&RecordCursor);
    MouseMode::SetCursorLocked(true);
    Frame();
    Open();
    EXPECT_FALSE(MouseMode::CursorLocked());
    // Two states are kept: the lock in force, which the console suspends, and the lock the game
    // last asked for, which comes back on closing.
    EXPECT_TRUE(MouseMode::CursorLockRequested());
    MouseMode::SetCursorLocked(true);  // the game asking again while it is open changes nothing
    Frame();
    EXPECT_FALSE(MouseMode::CursorLocked());
    Tap("escape");
    EXPECT_TRUE(MouseMode::CursorLocked());
    // In order: the recorder installed with the cursor free, the game's lock, opening, closing.
    // The repeated request while open adds no entry.
    EXPECT_EQ(g_Applied, (std::vector<bool>{false, true, false, true}));

    // A game that let go of the cursor meanwhile keeps it free.
    Open();
    MouseMode::SetCursorLocked(false);
    Tap("backquote");
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_FALSE(MouseMode::CursorLocked());
    EXPECT_EQ(g_Applied.back(), false);
}

TEST_F(CaptureTest, TouchesAndClicksDoNotReachTheInterface) {
    auto& canvasObject = eng::CreateObject("Hud");
    canvasObject.AddComponent<eng::Canvas>().scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    auto& buttonObject = eng::CreateObject("Button", &canvasObject);
    auto& rect = buttonObject.AddComponent<eng::UiRect>();
    // Anchors and pivot at 0 with a size of 200 put the button over 0 to 200 on both axes, so the
    // points (100, 100) and (50, 50) used below hit it.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {200, 200};
    buttonObject.AddComponent<eng::Image>();
    buttonObject.AddComponent<HudButton>();
    Frame();

    // Down and up get a frame each, so that the interface sees both states.
    auto tapFinger = [&] {
        Feed().BeginTouch(0, {100, 100});
        Frame();
        Feed().EndTouch(0);
        Frame();
    };
    auto clickMouse = [&] {
        Feed().SetMousePosition({100, 100});
        Device().MouseButton(0, true);
        Frame();
        Device().MouseButton(0, false);
        Frame();
    };
    tapFinger();
    clickMouse();
    EXPECT_EQ(g_Pointer, (std::vector<std::string>{"down", "up", "click", "down", "up", "click"}));

    g_Pointer.clear();
    Open();
    tapFinger();
    clickMouse();
    EXPECT_TRUE(g_Pointer.empty());

    // A finger on the button when the console opens lets go of it, without a click.
    Tap("escape");
    Frame();
    Feed().BeginTouch(1, {50, 50});
    Frame();
    Open();
    Feed().EndTouch(1);
    Frame();
    // The up is sent because the console opened; lifting the finger afterwards adds neither a
    // second up nor a click.
    EXPECT_EQ(g_Pointer, (std::vector<std::string>{"down", "up"}));
    Tap("escape");
    Frame();
    tapFinger();
    EXPECT_EQ(g_Pointer.back(), "click");
}

TEST_F(CaptureTest, PanelAndLineAreDrawnOnlyWhileOpen) {
    ASSERT_TRUE(eng::Font::Get(15)->Valid()) << "needs the system font";
    // Held by reference, so it shows the newest frame after each Frame or Tap below.
    const auto& drawn = engine.GetSubsystem<eng::UiSystem>().LastDrawn();
    Frame();
    EXPECT_TRUE(drawn.Empty());

    Open();
    Type("log x");
    // The panel: the whole width along the top of the screen, dark and see-through.
    const eng::DrawQuad2D* panel = nullptr;
    // corners[0] is the lower left and corners[2] the upper right, with y growing upwards, so
    // (800, 600) is the top right of the screen.
    for (const auto& q : drawn.Quads())
        if (!q.texture && q.corners[0].x == 0 && q.corners[2] == Vector2(800, 600) && q.corners[0].y > 200 &&
            q.color.a > 0.5f && q.color.a < 1 && q.color.r < 0.2f)
            panel = &q;
    ASSERT_NE(panel, nullptr);
    // "> log x" along its bottom edge, and the caret after it.
    const float bottom = panel->corners[0].y;
    int glyphs = 0;
    float right = 0;
    for (const auto& q : drawn.Quads())
        if (q.texture && q.corners[0].y >= bottom && q.corners[2].y <= bottom + 30) {
            ++glyphs;
            right = std::max(right, q.corners[2].x);
        }
    // The line has seven characters; its two blanks draw nothing, which leaves >, l, o, g and x.
    EXPECT_EQ(glyphs, 5);
    // The caret is an untextured quad less than 4 wide inside the text line's band of 30, starting
    // at most 1 left of the last glyph's right edge.
    bool caret = false;
    for (const auto& q : drawn.Quads())
        caret |= !q.texture && q.corners[2].x - q.corners[0].x < 4 && q.corners[0].x >= right - 1 &&
                 q.corners[0].y >= bottom && q.corners[2].y <= bottom + 30;
    EXPECT_TRUE(caret);

    Tap("escape");
    EXPECT_TRUE(drawn.Empty());
}

}  // namespace
}  // namespace overlaytest
