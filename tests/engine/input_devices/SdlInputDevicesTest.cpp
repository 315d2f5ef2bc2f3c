/*
 * Feeds hand-built SDL events through SDL's real queue and checks what the engine's static input
 * queries then report. A test pushes events and calls Frame, which drains the queue into the
 * SdlInputDevices singleton and steps the engine; the queries are read after that. Events pushed
 * before one Frame therefore count as the same frame's input. The device singleton and the mouse
 * mode are shared between tests, so what a test leaves held or locked has to be undone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/MouseMode.h"
#include "engine/input/Screen.h"
#include "engine/input/sdl/SdlInputDevices.h"
#include "engine/input/sdl/SdlKeyMap.h"

namespace {

using eng::Input;
using eng::KeyCode;
using eng::TouchPhase;
using eng::Vector2;

// SDL with the dummy video driver: events go through SDL's real queue, nothing is shown.
class SdlInputDevicesTest : public ::testing::Test {
protected:
    // SDL chooses its video driver during SDL_Init, so the variable has to be set first. SDL is
    // started once for the whole suite, not once per test.
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        // Drops events queued by SDL's start or left by an earlier test, which would otherwise
        // land in this test's first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The expected positions rest on this size: the height of 600 turns a window y of 50 into
        // 550, and a finger at x 0.25 of the 800 width into 200.
        Push(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
        Frame();
    }
    // The singleton outlives the fixture, so a key or finger still down here would carry over into
    // the next test.
    void TearDown() override { eng::SdlInputDevices::Instance().ReleaseAll(); }

    // SDL_PushEvent copies the event into its queue, so the address of a local is enough. It
    // returns 1 only when the event was queued; 0 means a filter dropped it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // What the window does every frame: drain SDL's queue into the input, then run the frame.
    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) eng::SdlInputDevices::Instance().HandleEvent(e);
        // Steps only once the queue is empty, so a press and its release pushed together reach the
        // same step.
        engine.Step(1.0f / 60.0f);
    }

    static SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
    // The scancode is the physical key, while sym is looked up from the current layout. The repeat
    // flag marks a key that is being held, not pressed anew.
    static SDL_Event Key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        return e;
    }
    // Position and movement are set separately: nothing here derives dx and dy from the previous
    // position, so a test must pass values that fit together.
    static SDL_Event MouseMove(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }
    static SDL_Event MouseButton(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL carries the scroll both as a whole number and as a float. The cast drops the fraction,
    // so 0.5 would give y 0 and preciseY 0.5.
    static SDL_Event Wheel(float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    // Finger positions are fractions of the window, 0 to 1 from the top left, not pixels. The
    // fixed touchId puts all fingers on one device.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Stick values span the full signed 16-bit range, so -32768 is one end and 32767 the other.
    static SDL_Event PadAxis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    }
    static SDL_Event PadButton(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }

    // Each test gets a new engine, built before SetUp and destroyed after TearDown, so ReleaseAll
    // runs while it still exists.
    eng::Engine engine;
};

// Needs no fixture, as the mapping is called directly without events. The last pair covers a key
// with no engine counterpart, which must give None.
TEST(SdlKeyMapTest, PhysicalKeysMapToTheEngineKeys) {
    const std::pair<SDL_Scancode, KeyCode> cases[] = {
        {SDL_SCANCODE_W, KeyCode::W},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_KP_5, KeyCode::Keypad5},
        {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
        {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
        {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
        {SDL_SCANCODE_PRINTSCREEN, KeyCode::None},
    };
    for (const auto& [sc, key] : cases) {
        // Names the key in a failure message, since the loop reports the same source line for each
        // pair.
        SCOPED_TRACE(SDL_GetScancodeName(sc));
        EXPECT_EQ(eng::SdlScancodeToKeyCode(sc), key);
    }
}

TEST_F(SdlInputDevicesTest, KeysDriveTheNamedButtonsAndAxes) {
    // Shows that the resize event pushed in SetUp has taken effect.
    EXPECT_EQ(eng::Screen::Width(), 800);
    EXPECT_EQ(eng::Screen::Height(), 600);
    Push(Key(SDL_SCANCODE_W, true));
    Push(Key(SDL_SCANCODE_SPACE, true));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
    Push(Key(SDL_SCANCODE_SPACE, true, true));  // key repeat: still the same press
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    // The down edge lasts one frame: the repeat event must keep the button held without raising
    // the edge again.
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    Push(Key(SDL_SCANCODE_W, false));
    Push(Key(SDL_SCANCODE_SPACE, false));
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);

    // A tap within one frame still shows as a press.
    Push(Key(SDL_SCANCODE_K, true));
    // Both events are handled before the step, so the press has to be remembered even though the
    // key is already up when the frame runs.
    Push(Key(SDL_SCANCODE_K, false));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::K));

    // Typed text arrives as its own event, apart from key presses, so this reaches the input
    // string with no key events pushed.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "42", sizeof(text.text.text));
    Push(text);
    Frame();
    EXPECT_EQ(Input::InputString(), "42");
}

TEST_F(SdlInputDevicesTest, MouseMovesClicksAndScrolls) {
    Push(MouseMove(100, 50, 6, -4));  // window y grows downwards
    Push(MouseButton(SDL_BUTTON_RIGHT, true, 100, 50));
    Push(Wheel(2));
    Frame();
    // The engine's y grows upwards: 600 - 50 = 550. The movement flips its sign too, so -4 becomes
    // 4.
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 550));
    EXPECT_EQ(Input::MouseDelta(), Vector2(6, 4));
    // The mouse axes are the movement times 0.1, so 6 gives 0.6; the wheel below scales alike, 2
    // giving 0.2.
    EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), 0.6f, 1e-5f);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), 0.4f, 1e-5f);
    // The engine numbers the right button 1, unlike SDL's own numbering. The same press also
    // drives the named button "Aim".
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetButton("Aim"));
    EXPECT_NEAR(Input::GetAxisRaw("Mouse ScrollWheel"), 0.2f, 1e-5f);
    Push(MouseButton(SDL_BUTTON_RIGHT, false, 100, 50));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // Movement belongs to a single frame and falls back to zero when no motion event arrives.
    EXPECT_EQ(Input::MouseDelta(), Vector2(0, 0));
}

TEST_F(SdlInputDevicesTest, FingersBecomeTouchesWithIdsAndPhases) {
    Push(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // x is 0.25 * 800 = 200 and y is 600 - 0.25 * 600 = 450.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));  // origin at the bottom left
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Push(Finger(SDL_FINGERMOTION, 1002, 0.75f, 0.5f));
    Push(Finger(SDL_FINGERUP, 1001, 0.25f, 0.25f));
    Frame();
    // A lifted finger is still listed for the frame in which it ends, and leaves the list on the
    // next one.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // Moving from 0.5 to 0.75 of the width is 0.25 * 800 = 200 pixels.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(200, 0));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // A new finger takes the lowest free id.
    Push(Finger(SDL_FINGERDOWN, 1003, 0.1f, 0.9f));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // Finger 1001 gave up id 0, so the new finger takes it while standing second in the list. The
    // index of a touch and its fingerId are therefore not interchangeable.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_NEAR(Input::GetTouch(1).position.x, 80, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(1).position.y, 60, 1e-3f);
    // Losing focus cancels them.
    eng::SdlInputDevices::Instance().ReleaseAll();
    Frame();
    for (const auto& t : Input::Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
    // Canceled touches are reported for one frame, then dropped.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputDevicesTest, WithoutATouchScreenTheFreeMouseIsFingerZero) {
    // The mouse stands in for a finger only where there is no touch device, so on a machine with
    // one this test would not apply.
    if (SDL_GetNumTouchDevices() > 0) GTEST_SKIP() << "a touch screen is present";
    Push(MouseButton(SDL_BUTTON_LEFT, true, 100, 100));
    Frame();
    EXPECT_TRUE(eng::MouseMode::MouseIsTouch());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 500));
    // The press counts twice: as a touch and still as the left mouse button.
    EXPECT_TRUE(Input::GetMouseButton(0));
    Push(MouseMove(150, 100, 50, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(150, 500));
    Push(MouseButton(SDL_BUTTON_LEFT, false, 150, 100));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // While the game has the cursor captured the mouse is only the mouse.
    eng::MouseMode::SetCursorLocked(true);
    // The same click as before, now with the cursor locked, must reach only the button bindings.
    Push(MouseButton(SDL_BUTTON_LEFT, true, 100, 100));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetButton("UseEquipment"));
    EXPECT_FALSE(eng::MouseMode::MouseIsTouch());
    Push(MouseButton(SDL_BUTTON_LEFT, false, 100, 100));
    // The console frees it whatever the game asked.
    eng::MouseMode::SetOverlayOpen("console", true);
    EXPECT_FALSE(eng::MouseMode::CursorLocked());
    // Closing the overlay brings the lock back without a new request, so the game's wish is kept
    // while the overlay overrides it.
    eng::MouseMode::SetOverlayOpen("console", false);
    EXPECT_TRUE(eng::MouseMode::CursorLocked());
    // The mouse mode is static, so the lock is undone here for the tests that follow.
    eng::MouseMode::SetCursorLocked(false);
}

// The same names that keys and mouse buttons drive, such as "Jump" and "UseEquipment", must also
// answer to the gamepad.
TEST_F(SdlInputDevicesTest, GamepadSticksAndButtonsGoThroughTheBindings) {
    Push(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed away: up
    Push(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384));
    Push(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    Push(PadButton(SDL_CONTROLLER_BUTTON_A, true));
    Frame();
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1, 1e-4f);
    // Half deflection is 16384 / 32767, about 0.5. The dead zone of 0.19 is taken off and the
    // remaining 0.81 stretched back to a full range, giving about 0.383.
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), (0.5f - 0.19f) / 0.81f, 1e-3f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("UseEquipment"));  // the trigger pulled past half way
    Push(PadButton(SDL_CONTROLLER_BUTTON_A, false));
    Push(PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    // Axes hold their last value until a new event arrives, so the stick and the trigger have to
    // be sent back to 0 explicitly.
    Push(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
    Push(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Drop"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    EXPECT_FALSE(Input::GetButton("UseEquipment"));
}

}  // namespace
