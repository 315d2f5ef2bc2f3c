/*
 * Gathers device events as they arrive in the InputSystem's device state, writing its members
 * directly. Keys, mouse buttons and gamepad buttons share one set of bits indexed by KeyCode.
 * Motion, wheel and text add up over events, while cursor position and gamepad axes keep only the
 * latest value. Button and axis numbers out of range are dropped without a report.
 */
#include "engine/input/InputBackend.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace eng {

void InputBackend::KeyEvent(KeyCode key, bool down) {
    const int k = static_cast<int>(key);
    if (k <= 0 || k >= kKeyCodeCount) return;
    auto& d = m_System.m_Device;
    if (down) {
        d.held.set(static_cast<size_t>(k));
        // Release clears held but not tapped, so a press and release that both arrive between two
        // snapshots still leave a mark.
        d.tapped.set(static_cast<size_t>(k));
    } else {
        d.held.reset(static_cast<size_t>(k));
    }
}

bool InputBackend::KeyEvent(std::string_view name, bool down) {
    const KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None) return false;
    KeyEvent(k, down);
    return true;
}

void InputBackend::TextInput(std::string_view utf8) {
    m_System.m_Device.typed += utf8;
}

void InputBackend::MouseMoved(float x, float y) {
    m_System.m_MousePosition = Vector2(x, y);
}

void InputBackend::MouseMotion(float dx, float dy) {
    m_System.m_Device.mouseDelta += Vector2(dx, dy);
}

void InputBackend::MouseButton(int button, bool down) {
    if (button < 0 || button > 4) return;
    KeyEvent(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down);
}

void InputBackend::MouseWheel(float dx, float dy) {
    m_System.m_Device.wheel += Vector2(dx, dy);
}

void InputBackend::TouchEvent(int fingerId, TouchPhase phase, float x, float y) {
    TouchTracker& t = m_System.m_DeviceTouches;
    const Vector2 p(x, y);
    switch (phase) {
        case TouchPhase::Began:
            // Falls back to a move when the tracker does not accept a new touch; the Moved case
            // does the reverse, so a lost event does not lose the finger.
            if (!t.Begin(fingerId, p)) t.Move(fingerId, p);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!t.Move(fingerId, p)) t.Begin(fingerId, p);
            break;
        case TouchPhase::Ended:
            // The lift-off position is recorded before the touch ends; a cancelled touch keeps its
            // last one.
            t.Move(fingerId, p);
            t.End(fingerId, false);
            break;
        case TouchPhase::Canceled:
            t.End(fingerId, true);
            break;
    }
}

void InputBackend::GamepadButton(int button, bool down) {
    if (button < 0 || button >= kGamepadButtonCount) return;
    // Relies on the gamepad codes following GamepadA without gaps, in button order.
    KeyEvent(static_cast<KeyCode>(static_cast<int>(KeyCode::GamepadA) + button), down);
}

void InputBackend::GamepadAxisValue(GamepadAxis axis, float value) {
    const int a = static_cast<int>(axis);
    if (a < 0 || a >= kGamepadAxisCount) return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // A value of -0.2 stays as it is on a stick but becomes 0 on a trigger.
    m_System.m_Pad[a] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void InputBackend::ScreenSize(int width, int height) {
    m_System.SetScreenSize(width, height);
}

Vector2 InputBackend::FromTopLeft(float x, float y) {
    // With a height of 1080, y = 100 from the top becomes 980 from the bottom.
    return Vector2(x, static_cast<float>(InputSystem::Current().ScreenHeight()) - y);
}

void InputBackend::ReleaseAll() {
    m_System.m_Device.held.reset();
    std::fill(std::begin(m_System.m_Pad), std::end(m_System.m_Pad), 0.0f);
    m_System.m_DeviceTouches.EndAll(true);
}

}  // namespace eng
