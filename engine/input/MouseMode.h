#pragma once
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Subsystem.h"

namespace eng {

// How the desktop mouse is used. While playing, the game locks the cursor: it is hidden and the
// mouse only turns the view. Open overlays (a menu, the console) free it again whatever the game
// asked. A free mouse points at the interface; without a touch screen its left button also acts as
// finger 0, so the on-screen controls work as on a phone.
class MouseMode : public Subsystem {
public:
    // The game's wish.
    static void SetCursorLocked(bool locked);
    static bool CursorLockRequested();
    // An overlay that needs the cursor, by name ("console", "pause menu").
    static void SetOverlayOpen(std::string_view overlay, bool open);
    // What the device backend applies: locked when asked and no overlay is open.
    static bool CursorLocked();

    // Set by the device backend while the mouse's left button is reported as finger 0.
    static void SetMouseIsTouch(bool mouseIsTouch);
    static bool MouseIsTouch();

    // The device backend that captures the cursor; told whenever CursorLocked() changes.
    using Applier = void (*)(bool locked);
    static void SetApplier(Applier applier);

private:
    static MouseMode* Instance();
    static void Apply(bool before);
    bool m_Locked = false;
    bool m_MouseIsTouch = false;
    std::set<std::string, std::less<>> m_Overlays;
};

}  // namespace eng
