/*
 * Runs the main menu in an SDL window on a private X display and checks what a headless run
 * cannot: the screen saver and the switch to full screen. SetUp opens the backend on a fresh
 * settings store, and skips the test where the display cannot start. Frames then drives window and
 * engine in step, while the test compares the menu's requests with SDL's own state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <SDL.h>

#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/render/SdlDesktopBackend.h"
#include "engine/render/XvfbDisplay.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/menu/GameSettings.h"
#include "game/menu/GameSettingsMenu.h"
#include "support/WindowShot.h"
#include "tests/support/EnvOverride.h"

// Mesa and D-Bus keep a few allocations for the whole process (see the engine's window tests).
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its unmangled name, hence the C linkage. Each line
    // of the text is one pattern, and leaks whose stack matches it are not reported.
    return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libGLX_mesa.so\n";
}

namespace {

// The main menu in a real window on a private display.
class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_X.Ok()) GTEST_SKIP() << m_X.Reason();
        m_Dir =
            std::filesystem::temp_directory_path() / ("gloamwick_menuwindow_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        m_DataDir.emplace("GLOAMWICK_DATA_DIR", m_Dir.string());
        ::setenv("GLOAMWICK_AUDIO", "null", 1);
        eng::Settings::Reopen();
        m_Backend = eng::CreateDesktopBackend();
        ASSERT_TRUE(m_Backend) << "no desktop backend registered";
        std::string error;
        ASSERT_TRUE(m_Backend->Open({}, &error)) << error;
        testsupport::PinGlDriver();
        sdl = dynamic_cast<eng::SdlDesktopBackend*>(m_Backend.get());
        ASSERT_NE(sdl, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, so the backend may still be null
        // here.
        if (m_Backend) m_Backend->Close();
        eng::Settings::Close();
        m_DataDir.reset();
        ::unsetenv("GLOAMWICK_AUDIO");
        std::filesystem::remove_all(m_Dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Events come first so that the step sees this frame's input, and Present shows what
            // the step produced.
            m_Backend->PumpEvents();
            engine.Step(1.0f / 60);
            m_Backend->Present();
        }
    }
    // Members are destroyed in reverse order, so being declared first keeps the display alive
    // until the engine and backend are gone.
    XvfbDisplay m_X;
    std::filesystem::path m_Dir;
    std::optional<testsupport::EnvOverride> m_DataDir;
    eng::Engine engine;
    std::unique_ptr<eng::DesktopBackend> m_Backend;
    eng::SdlDesktopBackend* sdl = nullptr;
};

TEST_F(MenuWindowTest, TheMenuKeepsTheScreenAwakeAndSwitchesFullScreenAtOnce) {
    EXPECT_TRUE(eng::Window::HasWindow());
    Frames(1);
    // Before the menu asks, the screen may sleep as the desktop likes.
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    ASSERT_TRUE(engine.Scenes().Load("MainMenu"));
    Frames(2);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);

    auto* menu = eng::FindFirst<Tavrin::GameSettingsMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(sdl->IsFullscreen());
    menu->ToggleFullScreen();
    EXPECT_TRUE(sdl->IsFullscreen());
    Frames(2);
    menu->ToggleFullScreen();
    EXPECT_FALSE(sdl->IsFullscreen());

    // The stored choice is put back on a window that F11 changed, as the next start does.
    menu->ToggleFullScreen();
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    // Only events are pumped, with no engine step. The toggle before had stored full screen; F11
    // changes the window but not that choice, so ApplyStored can bring it back.
    m_Backend->PumpEvents();
    EXPECT_FALSE(sdl->IsFullscreen());
    Tavrin::GameSettings::ApplyStored();
    EXPECT_TRUE(sdl->IsFullscreen());
    // TearDown closes the backend again, so Close has to bear a second call.
    m_Backend->Close();
    EXPECT_FALSE(eng::Window::HasWindow());
}

}  // namespace
