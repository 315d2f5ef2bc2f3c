#include "engine/input/Screen.h"

#include "engine/input/InputSystem.h"

namespace eng {

int Screen::Width() {
    return InputSystem::Current().ScreenWidth();
}
int Screen::Height() {
    return InputSystem::Current().ScreenHeight();
}
void Screen::SetSize(int width, int height) {
    InputSystem::Current().SetScreenSize(width, height);
}
void Screen::SetNeverSleep(bool neverSleep) {
    InputSystem::Current().SetNeverSleep(neverSleep);
}
bool Screen::NeverSleep() {
    return InputSystem::Current().NeverSleep();
}

namespace {
// A property of the device (or of the command line), not of one engine: the same for every run.
bool g_TouchControls = false;
int g_GamepadCount = 0;
}  // namespace

bool Screen::TouchControls() {
    return g_TouchControls;
}
void Screen::SetTouchControls(bool show) {
    g_TouchControls = show;
}
int Screen::GamepadCount() {
    return g_GamepadCount;
}
void Screen::SetGamepadCount(int count) {
    g_GamepadCount = count < 0 ? 0 : count;
}

}  // namespace eng
