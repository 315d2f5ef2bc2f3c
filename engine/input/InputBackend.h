#pragma once
#include <string_view>

#include "engine/input/GamepadAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace eng {

class InputSystem;

// What a device backend (the desktop window, a phone) reports, as it happens. Everything lands in
// the snapshot taken at the start of the next frame. Positions are screen pixels with the origin at
// the bottom left (a window backend turns its top-left y into height - y).
class InputBackend {
public:
    explicit InputBackend(InputSystem& system) : m_System(system) {}

    void KeyEvent(KeyCode key, bool down);
    // By name ("left shift", "Escape", "`"); false for a name the engine does not know.
    bool KeyEvent(std::string_view name, bool down);
    void TextInput(std::string_view utf8);
    void MouseMoved(float x, float y);
    // Relative motion in pixels, y positive up (also while the cursor is captured).
    void MouseMotion(float dx, float dy);
    // 0 left, 1 right, 2 middle, 3 and 4 side buttons.
    void MouseButton(int button, bool down);
    // Wheel notches; y positive away from the user.
    void MouseWheel(float dx, float dy);
    void TouchEvent(int fingerId, TouchPhase phase, float x, float y);
    // 0..14 in the order of KeyCode::GamepadA..GamepadDpadRight.
    void GamepadButton(int button, bool down);
    // Sticks -1..1 with y positive up, triggers 0..1.
    void GamepadAxisValue(GamepadAxis axis, float value);
    void ScreenSize(int width, int height);
    // Focus lost or device gone: nothing stays held, fingers are cancelled.
    void ReleaseAll();

    // A window point (origin top left, y down) in the engine's screen pixels (origin bottom left).
    static Vector2 FromTopLeft(float x, float y);

private:
    InputSystem& m_System;
};

}  // namespace eng
