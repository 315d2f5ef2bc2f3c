/*
 * Follows a revolver's cylinder from a change in the magazine count to the turn seen on its
 * transform. The fixture equips a pistol, hangs a cylinder object and the corrector on it, and
 * lets the tests set the rounds and run time on. A lower count adds a step to the target
 * m_NewCyllinderRot after a wait of half a second, and m_CyllinderRot moves towards that target; a
 * reload takes both back to zero.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"
#include "game/weapons/Gun.h"
#include "game/weapons/RevolverCyllinderCorrector.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
const eng::Vector3 kStep(0, 0, 60);

// The content has no revolver: the pistol in the test room is given a cylinder and the corrector.
class RevolverCyllinderTest : public ::testing::Test {
protected:
    // The screen size and the audio switch are set before the engine is built. The pistol needs
    // the two seconds to reach the hands, since the gun is taken from ActiveEquipmentItem. The
    // cylinder's name has to match CyllinderBoneName, and the corrector's fields are filled before
    // the next step runs.
    void SetUp() override {
        eng::Screen::SetSize(1280, 720);
        eng::Audio::UseDevice(false);
        engine = std::make_unique<eng::Engine>();
        ASSERT_TRUE(engine->Scenes().Load("TestRoom"));
        auto* player = eng::GameObject::Find("Player")->GetComponent<Tavrin::Player>();
        const Tavrin::ItemData* pistol = Tavrin::ItemDatabase::Default()->GetItemData("Pistol");
        ASSERT_NE(pistol, nullptr);
        player->Inventory()->AddItem(std::make_shared<Tavrin::SaveableItem>(*pistol, 1),
                                     Tavrin::ItemContainerFlags::Hotbar);
        Run(2);
        gun = dynamic_cast<Tavrin::Gun*>(player->ActiveEquipmentItem.Get().get());
        ASSERT_NE(gun, nullptr);
        cylinder = &eng::CreateObject("Cylinder", &gun->gameObject());
        revolver = &gun->gameObject().AddComponent<Tavrin::RevolverCyllinderCorrector>();
        revolver->m_CartridgeCorrector.ChangeCartridgeWhileFiring = true;
        revolver->m_CyllinderCorrector.CyllinderBoneName = "Cylinder";
        revolver->m_CyllinderCorrector.RotationPerShot = kStep;
        revolver->m_CyllinderCorrector.RotationSpeed = 20;
        revolver->m_CyllinderCorrector.ReloadResetCyllinderDelay = 0.2f;
        Run(0.1f);
    }
    // Runs whole frames until the time is reached, so it may end a fraction of a frame late; the
    // waits tested here leave room for that.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) engine->Step(kDt);
    }
    void Magazine(int rounds) {
        gun->SetMagazineCount(rounds);
        gun->UpdateAmmoInfo();
    }
    float Turn() const { return cylinder->transform().LocalEulerAngles().z; }

    // Held by pointer so that it can be built within SetUp; the raw pointers below lead into its
    // scene and must not be used after it is gone.
    std::unique_ptr<eng::Engine> engine;
    Tavrin::Gun* gun = nullptr;
    eng::GameObject* cylinder = nullptr;
    Tavrin::RevolverCyllinderCorrector* revolver = nullptr;
};

TEST_F(RevolverCyllinderTest, TheLastRoundBringsTheEmptyPoseThenAStep) {
    Magazine(1);  // fewer rounds: a step too
    Run(1);
    const eng::Vector3 before = revolver->m_NewCyllinderRot;
    EXPECT_EQ(before, kStep);
    Magazine(0);
    // 0.2 s lies inside the half second's wait and 0.7 s beyond it, so the two checks enclose the
    // moment of the turn: 60 before, 120 after.
    Run(0.2f);
    EXPECT_TRUE(revolver->m_WeaponIsEmpty);
    EXPECT_EQ(revolver->m_NewCyllinderRot, before) << "the turn waits half a second";
    Run(0.5f);
    EXPECT_EQ(revolver->m_NewCyllinderRot, before + kStep);
}

TEST_F(RevolverCyllinderTest, QuickShotsAddUpAndTheCylinderSettlesOnTheirSum) {
    Magazine(5);  // the first step
    Run(0.1f);
    Magazine(4);
    Run(0.1f);
    Magazine(3);
    // The three shots come 0.1 s apart, each within the wait of the one before. None may cancel
    // another: 3 * 60 = 180. Three seconds leave time for the last wait and for the smoothed turn
    // to settle.
    Run(3);
    EXPECT_NEAR(revolver->m_CyllinderRot.z, 180, 1e-3f);
    // The turn is laid on the pose once, not again every frame.
    EXPECT_NEAR(Turn(), 180, 0.01f);
    Run(1);
    EXPECT_NEAR(Turn(), 180, 0.01f);
}

TEST_F(RevolverCyllinderTest, AReloadStopsTurnsStillWaitingAndSetsTheCylinderBack) {
    Magazine(5);
    Run(0.1f);
    Magazine(4);
    Run(1);
    ASSERT_GT(revolver->m_CyllinderRot.z, 1);
    Magazine(3);
    revolver->OnReloadStart();  // before the second turn's wait is over
    // Long enough for the reset delay of 0.2 s and for the waiting turn's half second; had that
    // turn survived, the target would stand at 60 instead of 0.
    Run(1.5f);
    EXPECT_EQ(revolver->m_CyllinderRot, eng::Vector3(0));
    EXPECT_EQ(revolver->m_NewCyllinderRot, eng::Vector3(0));
}

}  // namespace
