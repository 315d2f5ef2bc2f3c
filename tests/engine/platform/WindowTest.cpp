#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/platform/WindowControl.h"

namespace {

// A window that does what it is told, or refuses like a display that cannot go full screen.
class FakeWindow : public eng::WindowControl {
public:
    explicit FakeWindow(bool fullscreen, bool refuses = false) : m_Full(fullscreen), m_Refuses(refuses) {}
    bool IsFullscreen() const override { return m_Full; }
    void SetFullscreen(bool on) override {
        ++calls;
        if (!m_Refuses) m_Full = on;
    }
    int calls = 0;

private:
    bool m_Full;
    bool m_Refuses;
};

TEST(WindowTest, WishesWithoutAWindowAreKeptAndAWindowReportsItsOwnState) {
    eng::Window::SetFullScreen(true);
    EXPECT_FALSE(eng::Window::HasWindow());
    EXPECT_TRUE(eng::Window::FullScreen());

    FakeWindow window(false);
    eng::Window::Attach(&window);
    EXPECT_TRUE(eng::Window::HasWindow());
    EXPECT_FALSE(eng::Window::FullScreen());  // the window opened as the command line said
    eng::Window::SetFullScreen(true);
    EXPECT_TRUE(window.IsFullscreen());
    eng::Window::SetFullScreen(true);
    EXPECT_EQ(window.calls, 1);   // asking for what is already so does not touch the window
    window.SetFullscreen(false);  // the player pressed F11
    EXPECT_FALSE(eng::Window::FullScreen());

    FakeWindow other(true);
    eng::Window::Detach(&other);  // not the attached one: nothing changes
    EXPECT_TRUE(eng::Window::HasWindow());
    eng::Window::Detach(&window);
    EXPECT_FALSE(eng::Window::HasWindow());
    EXPECT_FALSE(eng::Window::FullScreen());
}

TEST(WindowTest, ADisplayThatRefusesLeavesTheWindowAsItWas) {
    FakeWindow stubborn(false, true);
    eng::Window::Attach(&stubborn);
    eng::Window::SetFullScreen(true);
    EXPECT_EQ(stubborn.calls, 1);
    EXPECT_FALSE(eng::Window::FullScreen());
    eng::Window::Detach(&stubborn);
}

}  // namespace
