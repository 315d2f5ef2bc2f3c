#pragma once

namespace eng {

class WindowControl;

// The game's way to its window: full screen or not. The window attaches itself while it is open;
// without one (headless runs, before the window opens) the wish is kept and reported back, so
// that the settings read the same everywhere.
class Window {
public:
    static void SetFullScreen(bool on);
    // The window's own state when one is open (F11 may have changed it), else the last wish.
    static bool FullScreen();
    static bool HasWindow();

    // Window side. Attaching takes over the window's current state as the wish.
    static void Attach(WindowControl* window);
    static void Detach(WindowControl* window);
};

}  // namespace eng
