/*
 * Switches panels in the main menu and checks the brush stroke that goes with each switch: the
 * arriving panel's stroke fills from 0 to 1 while the leaving one's empties. The fixture gives
 * each process its own settings directory, loads the menu and steps it by hand. The tests start a
 * switch, step some frames and read the stroke's fill, so the results depend on how much time was
 * stepped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/flow/MainPanelManager.h"
#include "game/menu/BrushSplash.h"
#include "tests/support/EnvOverride.h"

namespace {

using Tavrin::MainPanelManager;

// The real main menu, headless: panel 0 is home, 1 the settings.
class BrushSplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() / ("gloamwick_brush_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        m_DataDir.emplace("GLOAMWICK_DATA_DIR", m_Dir.string());
        ::setenv("GLOAMWICK_AUDIO", "null", 1);
        // The data directory must be set before the store is reopened, or the test would work on
        // other settings.
        eng::Settings::Reopen();
        engine = std::make_unique<eng::Engine>();
        ASSERT_TRUE(engine->Scenes().Load("MainMenu"));
        Frames(2);
        menu = eng::FindFirst<MainPanelManager>();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // The engine goes before the settings store, and the directory is removed last, when the
        // store is closed.
        engine.reset();
        eng::Settings::Close();
        m_DataDir.reset();
        ::unsetenv("GLOAMWICK_AUDIO");
        std::filesystem::remove_all(m_Dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.02f);
    }
    // Needs a panel that has both a BrushSplash and a stroke; neither pointer is checked here.
    eng::Image& Stroke(int panel) {
        eng::GameObject* p = menu->panels[static_cast<size_t>(panel)].get();
        return *p->GetComponent<Tavrin::BrushSplash>()->brush.get();
    }
    std::filesystem::path m_Dir;
    std::optional<testsupport::EnvOverride> m_DataDir;
    std::unique_ptr<eng::Engine> engine;
    MainPanelManager* menu = nullptr;
};

TEST_F(BrushSplashTest, ThePanelArrivingPaintsItsStrokeInAndTheLeavingOneWipesOff) {
    for (size_t i = 0; i < menu->panels.size(); ++i)
        ASSERT_NE(menu->panels[i]->GetComponent<Tavrin::BrushSplash>(), nullptr) << i;
    menu->PanelAnim(1);
    EXPECT_EQ(menu->nextBrush.get(), menu->panels[1]->GetComponent<Tavrin::BrushSplash>());
    EXPECT_EQ(menu->currentBrush.get(), menu->panels[0]->GetComponent<Tavrin::BrushSplash>());
    // Read before a frame has run: the switch itself must empty the arriving stroke, or it would
    // flash up full.
    EXPECT_FLOAT_EQ(Stroke(1).fillAmount, 0.0f);
    EXPECT_EQ(Stroke(1).fillOrigin, 0);
    // Five frames are 0.1 seconds, part of the way through; the 30 after them bring the total to
    // 0.7 seconds, by which time both strokes must have settled.
    Frames(5);
    const float midway = Stroke(1).fillAmount;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(Stroke(1).fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(Stroke(0).fillAmount, 0.0f);  // home's stroke wiped off
    // The leaving stroke has fill origin 1 where the arriving one has 0.
    EXPECT_EQ(Stroke(0).fillOrigin, 1);

    // Paging back paints home again.
    menu->PrevPage();
    Frames(30);
    EXPECT_FLOAT_EQ(Stroke(0).fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(Stroke(1).fillAmount, 0.0f);
}

TEST_F(BrushSplashTest, WithTheBrushOffOrWithoutAStrokeNothingPaints) {
    menu->enableBrushAnimation = false;
    menu->PanelAnim(1);
    EXPECT_FLOAT_EQ(Stroke(1).fillAmount, 1.0f);
    EXPECT_EQ(menu->nextBrush.get(), nullptr);
    // Back to panel 0, so that the second half starts from home.
    menu->PanelAnim(0);

    // A panel with no brush component and a brush with no stroke are both skipped.
    menu->enableBrushAnimation = true;
    menu->panels[1]->GetComponent<Tavrin::BrushSplash>()->brush.Reset(nullptr);
    eng::Destroy(menu->panels[2]->GetComponent<Tavrin::BrushSplash>());
    // A frame passes after Destroy before panel 2 is switched to.
    Frames(1);
    menu->PanelAnim(1);
    menu->PanelAnim(2);
    Frames(30);
    EXPECT_EQ(menu->currentPanelIndex, 2);
    // The index shows that the switch went through, and the null brush that panel 2 had nothing to
    // paint.
    EXPECT_EQ(menu->nextBrush.get(), nullptr);
}

}  // namespace
