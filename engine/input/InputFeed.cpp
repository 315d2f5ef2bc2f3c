/*
 * Scripted input is written straight into InputSystem's private state, where it waits until
 * TakeSnapshot merges it with what devices report. Taps, typed text and motion are used up by one
 * snapshot, while holds and axis overrides stay until they are let go. Press, Hold and Release try
 * a name as a button first and as a key second.
 */
#include "engine/input/InputFeed.h"

#include "engine/input/InputSystem.h"

namespace eng {
namespace {
// Printable ASCII runs from 32 to 126. Letter and digit key codes equal their characters, so 'a'
// (97) can go into the typed text as it is.
bool Printable(KeyCode k) {
    return static_cast<int>(k) >= 32 && static_cast<int>(k) < 127;
}
}  // namespace

bool InputFeed::Press(std::string_view name) {
    // Button names must match exactly while key names match in any case; a button called "space"
    // hides the key of that name.
    if (m_System.ButtonIndex(name) >= 0) {
        PressButton(name);
        return true;
    }
    const KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None) return false;
    PressKey(k);
    return true;
}

bool InputFeed::Hold(std::string_view name) {
    if (m_System.ButtonIndex(name) >= 0) {
        HoldButton(name);
        return true;
    }
    const KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None) return false;
    HoldKey(k);
    return true;
}

bool InputFeed::Release(std::string_view name) {
    if (m_System.ButtonIndex(name) >= 0) {
        ReleaseButton(name);
        return true;
    }
    const KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None) return false;
    ReleaseKey(k);
    return true;
}

void InputFeed::PressButton(std::string_view name) {
    m_System.m_FeedButtons[static_cast<size_t>(m_System.EnsureButton(name))].tapped = true;
}

void InputFeed::HoldButton(std::string_view name) {
    auto& b = m_System.m_FeedButtons[static_cast<size_t>(m_System.EnsureButton(name))];
    // Setting tapped as well keeps the button down for one frame even when it is released before
    // the next snapshot.
    b.held = b.tapped = true;
}

void InputFeed::ReleaseButton(std::string_view name) {
    // Looked up without EnsureButton, so releasing an unknown name adds no button.
    if (int i = m_System.ButtonIndex(name); i >= 0)
        m_System.m_FeedButtons[static_cast<size_t>(i)].held = false;
}

void InputFeed::PressKey(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k <= 0 || k >= kKeyCodeCount) return;
    m_System.m_Scripted.tapped.set(static_cast<size_t>(k));
    if (Printable(key)) m_System.m_Scripted.typed += static_cast<char>(k);
}

void InputFeed::HoldKey(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k <= 0 || k >= kKeyCodeCount) return;
    // Tested before held is set: holding a key that is already held types nothing more, whereas
    // two PressKey calls type twice.
    if (!m_System.m_Scripted.held[static_cast<size_t>(k)] && Printable(key))
        m_System.m_Scripted.typed += static_cast<char>(k);
    m_System.m_Scripted.held.set(static_cast<size_t>(k));
    m_System.m_Scripted.tapped.set(static_cast<size_t>(k));
}

void InputFeed::ReleaseKey(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k <= 0 || k >= kKeyCodeCount) return;
    m_System.m_Scripted.held.reset(static_cast<size_t>(k));
}

void InputFeed::Type(std::string_view text) {
    m_System.m_Scripted.typed += text;
}

void InputFeed::SetAxis(std::string_view name, float value) {
    // TakeSnapshot skips an override whose axis has no index, so an unbound name has to be
    // registered here.
    m_System.EnsureAxis(name);
    m_System.m_AxisOverride[std::string(name)] = value;
}

void InputFeed::ClearAxis(std::string_view name) {
    if (auto it = m_System.m_AxisOverride.find(name); it != m_System.m_AxisOverride.end())
        m_System.m_AxisOverride.erase(it);
}

void InputFeed::ClearAxes() {
    m_System.m_AxisOverride.clear();
}

void InputFeed::AddLook(float dx, float dy) {
    m_System.m_Scripted.mouseDelta += Vector2(dx, dy);
}

void InputFeed::AddScroll(float notches) {
    m_System.m_Scripted.wheel.y += notches;
}

void InputFeed::SetMousePosition(Vector2 position) {
    m_System.m_MousePosition = position;
}

bool InputFeed::BeginTouch(int fingerId, Vector2 position) {
    return m_System.m_ScriptTouches.Begin(fingerId, position);
}

bool InputFeed::MoveTouch(int fingerId, Vector2 position) {
    return m_System.m_ScriptTouches.Move(fingerId, position);
}

bool InputFeed::EndTouch(int fingerId) {
    return m_System.m_ScriptTouches.End(fingerId, false);
}

bool InputFeed::CancelTouch(int fingerId) {
    return m_System.m_ScriptTouches.End(fingerId, true);
}

void InputFeed::SetScreen(int width, int height) {
    m_System.SetScreenSize(width, height);
}

// Taps, text and motion still waiting for a snapshot are kept and show in the next frame.
void InputFeed::ReleaseAll() {
    m_System.m_Scripted.held.reset();
    for (auto& b : m_System.m_FeedButtons) b.held = false;
    m_System.m_AxisOverride.clear();
    m_System.m_ScriptTouches.EndAll(false);
}

}  // namespace eng
