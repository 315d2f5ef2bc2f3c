#include "EquipmentFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/Instantiate.h"
#include "game/equipment/EquipmentSelection.h"
#include "game/items/ItemPickup.h"
#include "game/items/ItemSlot.h"

namespace Tavrin::equipment_test {
namespace {

TEST_F(EquipmentTest, StartsWithBareHands) {
    EXPECT_EQ(Held(), "FP Unarmed");
    EXPECT_EQ(player->EquippedItem.Get(), nullptr);
    EXPECT_TRUE(player->EquipItem.HasTryer());
    EXPECT_TRUE(player->SwapItems.HasTryer());
}

// A pick-up lands in the holster and goes straight to the hands once the bare hands are put away;
// pressing the digits changes items with unequip, wait, equip.
TEST_F(EquipmentTest, TheHolsterDrivesTheHandsWithUnequipWaitEquip) {
    auto pistol = Make("Pistol");
    auto flashlight = Make("Flashlight");
    ASSERT_TRUE(inventory->AddItem(pistol, ItemContainerFlags::Hotbar));
    EXPECT_EQ(player->EquippedItem.Get(), pistol);
    Frames(1);
    EXPECT_EQ(Held(), "FP Unarmed") << "the bare hands take their unequip time first";
    Seconds(0.25f);
    EXPECT_EQ(Held(), "FP Pistol");
    EXPECT_EQ(handler->CurrentlyAttachedItem(), pistol);
    ASSERT_TRUE(inventory->AddItem(flashlight, ItemContainerFlags::Hotbar));
    Seconds(0.5f);
    EXPECT_EQ(Held(), "FP Flashlight") << "a new holster item is selected";

    // Digit 1: the flashlight unequips (0.3 s), then the pistol comes.
    eng::Input::Feed().Press("1");
    Frames(2);
    EXPECT_EQ(player->EquippedItem.Get(), pistol);
    EXPECT_EQ(Held(), "FP Flashlight");
    EXPECT_TRUE(manager->WaitingToWield());
    Seconds(0.3f);
    EXPECT_EQ(Held(), "FP Pistol");
    EXPECT_EQ(Holster()->SelectedSlot, 0);

    // The wheel (or the shoulder button) steps to the next occupied slot.
    Seconds(0.4f);
    player->ScrollValue.Set(1);
    Frames(1);
    player->ScrollValue.Set(0);
    EXPECT_EQ(player->EquippedItem.Get(), flashlight);
    Seconds(0.6f);
    EXPECT_EQ(Held(), "FP Flashlight");
}

TEST_F(EquipmentTest, EquipRequestsFollowTheirRules) {
    auto pistol = Make("Pistol");
    EXPECT_FALSE(player->EquipItem.Try(nullptr, false)) << "none is already equipped";
    EXPECT_TRUE(player->EquipItem.Try(pistol, true));
    EXPECT_FALSE(player->EquipItem.Try(pistol, true)) << "already equipped";
    Frames(1);
    EXPECT_EQ(Held(), "FP Pistol") << "instantly wields on the next frame";
    EXPECT_TRUE(player->EquipItem.Try(nullptr, false));
    Seconds(0.5f);
    EXPECT_EQ(Held(), "FP Unarmed");
}

// An item the first-person catalogue does not know is held as bare hands, with a warning.
TEST_F(EquipmentTest, AnItemWithoutAFirstPersonObjectIsBareHands) {
    auto ammo = Make("Pistol Ammo", 5);
    EXPECT_TRUE(player->EquipItem.Try(ammo, true));
    Frames(2);
    EXPECT_EQ(Held(), "FP Unarmed");
    EXPECT_EQ(handler->CurrentlyAttachedItem(), ammo);
}

// A catalogue whose entries have no usable template leaves the hands empty, never crashed or stuck.
TEST_F(EquipmentTest, AnEmptyCatalogueHoldsNothingAndStaysUsable) {
    FPItemDatabase::SetDefault(std::make_shared<FPItemDatabase>());
    auto pistol = Make("Pistol");
    EXPECT_TRUE(player->EquipItem.Try(pistol, true));
    Frames(2);
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(player->UseOnce.Try());
    EXPECT_FALSE(player->Aim.TryStart());
    EXPECT_TRUE(player->EquipItem.Try(nullptr, true));
}

// With a full holster a weapon on the floor is swapped for the held one, which drops with its rounds.
TEST_F(EquipmentTest, AFullHolsterSwapsInsteadOfRefusing) {
    const char* fill[] = {"Pistol", "Axe", "Grenade", "Flashlight", "Rifle", "Grenade"};
    std::shared_ptr<SaveableItem> pistol;
    for (const char* name : fill) {
        auto item = Make(name);
        if (!pistol) pistol = item;
        ASSERT_TRUE(Holster()->AddItem(item));
    }
    ASSERT_TRUE(Holster()->ContainerIsFull());
    EXPECT_TRUE(player->EquipItem.Try(pistol, true));
    Frames(2);
    pistol->GetProperty("Ammo")->AdjustValue(-5, 0, 12);
    auto shotgun = Make("Shotgun");
    EXPECT_TRUE(player->ItemIsSwappable.Try(shotgun));
    EXPECT_FALSE(player->ItemIsSwappable.Try(Make("Medkit"))) << "healing is not a holster category";
    EXPECT_TRUE(player->SwapItems.Try(shotgun));
    EXPECT_EQ(player->EquippedItem.Get(), shotgun);
    EXPECT_EQ(Holster()->Item(0)->Item(), shotgun) << "the new item takes the old one's slot";
    Frames(2);
    EXPECT_EQ(Held(), "FP Shotgun");
    bool dropped = false;
    for (ItemPickup* pickup : eng::FindAll<ItemPickup>())
        if (pickup->ItemInstance() == pistol) dropped = true;
    EXPECT_TRUE(dropped) << "the pistol lies on the floor";
    EXPECT_EQ(static_cast<int>(pistol->GetProperty("Ammo")->Val().Current()), 7) << "with its rounds";
}

TEST_F(EquipmentTest, ASwapNeedsSwappableItemsOnBothSides) {
    auto axe = Make("Axe");
    EXPECT_FALSE(player->SwapItems.Try(axe)) << "nothing equipped";
    auto medkit = Make("Medkit");
    ASSERT_TRUE(Backpack()->AddItem(medkit));
    player->EquipItem.Try(medkit, true);
    EXPECT_FALSE(player->SwapItems.Try(axe)) << "a medkit is not swappable";
    EXPECT_FALSE(player->ItemIsSwappable.Try(nullptr));
}

// Destroying the held item gives the hands back at once, whatever slot it was in, and a delay is
// not reported as done without happening.
TEST_F(EquipmentTest, DestroyingTheHeldItemLeavesUsableBareHands) {
    for (float delay : {0.0f, 2.0f}) {
        // Held without sitting in the selected holster slot, so no holster reaction helps.
        auto grenade = Make("Grenade");
        ASSERT_TRUE(player->EquipItem.Try(grenade, true));
        Frames(2);
        ASSERT_EQ(Held(), "FP Grenade");
        EXPECT_TRUE(player->DestroyEquippedItem.Try(delay)) << delay;
        EXPECT_EQ(player->EquippedItem.Get(), nullptr) << delay;
        Frames(2);
        EXPECT_EQ(Held(), "FP Unarmed") << delay;
        EXPECT_FALSE(player->DestroyEquippedItem.Try(0)) << "nothing left to destroy";
    }
}

TEST_F(EquipmentTest, ArmsCycleOnlyWithTwoLooks) {
    EXPECT_FALSE(player->ChangeArms.Try()) << "no arms catalogue counts as no looks";
    EXPECT_EQ(manager->m_ArmsIndex, 0);
}

}  // namespace
}  // namespace Tavrin::equipment_test
