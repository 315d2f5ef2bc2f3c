#pragma once

namespace eng {

// What the game may ask of the window it runs in; the desktop window implements it while open.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool on) = 0;
};

}  // namespace eng
