#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace eng {

// What components read: this frame's input, fixed at the start of the frame. Named buttons and axes
// come from content/input.json; an unknown name reads as released / 0 and is reported once.
// While the in-game console holds the input (InputSystem::SetCaptured) everything reads idle, except
// the mouse position.
class Input {
public:
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);  // only in the frame it went down
    static bool GetButtonUp(std::string_view name);    // only in the frame it came up
    // Smoothed (keys ease in and fall back); -1..1 for keys and sticks, per-frame motion for the mouse.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool HasButton(std::string_view name);
    static bool HasAxis(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name: "w", "space", "left shift", "escape", "backquote", "f11".
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool AnyKey();
    static bool AnyKeyDown();
    // Text typed since the previous frame.
    static const std::string& InputString();

    // Pixels, origin at the bottom left.
    static Vector2 MousePosition();
    static Vector2 MouseDelta();
    static Vector2 MouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    // Drops the smoothed axis values (after a pause, a respawn).
    static void ResetInputAxes();

    static InputFeed& Feed();
    static InputBackend& Backend();
};

}  // namespace eng
