/*
 * Routes full-screen requests to the one attached window, or keeps them as a wish while none is
 * attached. Attach() and Detach() both copy the window's state into that wish, so a wish set
 * earlier is overwritten on attach, not applied.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/WindowControl.h"

namespace eng {
namespace {
// The app has one window at most, whichever engine draws in it.
WindowControl* g_Window = nullptr;
bool g_FullScreenWish = false;
}  // namespace

void Window::SetFullScreen(bool on) {
    g_FullScreenWish = on;
    if (!g_Window || g_Window->IsFullscreen() == on) return;
    g_Window->SetFullscreen(on);
    if (g_Window->IsFullscreen() != on)
        Log::Warning("Window: stays {} (the display refused the change)", on ? "windowed" : "full screen");
}

bool Window::FullScreen() {
    return g_Window ? g_Window->IsFullscreen() : g_FullScreenWish;
}

bool Window::HasWindow() {
    return g_Window != nullptr;
}

void Window::Attach(WindowControl* window) {
    g_Window = window;
    if (window) g_FullScreenWish = window->IsFullscreen();
}

void Window::Detach(WindowControl* window) {
    // A late call from a window that has already been replaced must not detach its successor.
    if (g_Window != window) return;
    g_FullScreenWish = window->IsFullscreen();
    g_Window = nullptr;
}

}  // namespace eng
