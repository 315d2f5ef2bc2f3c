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
};

}  // namespace eng
