#pragma once

namespace eng {

// The size of the screen (the window on desktop) in pixels. Headless runs set it themselves.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    // Keep the device awake while playing (phones); recorded on desktop.
    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep();
    // Whether the on-screen touch controls are wanted (a phone, or --touch on desktop).
    static bool TouchControls();
    static void SetTouchControls(bool show);
    // Gamepads connected now (the device backend keeps it); the on-screen controls hide while one is.
    static int GamepadCount();
    static void SetGamepadCount(int count);
};

}  // namespace eng
