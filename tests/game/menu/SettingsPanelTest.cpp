/*
 * Works the main menu's settings panel as a player would and checks that a choice takes effect at
 * once, is stored, and returns at the next start. The fixture sets up a fresh settings store and a
 * fake window, and OpenMenu builds an engine and loads the menu. A test imitates a restart by
 * destroying the engine and building another, while store and window stay. Volumes are read back
 * from the mixer, and full screen from the fake window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowControl.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/GameSettings.h"
#include "game/menu/GameSettingsMenu.h"
#include "tests/support/EnvOverride.h"

namespace {

using eng::AudioGroup;
using Tavrin::GameSettings;

// Holds the full screen state as a plain flag. Tests also write the flag directly, to imitate a
// change that did not come from the menu.
class FakeWindow : public eng::WindowControl {
public:
    bool IsFullscreen() const override { return full; }
    void SetFullscreen(bool on) override { full = on; }
    bool full = false;
};

// The real main menu, headless, on a fresh settings store.
class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() /
                ("gloamwick_settingspanel_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        m_DataDir.emplace("GLOAMWICK_DATA_DIR", m_Dir.string());
        ::setenv("GLOAMWICK_AUDIO", "null", 1);
        eng::Settings::Reopen();
        // Attached before an engine exists, so the window is already there when the menu loads.
        eng::Window::Attach(&window);
    }
    void TearDown() override {
        // The engine must go while window and settings are still in place, since its objects may
        // use them until they are destroyed.
        engine.reset();
        eng::Window::Detach(&window);
        eng::Settings::Close();
        m_DataDir.reset();
        ::unsetenv("GLOAMWICK_AUDIO");
        std::filesystem::remove_all(m_Dir);
    }
    // Can be called again for a restart, once the old engine is reset. It looks the menu up anew,
    // because the earlier pointer dies with its engine. A failed ASSERT here ends only this
    // helper, not the test that called it.
    void OpenMenu() {
        engine = std::make_unique<eng::Engine>();
        ASSERT_TRUE(engine->Scenes().Load("MainMenu"));
        for (int i = 0; i < 3; ++i) engine->Step(0.02f);
        menu = eng::FindFirst<Tavrin::GameSettingsMenu>();
        ASSERT_NE(menu, nullptr);
    }
    // The settings panel is shut until its button opens it: found from the canvas.
    eng::GameObject* Panel(const std::string& path) {
        eng::GameObject* canvas = eng::GameObject::Find("Canvas");
        return canvas ? canvas->FindPath("Panels/Settings/" + path) : nullptr;
    }
    eng::Slider& Slider(const std::string& row) {
        eng::GameObject* o = Panel("Left/" + row + "/Slider");
        EXPECT_NE(o, nullptr) << row;
        return *o->GetComponent<eng::Slider>();
    }
    // A missing object gives a text that names the path, so a failed comparison shows which one
    // was not found.
    std::string Label(const std::string& path) {
        eng::GameObject* o = Panel(path);
        return o ? o->GetComponent<eng::Text>()->text : "(missing " + path + ")";
    }
    std::filesystem::path m_Dir;
    std::optional<testsupport::EnvOverride> m_DataDir;
    FakeWindow window;
    std::unique_ptr<eng::Engine> engine;
    Tavrin::GameSettingsMenu* menu = nullptr;
};

TEST_F(SettingsPanelTest, VolumeSlidersSetTheirGroupAtOnceAndAreStored) {
    OpenMenu();
    // The rows run in order on one mixer, so each also expects what the earlier rows left. After
    // the third, master is 0.6 while music stays 0.3 and effects 0.5: the master volume is not
    // multiplied into the group volumes.
    struct Case {
        const char* row;
        const char* key;
        float value;
        float master, music, effects;  // what the mixer holds afterwards
    } cases[] = {
        {"MusicVolume", GameSettings::kMusicVolume, 0.3f, 1.0f, 0.3f, 1.0f},
        {"EffectsVolume", GameSettings::kEffectsVolume, 0.5f, 1.0f, 0.3f, 0.5f},
        {"MasterVolume", GameSettings::kMasterVolume, 0.6f, 0.6f, 0.3f, 0.5f},
        {"MusicVolume", GameSettings::kMusicVolume, 0.0f, 0.6f, 0.0f, 0.5f},
    };
    eng::Audio& audio = eng::Audio::Current();
    for (const Case& c : cases) {
        Slider(c.row).SetValue(c.value);  // what dragging the slider does
        // The fallback of -1 matches no volume in the table, so a key that was never stored fails
        // the check.
        EXPECT_NEAR(eng::Settings::GetFloat(c.key, -1), c.value, 1e-6f) << c.row;
        EXPECT_NEAR(audio.MasterVolume(), c.master, 1e-6f) << c.row;
        EXPECT_NEAR(audio.GroupVolume(AudioGroup::Music), c.music, 1e-6f) << c.row;
        EXPECT_NEAR(audio.GroupVolume(AudioGroup::Effects), c.effects, 1e-6f) << c.row;
    }
    // The menu's own music follows the music slider.
    auto* music = eng::GameObject::Find("Music")->GetComponent<eng::AudioSource>();
    EXPECT_EQ(music->group, AudioGroup::Music);
    EXPECT_TRUE(music->IsPlaying());
    // The last row set music to 0, so the source's gain is 0 although it is still playing: muting
    // does not stop the music.
    EXPECT_EQ(audio.MixFor(*music, 1).sourceGain, 0.0f);

    // The next run starts with the stored volumes and the sliders show them.
    engine.reset();
    OpenMenu();
    // The mixer is fetched again, because the reference above was taken before the first engine
    // was destroyed.
    EXPECT_NEAR(eng::Audio::Current().GroupVolume(AudioGroup::Effects), 0.5f, 1e-6f);
    EXPECT_NEAR(eng::Audio::Current().GroupVolume(AudioGroup::Music), 0.0f, 1e-6f);
    EXPECT_NEAR(Slider("EffectsVolume").Value(), 0.5f, 1e-6f);
}

TEST_F(SettingsPanelTest, FullScreenSwitchesTheWindowAtOnceAndAgainAtTheNextStart) {
    // No choice stored: the window stays as the command line opened it.
    window.full = true;
    OpenMenu();
    EXPECT_TRUE(window.full);
    EXPECT_EQ(Label("Left/FullScreen/Label"), "Full screen: on");

    menu->ToggleFullScreen();
    EXPECT_FALSE(window.full);
    // With -1 as the fallback, a stored 0 for windowed can be told from no stored choice.
    EXPECT_EQ(eng::Settings::GetInt(GameSettings::kFullScreen, -1), 0);
    EXPECT_EQ(Label("Left/FullScreen/Label"), "Full screen: off");
    menu->ToggleFullScreen();
    EXPECT_TRUE(window.full);
    EXPECT_EQ(eng::Settings::GetInt(GameSettings::kFullScreen, -1), 1);
    // F11 switched the window behind the menu's back: the button flips what is on screen.
    window.full = false;
    // The stored value is still 1 while the window is windowed. Flipping the stored value would
    // give 0 and leave the window as it is; flipping the window's state gives full screen.
    menu->ToggleFullScreen();
    EXPECT_TRUE(window.full);
    EXPECT_EQ(Label("Left/FullScreen/Label"), "Full screen: on");

    // F11 left the window windowed; the stored choice puts it back when the game starts again.
    window.full = false;
    engine.reset();
    // The menu is not loaded this time, so the change back to full screen cannot be its doing.
    engine = std::make_unique<eng::Engine>();
    GameSettings::ApplyStored();
    EXPECT_TRUE(window.full);
}

TEST_F(SettingsPanelTest, TheMenuKeepsTheScreenAwake) {
    engine = std::make_unique<eng::Engine>();
    EXPECT_FALSE(eng::Screen::NeverSleep());
    ASSERT_TRUE(engine->Scenes().Load("MainMenu"));
    // Checked without a step in between, so the request must be made while the scene loads.
    EXPECT_TRUE(eng::Screen::NeverSleep());
}

}  // namespace
