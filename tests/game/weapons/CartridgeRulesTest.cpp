/*
 * Checks which rounds of the pistol can be seen as its magazine empties and a reload starts, and
 * when the empty pose comes. The real test room is loaded and the pistol reaches the hands through
 * the hotbar; after that the tests set the magazine directly instead of firing. They call the
 * corrector's OnReloadStart themselves, so no reload of the gun is asked for, and step the engine
 * to let the delayed changes happen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"
#include "game/weapons/EquipmentCorrector.h"
#include "game/weapons/Gun.h"

namespace {

using Tavrin::CartridgeChangeMethod;

constexpr float kDt = 1.0f / 60.0f;

// The pistol in the hands in the test room, its twelve visible rounds made.
class CartridgeRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize(1280, 720);
        eng::Audio::UseDevice(false);
        // The old engine is destroyed before the next one is built; a plain assignment would have
        // both alive for a moment. This matters because a test calls SetUp again for each of its
        // cases.
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        ASSERT_TRUE(engine->Scenes().Load("TestRoom"));
        player = eng::GameObject::Find("Player")->GetComponent<Tavrin::Player>();
        const Tavrin::ItemData* pistol = Tavrin::ItemDatabase::Default()->GetItemData("Pistol");
        ASSERT_NE(pistol, nullptr);
        player->Inventory()->AddItem(std::make_shared<Tavrin::SaveableItem>(*pistol, 1),
                                     Tavrin::ItemContainerFlags::Hotbar);
        // Time for the pistol to become the active item, which the lines below read.
        Run(2);
        gun = dynamic_cast<Tavrin::Gun*>(player->ActiveEquipmentItem.Get().get());
        ASSERT_NE(gun, nullptr);
        corrector = gun->gameObject().GetComponent<Tavrin::EquipmentCorrector>();
        ASSERT_NE(corrector, nullptr);
        ASSERT_EQ(corrector->VisibleRounds(), 12);
    }
    // Steps whole frames until the time is reached, so it may run up to about a frame longer than
    // asked.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) engine->Step(kDt);
    }
    void Magazine(int rounds) {
        gun->SetMagazineCount(rounds);
        gun->UpdateAmmoInfo();
    }
    // Adds to what the pouch already holds, leaving the magazine as it is.
    void Spare(int rounds) {
        const Tavrin::ItemData* ammo = Tavrin::ItemDatabase::Default()->GetItemData("Pistol Ammo");
        ASSERT_NE(ammo, nullptr);
        player->Inventory()->AddItem(std::make_shared<Tavrin::SaveableItem>(*ammo, rounds),
                                     Tavrin::ItemContainerFlags::AmmoPouch);
        gun->UpdateAmmoInfo();
    }

    std::unique_ptr<eng::Engine> engine;
    Tavrin::Player* player = nullptr;
    Tavrin::Gun* gun = nullptr;
    Tavrin::EquipmentCorrector* corrector = nullptr;
};

TEST_F(CartridgeRulesTest, RoundsShownAfterFiringAndAfterTheReloadStarts) {
    struct Case {
        const char* name;
        CartridgeChangeMethod method;
        bool fake;
        int magazineAfterFiring, spare;
        int shownAfterFiring, shownAfterReload;
    };
    // Mixed shows the rounds left plus the spare ones, up to the twelve there are: 4 + 3 = 7,
    // while 4 + 24 = 28 stops at 12. The other method brings back all twelve even with no spare
    // rounds.
    const Case cases[] = {
        {"whole rounds hide and come back", CartridgeChangeMethod::DisableWholeCartridge, false, 9, 0, 9, 12},
        // Short of rounds: every spent one goes, only what storage holds comes back.
        {"mixed, storage short", CartridgeChangeMethod::Mixed, false, 4, 3, 4, 7},
        {"mixed, storage enough", CartridgeChangeMethod::Mixed, false, 4, 24, 4, 12},
        // A stand-in round: only the first ever hides, and only once the magazine is empty.
        {"fake extra rounds, some left", CartridgeChangeMethod::DisableWholeCartridge, true, 5, 0, 12, 12},
        {"fake extra rounds, empty", CartridgeChangeMethod::DisableWholeCartridge, true, 0, 0, 11, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case, so hidden rounds and spare ammo do not carry over. The
        // pointers of the fixture are renewed too.
        SetUp();
        corrector->m_CartridgeCorrector.CartridgeChangeMethod = c.method;
        corrector->m_CartridgeCorrector.FakeExtraCartridges = c.fake;
        if (c.spare > 0) Spare(c.spare);
        Magazine(c.magazineAfterFiring);
        Run(0.3f);
        EXPECT_EQ(corrector->VisibleRounds(), c.shownAfterFiring);
        corrector->OnReloadStart();
        Run(1.5f);
        EXPECT_EQ(corrector->VisibleRounds(), c.shownAfterReload);
    }
}

TEST_F(CartridgeRulesTest, AnEmptyMagazineBringsTheEmptyPoseUnlessAReloadStarts) {
    Magazine(0);
    Run(0.05f);
    // The pose is due between 0.05 s and 0.25 s after the magazine runs empty.
    EXPECT_FALSE(corrector->m_WeaponIsEmpty) << "the pose waits its delay";
    Run(0.2f);
    EXPECT_TRUE(corrector->m_WeaponIsEmpty);
    corrector->OnReloadStart();
    // No frame is stepped in between: the reload must clear the flag at once.
    EXPECT_FALSE(corrector->m_WeaponIsEmpty);
    // Filling the magazine first makes the next line a new change to empty.
    Magazine(5);
    Magazine(0);
    corrector->OnReloadStart();  // started before the pose's wait is over
    // Longer than the 0.25 s that was enough above, so a wait still pending would show.
    Run(0.3f);
    EXPECT_FALSE(corrector->m_WeaponIsEmpty);
}

}  // namespace
