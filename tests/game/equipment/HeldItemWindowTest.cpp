#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngFile.h"
#include "engine/render/XvfbDisplay.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentItem.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/EquipmentSelection.h"
#include "game/items/Inventory.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"
#include "support/WindowShot.h"

// Mesa and D-Bus keep a few allocations for the whole process (see the engine's window tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libGLX_mesa.so\n";
}

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // Mean brightness of a box, rows counted from the top.
    float Mean(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            }
        return n ? static_cast<float>(sum / static_cast<double>(n)) : 0;
    }
};

// The player with his face 0.3 m from a wall, in the dark but for a dim lamp behind him: whatever is
// in his hands must show in front of the wall (the view camera draws it over the world) and the
// held flashlight must light the wall. The fixed head light is switched off here.
class HeldItemWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_X.Ok()) GTEST_SKIP() << m_X.Reason();
        m_Backend = eng::CreateDesktopBackend();
        ASSERT_TRUE(m_Backend) << "no desktop backend registered";
        std::string error;
        ASSERT_TRUE(m_Backend->Open({}, &error)) << error;
        testsupport::PinGlDriver();
        ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "HeldWindow", "objects": [
          {"name": "Floor", "static": true, "position": [0, -0.5, 0],
           "components": [{"type": "eng::BoxCollider", "size": [20, 1, 20]}]},
          {"name": "Wall", "static": true, "position": [0, 1.5, 0.85], "scale": [6, 3, 0.2],
           "components": [{"type": "eng::BoxCollider"},
                          {"type": "eng::MeshRenderer", "mesh": "box", "material": {"color": [0.6, 0.6, 0.6, 1]}}]},
          {"name": "Lamp", "position": [0.3, 1.9, -0.6],
           "components": [{"type": "eng::Light", "lightType": "point", "range": 2.5, "intensity": 0.8}]},
          {"template": "templates/player.json", "name": "Player"}]})",
                                                 "held-window.json"));
        player = eng::FindFirst<Tavrin::Player>();
        ASSERT_NE(player, nullptr);
        if (eng::GameObject* head = player->gameObject().FindDeepChild("Flashlight")) head->SetActive(false);
        Frames(2);
    }
    void TearDown() override {
        if (m_Backend) m_Backend->Close();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_Backend->PumpEvents();
            engine.Step(1.0f / 60);
            m_Backend->Present();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
    void Give(const char* name) {
        const Tavrin::ItemData* data = Tavrin::ItemDatabase::Default()->GetItemData(name);
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(player->Inventory()->AddItem(std::make_shared<Tavrin::SaveableItem>(*data, 1),
                                                 Tavrin::ItemContainerFlags::Hotbar));
    }
    std::string Held() const {
        auto* item = player->ActiveEquipmentItem.Get().get();
        return item ? item->gameObject().Name() : std::string();
    }
    // Rows from the top; the picture is kept when GLOAMWICK_RENDER_SHOTS names a folder.
    Picture Take(const std::string& name) {
        Picture p;
        EXPECT_TRUE(testsupport::TakeWindowShot(*m_Backend, name, p.w, p.h, p.px));
        return p;
    }

    XvfbDisplay m_X;
    eng::Engine engine;
    std::unique_ptr<eng::DesktopBackend> m_Backend;
    Tavrin::Player* player = nullptr;
};

TEST_F(HeldItemWindowTest, TheArmsHoldTheFlashlightAgainstAWall) {
    Give("Flashlight");
    Seconds(1.5f);
    ASSERT_EQ(Held(), "FP Flashlight");
    const Picture off = Take("gloamwick-held-flashlight-off.png");
    ASSERT_TRUE(player->UseOnce.Try());
    Seconds(0.8f);
    const Picture on = Take("gloamwick-held-flashlight-on.png");
    ASSERT_EQ(on.w, 1280);
    // Held low and to the right, in front of the wall that is nearer than the hands' reach.
    const float hands = off.Mean(off.w / 2, off.h / 2, off.w, off.h);
    const float upperLeft = off.Mean(0, 0, off.w / 4, off.h / 4);
    EXPECT_GT(hands, upperLeft + 3) << "the arms and the flashlight show over the wall";
    // The beam lights the wall ahead.
    const float wallOff = off.Mean(off.w / 3, off.h / 4, off.w * 2 / 3, off.h / 2);
    const float wallOn = on.Mean(on.w / 3, on.h / 4, on.w * 2 / 3, on.h / 2);
    EXPECT_GT(wallOn, wallOff + 5) << "the beam on the wall";
}

TEST_F(HeldItemWindowTest, TheAxeMidSwing) {
    Give("Axe");
    Seconds(1.5f);
    ASSERT_EQ(Held(), "FP Axe");
    const Picture idle = Take("gloamwick-held-axe-idle.png");
    ASSERT_TRUE(player->UseOnce.Try());
    Seconds(0.4f);  // just before the blade lands: the chop comes down across the view
    const Picture swing = Take("gloamwick-held-axe-swing.png");
    double moved = 0;
    for (size_t i = 0; i < idle.px.size(); i += 4) moved += std::abs(int(idle.px[i]) - int(swing.px[i]));
    EXPECT_GT(moved / static_cast<double>(idle.w * idle.h), 0.5) << "the swing moves the arms and the axe";
    EXPECT_GT(swing.Mean(swing.w / 2, swing.h / 2, swing.w * 3 / 4, swing.h),
              swing.Mean(0, 0, swing.w / 4, swing.h / 4) + 3)
        << "hand and axe in view below the middle";
}

}  // namespace
