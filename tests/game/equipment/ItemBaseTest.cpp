/*
 * Equips items through the player hub or the inventory, then reads the outcome from the item the
 * handler holds. A test hands an item over with EquipItem or by adding it to the hotbar, lets
 * simulated time pass until the change has taken effect, and then tries a use, an aim or an
 * ammunition change. The waits are part of the conditions: checked too early, the old item is
 * still in hand or the new one is not ready. The animation test follows the same equip calls but
 * looks at the arms' animator.
 */
#include "EquipmentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/render/Camera.h"
#include "game/core/Attempt.h"

namespace Tavrin::equipment_test {
namespace {

// The magazine read from the inventory item on wield: clamped into the magazine, whole rounds only.
TEST_F(EquipmentTest, TheMagazineIsReadFromTheItemOnWield) {
    struct Case {
        float ammo;
        int expected;
    };
    // The expected count is clamped to 0..12 and loses its fraction: 20 becomes 12, -3 becomes 0,
    // and 5.9 becomes 5 rather than rounding up to 6.
    const Case cases[] = {{20, 12}, {-3, 0}, {5.9f, 5}, {12, 12}};
    for (const Case& c : cases) {
        // Empties the hands first, so that every case goes through a fresh wield and reads its own
        // pistol's ammunition.
        player->EquipItem.Try(nullptr, true);
        Frames(1);
        auto pistol = Make("Pistol");
        // Adjusts by a difference, counting on a new pistol holding 12: for 5.9 the change is
        // -6.1. The wide bounds let 20 and -3 reach the item unclamped.
        pistol->GetProperty("Ammo")->AdjustValue(c.ammo - 12, -100, 100);
        player->EquipItem.Try(pistol, true);
        Frames(2);
        EquipmentItem* item = handler->CurrentItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->CurrentAmmoInfo.Get().CurrentInMagazine, c.expected) << c.ammo;
        EXPECT_EQ(item->TryGetMagazineSize(), 12);
    }
}

TEST_F(EquipmentTest, StorageIsCountedAndCapped) {
    auto pistol = Make("Pistol");
    player->EquipItem.Try(pistol, true);
    Frames(2);
    EquipmentItem* item = handler->CurrentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->CurrentAmmoInfo.Get().CurrentInStorage, 0);
    inventory->AddItem("Pistol Ammo", 24, ItemContainerFlags::AmmoPouch);
    EXPECT_EQ(item->CurrentAmmoInfo.Get().CurrentInStorage, 24) << "refreshed on every inventory change";
    item->m_Ammo.Settings.StorageSize = 10;
    // Changing the setting is no inventory change, so the count has to be refreshed by hand before
    // the cap of 10 shows.
    item->UpdateAmmoInfo();
    EXPECT_EQ(item->CurrentAmmoInfo.Get().CurrentInStorage, 10);
    EXPECT_EQ(item->GetAmmoFromInventory(5), 5);
    // The cap limits the count shown, not what is carried: the pouch still held 24, and taking 5
    // leaves 19.
    EXPECT_EQ(inventory->GetItemCount("Pistol Ammo"), 19);
}

TEST_F(EquipmentTest, BareHandsHaveNoAmmunition) {
    EquipmentItem* hands = handler->CurrentItem();
    ASSERT_NE(hands, nullptr);
    EXPECT_EQ(hands->CurrentAmmoInfo.Get(), AmmoInfo{});
    EXPECT_EQ(hands->TryGetMagazineSize(), 100);
}

// Uses wait for the equip time; an empty magazine with rounds in storage asks for a reload instead;
// stamina must be strictly more than a use takes.
TEST_F(EquipmentTest, UsesFollowTheirGates) {
    ASSERT_TRUE(inventory->AddItem(Make("Flashlight"), ItemContainerFlags::Hotbar));
    Seconds(0.3f);  // bare hands away: the flashlight is wielded now
    ASSERT_EQ(Held(), "FP Flashlight");
    EXPECT_FALSE(player->UseOnce.Try()) << "still taking it out";
    Seconds(0.5f);
    EquipmentItem* item = handler->CurrentItem();
    item->m_GeneralSettings.StaminaTakePerUse = 5;
    player->Stamina.Set(5);
    EXPECT_FALSE(player->UseOnce.Try()) << "stamina exactly the cost";
    // One above the cost of 5 clears the stamina gate, so running is what refuses the next try.
    // Once the run stops, the same 6 pays for the use and leaves 1.
    player->Stamina.Set(6);
    player->Run.ForceStart();
    EXPECT_FALSE(player->UseOnce.Try()) << "running";
    player->Run.ForceStop();
    EXPECT_TRUE(player->UseOnce.Try());
    EXPECT_FLOAT_EQ(player->Stamina.Get(), 1);

    int reloadStarts = 0;
    player->Reload.AddStartListener(Delegate<void()>([&reloadStarts] { ++reloadStarts; }));
    item->CurrentAmmoInfo.Set({0, 3});
    Seconds(1);
    EXPECT_FALSE(player->UseOnce.Try()) << "dry with rounds in storage";
    EXPECT_FALSE(player->Reload.Active()) << "the base item does not reload";
    item->CurrentAmmoInfo.Set({0, 0});
    player->Stamina.Set(100);
    EXPECT_TRUE(player->UseOnce.Try()) << "dry and empty reaches the item";
    EXPECT_EQ(reloadStarts, 0);
}

TEST_F(EquipmentTest, AimingNeedsAnItemThatAims) {
    EXPECT_FALSE(player->Aim.TryStart()) << "bare hands do not aim";
    ASSERT_TRUE(inventory->AddItem(Make("Pistol"), ItemContainerFlags::Hotbar));
    Seconds(1.5f);
    ASSERT_EQ(Held(), "FP Pistol");
    EXPECT_TRUE(player->Aim.TryStart());
    EXPECT_FLOAT_EQ(player->MovementSpeedFactor.Get(), 0.8f);
    // The view narrows over time, and the comparison is nearly exact, so the change from 60 to 45
    // must be finished within this second.
    Seconds(1);
    EXPECT_FLOAT_EQ(manager->WorldCamera()->fieldOfView, 45);
    player->Aim.ForceStop();
    EXPECT_FLOAT_EQ(player->MovementSpeedFactor.Get(), 1);
    Seconds(1);
    EXPECT_FLOAT_EQ(manager->WorldCamera()->fieldOfView, 60);
}

}  // namespace
}  // namespace Tavrin::equipment_test

namespace Tavrin::equipment_test {
namespace {

// The arms play the held item's own clips: taking the pistol out plays the rig's Wield state with
// the pistol's equip clip, then its idle.
TEST_F(EquipmentTest, TheArmsPlayTheHeldItemsClips) {
    eng::Animator* arms = handler->AnimController();
    ASSERT_NE(arms, nullptr);
    player->EquipItem.Try(Make("Pistol"), true);
    Frames(2);
    EXPECT_EQ(arms->GetCurrentStateName(), "Wield");
    auto overrides = std::dynamic_pointer_cast<eng::AnimatorOverrideController>(arms->controller);
    ASSERT_NE(overrides, nullptr);
    EXPECT_EQ(overrides->Overrides().size(), 4u);
    Seconds(1);
    EXPECT_EQ(arms->GetCurrentStateName(), "Idle");
    // Passing false puts the pistol away through the arms' animation, which is still playing two
    // frames later.
    player->EquipItem.Try(nullptr, false);
    Frames(2);
    EXPECT_EQ(arms->GetCurrentStateName(), "Unwield");
}

}  // namespace
}  // namespace Tavrin::equipment_test
