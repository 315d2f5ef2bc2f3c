#pragma once
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace eng {

class InputSystem;

// Scripted input for tests and console scripts. Every change shows in the snapshot at the start of
// the next frame, together with whatever devices report.
class InputFeed {
public:
    explicit InputFeed(InputSystem& system) : m_System(system) {}

    // A named button ("Jump") or a key name ("space", "mouse 0"); false when the name is neither.
    // Press: down in the next frame, up in the one after. Hold: down until released.
    bool Press(std::string_view buttonOrKey);
    bool Hold(std::string_view buttonOrKey);
    bool Release(std::string_view buttonOrKey);
    // Any button name, bound or not.
    void PressButton(std::string_view name);
    void HoldButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    // A printable key pressed this way also types its character.
    void PressKey(KeyCode key);
    void HoldKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void Type(std::string_view text);

    // Replaces the axis (GetAxis and GetAxisRaw) until cleared.
    void SetAxis(std::string_view name, float value);
    void ClearAxis(std::string_view name);
    void ClearAxes();
    // Mouse motion in pixels (y up) for the next frame: drives "Mouse X" / "Mouse Y".
    void AddLook(float dx, float dy);
    void AddScroll(float notches);
    void SetMousePosition(Vector2 position);

    // Fingers, in screen pixels with the origin at the bottom left. False when the finger is already
    // down (begin) or not down (move, end).
    bool BeginTouch(int fingerId, Vector2 position);
    bool MoveTouch(int fingerId, Vector2 position);
    bool EndTouch(int fingerId);
    bool CancelTouch(int fingerId);

    void SetScreen(int width, int height);
    // Lets go of every scripted button, key, axis and finger.
    void ReleaseAll();

private:
    InputSystem& m_System;
};

}  // namespace eng
