/*
 * Draws the player and the interface in a real window on a virtual X display and judges the HUD by
 * the pixels of screenshots. SetUp opens the display and the window, loads the scene and clears
 * the opening black; Frames then steps and presents, and Take copies the window into a Shot, whose
 * helpers measure brightness and count red pixels. Widget rectangles say where to look, so a test
 * must run Frames after a change and before Take. Without a usable display the tests are skipped,
 * not failed.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/PngFile.h"
#include "engine/render/XvfbDisplay.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"
#include "game/player/FirstPersonCamera.h"
#include "game/player/HealthEventData.h"
#include "game/ui/ScreenFader.h"
#include "support/WindowShot.h"

// Mesa and D-Bus keep a few allocations for the whole process (see the engine's window tests).
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its exact name, hence the C linkage. Each leak: line
    // silences reports whose stack matches that library.
    return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libGLX_mesa.so\n";
}

namespace {

// A screenshot as rows of 4-byte pixels, red first. At does no range check, so callers keep x and
// y inside the picture: in a shot 1280 wide, pixel (2, 1) starts at byte (1280 + 2) * 4 = 5128.
struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    const std::uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    float Luma(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        // The weights add up to 1, so the result runs from 0 for black to 255 for white.
        return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    }
    // Pixels of a box where red clearly leads.
    int RedIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        // Both ends are included. RedRun clips x to the picture but not y, so the rows have to lie
        // inside it.
        for (int y = y0; y <= y1; ++y) n += RedRun(y, x0, x1);
        return n;
    }
    // Pixels of one row between x0 and x1 where red clearly leads.
    int RedRun(int y, int x0, int x1) const {
        int n = 0;
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) {
            const std::uint8_t* p = At(x, y);
            // The lead over green keeps white, grey and yellow out, however bright they are; the
            // floor of 100 leaves out very dark reds.
            if (p[0] > 100 && p[0] > p[1] + 60) ++n;
        }
        return n;
    }
};

// The shipped interface over the player's view of an empty, unlit floor: black behind the HUD.
class InterfaceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_X.Ok()) GTEST_SKIP() << m_X.Reason();
        m_Backend = eng::CreateDesktopBackend();
        ASSERT_TRUE(m_Backend) << "no desktop backend registered";
        std::string error;
        ASSERT_TRUE(m_Backend->Open({}, &error)) << error;
        testsupport::PinGlDriver();
        ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "HudWindow", "objects": [
          {"name": "Floor", "static": true, "position": [0, -0.5, 0],
           "components": [{"type": "eng::BoxCollider", "size": [20, 1, 20]}]},
          {"template": "templates/player.json", "name": "Player"},
          {"template": "templates/interface.json", "name": "Interface"}]})",
                                                 "hud-window.json"));
        // Gives the components their first frames, so that the fader has started before it is
        // stopped below.
        Frames(2);
        // The fader's opening black is not what these tests look at.
        auto* fader = eng::FindFirst<Tavrin::UserInterface::ScreenFader>();
        ASSERT_NE(fader, nullptr);
        // The routines stop first; a fade still running would write its own alpha over the zero on
        // the next frame.
        fader->StopAllRoutines();
        fader->m_Image->color.a = 0;
        player = eng::FindFirst<Tavrin::Player>();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when no backend was ever created.
        if (m_Backend) m_Backend->Close();
    }
    // Events come before the step so that it sees them, and presenting comes last so that a shot
    // taken afterwards shows the newest state.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_Backend->PumpEvents();
            engine.Step(1.0f / 60);
            m_Backend->Present();
        }
    }
    Shot Take(const std::string& name) {
        Shot s;
        EXPECT_TRUE(testsupport::TakeWindowShot(*m_Backend, name, s.w, s.h, s.px));
        return s;
    }
    // Gives the widget's rectangle in screen pixels, or an empty one with a recorded failure when
    // the path is wrong.
    eng::Rect ScreenRectOf(const std::string& path) {
        eng::GameObject* o = eng::GameObject::Find("Interface")->FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<eng::UiRect>()->ScreenRect() : eng::Rect{};
    }

    // Members are destroyed in reverse order, so the display, declared first, outlives the engine
    // and the window that draws on it.
    XvfbDisplay m_X;
    eng::Engine engine;
    std::unique_ptr<eng::DesktopBackend> m_Backend;
    Tavrin::Player* player = nullptr;
};

TEST_F(InterfaceWindowTest, CrosshairSitsAtTheScreenCentre) {
    Frames(2);
    const Shot s = Take("gloamwick-hud-crosshair.png");
    ASSERT_EQ(s.w, 1280);
    ASSERT_EQ(s.h, 720);
    // (640, 360) is the middle of 1280 by 720. The four points 40 pixels out must be dark, so a
    // large bright patch over the centre does not pass for the dot.
    EXPECT_GT(s.Luma(640, 360), 170) << "the dot";
    for (const auto& [dx, dy] : {std::pair{40, 0}, {-40, 0}, {0, 40}, {0, -40}})
        EXPECT_LT(s.Luma(640 + dx, 360 + dy), 60) << "dark around it at " << dx << "," << dy;
}

TEST_F(InterfaceWindowTest, HealthBarShowsSixtyPercentAfterAFortyPointHit) {
    const eng::Rect bar = ScreenRectOf("Hud/Vitals/HealthBar/Fill");
    const int y = static_cast<int>(bar.y + bar.height / 2);
    // Four pixels of margin on each side catch a fill that is drawn too wide.
    const int x0 = static_cast<int>(bar.x) - 4, x1 = static_cast<int>(bar.x + bar.width) + 4;
    Frames(2);
    const int full = Take("gloamwick-hud-health-full.png").RedRun(y, x0, x1);
    EXPECT_NEAR(full, bar.width, 4) << "the whole fill is red at full health";

    player->ChangeHealth.Try(Tavrin::HealthEventData(-40, nullptr));
    Frames(2);
    const int hurt = Take("gloamwick-hud-health-60.png").RedRun(y, x0, x1);
    // Compared with the full bar as measured, not with its nominal width, so soft edges affect
    // both counts alike.
    EXPECT_NEAR(static_cast<float>(hurt) / static_cast<float>(full), 0.6f, 0.02f);
}

// A hit from the player's left turns the arrow to the left of the crosshair, and the other way round.
TEST_F(InterfaceWindowTest, DamageArrowPointsToTheSideOfTheHit) {
    const eng::Vector3 forward =
        player->Camera() ? player->Camera()->transform().Forward() : eng::Vector3(0, 0, 1);
    // The level view direction crossed with up points to the player's left; a side of -1 turns it
    // to the right.
    const eng::Vector3 left =
        glm::cross(glm::normalize(eng::Vector3(forward.x, 0, forward.z)), eng::Vector3(0, 1, 0));
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "from the left" : "from the right");
        player->Health.Set(100);
        Tavrin::HealthEventData hit(-20, nullptr);
        hit.HitPoint = player->transform().Position() + left * (5.0f * side);
        player->ChangeHealth.Try(hit);
        // A quarter of a second, long enough for the arrow to have faded in.
        Frames(15);
        const Shot s = Take(side > 0 ? "gloamwick-hud-hit-left.png" : "gloamwick-hud-hit-right.png");
        // Two mirrored boxes, x from 440 to 540 and from 740 to 840, at the height of the
        // crosshair. The far box may hold less than a tenth of the near one's red, so a redness
        // spread evenly over the screen fails the test.
        const int onLeft = s.RedIn(640 - 200, 360 - 80, 640 - 100, 360 + 80);
        const int onRight = s.RedIn(640 + 100, 360 - 80, 640 + 200, 360 + 80);
        if (side > 0) {
            EXPECT_GT(onLeft, 300);
            EXPECT_LT(onRight, onLeft / 10);
        } else {
            EXPECT_GT(onRight, 300);
            EXPECT_LT(onLeft, onRight / 10);
        }
        Frames(1);
    }
}

}  // namespace

namespace {

// Tab opens the inventory over the dark view: the cells of held items show their pictures, the
// empty cells only their frames.
TEST_F(InterfaceWindowTest, InventoryOpenedWithTabShowsTheHeldItemsIcons) {
    Tavrin::Inventory* inventory = player->Inventory();
    ASSERT_EQ(inventory->AddItem("Pistol", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    ASSERT_EQ(inventory->AddItem("Medkit", 1, Tavrin::ItemContainerFlags::Storage), 1);
    eng::Input::Feed().PressButton("Inventory");
    Frames(3);
    const Shot s = Take("gloamwick-hud-inventory.png");
    // Distinct colours inside a cell's picture area, a rough measure of a drawn icon.
    auto busy = [&](const std::string& path) {
        // The rectangle is shrunk by 4 pixels on each side to keep the cell's frame out of the
        // count.
        const eng::Rect r = ScreenRectOf(path);
        int n = 0;
        for (int y = static_cast<int>(r.y) + 4; y < static_cast<int>(r.y + r.height) - 4; ++y)
            for (int x = static_cast<int>(r.x) + 4; x < static_cast<int>(r.x + r.width) - 4; ++x) {
                // Skips what lies outside the shot, since At does not check its arguments.
                if (y < 0 || y >= s.h || x < 0 || x >= s.w) continue;
                const std::uint8_t* p = s.At(x, y);
                // Counts pixels that are clearly coloured or bright in red; dark grey background
                // fails all three tests.
                if (std::abs(p[0] - p[1]) > 40 || std::abs(p[1] - p[2]) > 40 || p[0] > 200) ++n;
            }
        return n;
    };
    const int pistol = busy("Inventory/Panel/Holster/Slots/Cell 0/Icon");
    const int medkit = busy("Inventory/Panel/Backpack/Slots/Cell 0/Icon");
    // Only one item went into the holster, so its fourth cell is empty and gives the count a cell
    // has without a picture. The icons must beat it by more than 200 pixels.
    const int empty = busy("Inventory/Panel/Holster/Slots/Cell 3/Icon");
    EXPECT_GT(pistol, empty + 200) << "the pistol's picture is in its cell";
    EXPECT_GT(medkit, empty + 200) << "the medkit's red cross is in its cell";
}

}  // namespace
