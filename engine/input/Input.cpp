/*
 * Answers the game's input queries from whichever InputSystem is current at the time of the call.
 * Names are first resolved to a button index, axis index or KeyCode, and an unknown one is
 * reported. Held state, axes, text and motion are masked by Captured(), while down and up edges
 * are masked by EdgesHidden(), a separate condition. Mouse buttons are mapped to KeyCodes and take
 * the same path as keys.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace eng {
namespace {

InputSystem& Sys() {
    return InputSystem::Current();
}

// Runs before the callers' capture checks, so an unknown name is reported even while the console
// holds the input.
int Button(std::string_view name) {
    InputSystem& s = Sys();
    const int i = s.ButtonIndex(name);
    if (i < 0) s.ReportUnknown("button", name);
    return i;
}

KeyCode Key(std::string_view name) {
    const KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None) Sys().ReportUnknown("key", name);
    return k;
}

// The in-game console holds the input: the game sees it idle.
bool Captured() {
    return Sys().Captured();
}
// Kept apart from Captured() because an edge compares two frames, so hiding it is decided by its
// own flag.
bool EdgesShown() {
    return !Sys().EdgesHidden();
}

// Relies on the five mouse codes being consecutive: button 2 becomes Mouse0 + 2. Other numbers
// become None.
KeyCode MouseKey(int button) {
    if (button < 0 || button > 4) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace

bool Input::GetButton(std::string_view name) {
    const int i = Button(name);
    return i >= 0 && !Captured() && Sys().Button(i);
}

bool Input::GetButtonDown(std::string_view name) {
    const int i = Button(name);
    // Down in this frame and not in the one before; a button held through both gives false.
    return i >= 0 && EdgesShown() && Sys().Button(i) && !Sys().ButtonBefore(i);
}

bool Input::GetButtonUp(std::string_view name) {
    const int i = Button(name);
    return i >= 0 && EdgesShown() && !Sys().Button(i) && Sys().ButtonBefore(i);
}

float Input::GetAxis(std::string_view name) {
    InputSystem& s = Sys();
    const int i = s.AxisIndex(name);
    if (i < 0) {
        s.ReportUnknown("axis", name);
        return 0;
    }
    return Captured() ? 0.0f : s.Axis(i);
}

float Input::GetAxisRaw(std::string_view name) {
    InputSystem& s = Sys();
    const int i = s.AxisIndex(name);
    if (i < 0) {
        s.ReportUnknown("axis", name);
        return 0;
    }
    return Captured() ? 0.0f : s.AxisRaw(i);
}

bool Input::HasButton(std::string_view name) {
    return Sys().ButtonIndex(name) >= 0;
}
bool Input::HasAxis(std::string_view name) {
    return Sys().AxisIndex(name) >= 0;
}

bool Input::GetKey(KeyCode key) {
    return !Captured() && Sys().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return EdgesShown() && Sys().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return EdgesShown() && Sys().KeyUp(key);
}
bool Input::GetKey(std::string_view name) {
    return GetKey(Key(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(Key(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(Key(name));
}
bool Input::AnyKey() {
    return !Captured() && Sys().AnyKey();
}
bool Input::AnyKeyDown() {
    return EdgesShown() && Sys().AnyKeyDown();
}
const std::string& Input::InputString() {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::string kNone;
    return Captured() ? kNone : Sys().TypedText();
}

Vector2 Input::MousePosition() {
    return Sys().MousePosition();
}
Vector2 Input::MouseDelta() {
    return Captured() ? Vector2(0) : Sys().MouseDelta();
}
Vector2 Input::MouseScrollDelta() {
    return Captured() ? Vector2(0) : Sys().MouseScroll();
}
bool Input::GetMouseButton(int button) {
    return GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return GetKeyUp(MouseKey(button));
}

int Input::TouchCount() {
    return static_cast<int>(Touches().size());
}

// An index out of range logs an error and returns a default Touch. The list is empty while input
// is captured, so even index 0 is out of range then; check TouchCount() first.
Touch Input::GetTouch(int index) {
    const auto& t = Touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("input: touch {} asked for, {} touch{} this frame", index, t.size(),
                   t.size() == 1 ? "" : "es");
        return Touch{};
    }
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    static const std::vector<Touch> kNone;
    return Captured() ? kNone : Sys().Touches();
}

void Input::ResetInputAxes() {
    Sys().ResetAxes();
}

InputFeed& Input::Feed() {
    return Sys().Feed();
}
InputBackend& Input::Backend() {
    return Sys().Backend();
}

}  // namespace eng
