#include "EquipmentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/render/Light.h"
#include "engine/scene/Instantiate.h"
#include "game/equipment/EquipmentAnimation.h"
#include "game/equipment/Flashlight.h"
#include "game/equipment/HealingItem.h"
#include "game/equipment/LightEffect.h"
#include "game/items/ItemSlot.h"

namespace Tavrin::equipment_test {
namespace {

// Healing from 40 with a medkit: the health lands after the give delay, the healing ends, one medkit
// is used up and the hands go back to what they held.
TEST_F(EquipmentTest, AMedkitHealsOnceAndEnds) {
    auto pistol = Make("Pistol");
    ASSERT_TRUE(inventory->AddItem(pistol, ItemContainerFlags::Hotbar));
    ASSERT_TRUE(Backpack()->AddItem(Make("Medkit")));
    ASSERT_TRUE(Backpack()->AddItem(Make("Medkit")));
    Seconds(1);
    ASSERT_EQ(Held(), "FP Pistol");
    player->Health.Set(40);
    EXPECT_TRUE(player->Healing.TryStart());
    EXPECT_TRUE(player->Healing.Active());
    Seconds(0.5f);  // the pistol's unequip time
    EXPECT_EQ(Held(), "FP Medkit");
    EXPECT_EQ(player->Health.Get(), 40);
    EXPECT_EQ(inventory->GetItemCount("Medkit"), 2) << "not used up before the healing completes";
    Seconds(2.1f);  // the medkit's give delay
    EXPECT_FLOAT_EQ(player->Health.Get(), 90);
    EXPECT_FALSE(player->Healing.Active());
    EXPECT_EQ(inventory->GetItemCount("Medkit"), 1);
    EXPECT_EQ(player->EquippedItem.Get(), pistol);
    Seconds(0.5f);
    EXPECT_EQ(Held(), "FP Pistol");
    Seconds(3);
    EXPECT_FLOAT_EQ(player->Health.Get(), 90) << "heals once";
}

TEST_F(EquipmentTest, HealingIsRefusedWithoutReason) {
    struct Case {
        const char* what;
        float health;
        bool medkit;
        bool running;
    };
    const Case cases[] = {
        {"full health", 100, true, false},
        {"empty backpack", 40, false, false},
        {"running", 40, true, true},
    };
    for (const Case& c : cases) {
        Backpack()->Item(0)->SetItem(c.medkit ? Make("Medkit") : nullptr);
        player->Health.Set(c.health);
        if (c.running) player->Run.ForceStart();
        EXPECT_FALSE(player->Healing.TryStart()) << c.what;
        Frames(1);
        EXPECT_EQ(player->EquippedItem.Get(), nullptr) << c.what;
        if (c.running) player->Run.ForceStop();
    }
}

// Something else taking the hands mid-heal ends the healing (nothing would end it otherwise) and
// uses up no medkit.
TEST_F(EquipmentTest, HealingEndsWhenTheHandsAreTakenAndConsumesNothing) {
    ASSERT_TRUE(Backpack()->AddItem(Make("Medkit")));
    player->Health.Set(40);
    ASSERT_TRUE(player->Healing.TryStart());
    Seconds(0.3f);
    ASSERT_TRUE(inventory->AddItem(Make("Axe"), ItemContainerFlags::Hotbar));  // a pick-up is selected
    EXPECT_FALSE(player->Healing.Active());
    Seconds(3);
    EXPECT_EQ(inventory->GetItemCount("Medkit"), 1);
    EXPECT_EQ(Held(), "FP Axe");
    EXPECT_EQ(player->Health.Get(), 40);
}

// A heal item whose hands object cannot heal is refused instead of starting a healing that never ends.
TEST_F(EquipmentTest, AHealItemWithoutAHealingObjectIsRefused) {
    auto catalogue = std::make_shared<FPItemDatabase>();
    catalogue->m_FPUnarmed.m_FPItemData = ObjectTemplate("templates/fp_unarmed.json");
    FPItem medkit;
    medkit.m_Name = "Medkit";
    medkit.m_FPItemData = ObjectTemplate("templates/fp_axe.json");
    catalogue->m_FPItems.push_back(medkit);
    FPItemDatabase::SetDefault(catalogue);
    ASSERT_TRUE(Backpack()->AddItem(Make("Medkit")));
    player->Health.Set(40);
    EXPECT_FALSE(player->Healing.TryStart());
    EXPECT_FALSE(player->Healing.Active());
}

// The flashlight switches its beam after the switch time, fading in and out; a second press within
// the switch time is refused.
TEST_F(EquipmentTest, TheFlashlightSwitchesItsBeam) {
    ASSERT_TRUE(inventory->AddItem(Make("Flashlight"), ItemContainerFlags::Hotbar));
    Seconds(1);
    ASSERT_EQ(Held(), "FP Flashlight");
    auto* flashlight = dynamic_cast<Flashlight*>(handler->CurrentItem());
    ASSERT_NE(flashlight, nullptr);
    LightEffect* beam = flashlight->m_FlashlightSettings.Light.get();
    ASSERT_NE(beam, nullptr);
    eng::Light* light = beam->gameObject().GetComponent<eng::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(beam->LightsEnabled());

    EXPECT_TRUE(player->UseOnce.Try());
    EXPECT_FALSE(player->UseOnce.Try()) << "within the switch time";
    Frames(2);
    EXPECT_TRUE(handler->UsingItem.Active()) << "use time stamps are kept without a crosshair";
    EXPECT_FALSE(beam->IsPlaying());
    Seconds(0.3f);  // switch time 0.25 s
    EXPECT_TRUE(beam->IsPlaying());
    EXPECT_GT(light->intensity, 0);
    EXPECT_LT(light->intensity, 2.6f * 1.1f);
    const float early = light->intensity;
    Seconds(0.4f);
    EXPECT_GT(light->intensity, early) << "fades in";
    EXPECT_FALSE(handler->UsingItem.Active()) << "the use ended";

    EXPECT_TRUE(player->UseOnce.Try());
    Seconds(0.3f);
    EXPECT_FALSE(beam->IsPlaying());
    Seconds(0.4f);
    EXPECT_FALSE(beam->LightsEnabled()) << "faded out";
    EXPECT_EQ(light->intensity, 0);
}

}  // namespace
}  // namespace Tavrin::equipment_test

namespace Tavrin::equipment_test {
namespace {

// Bad heal data: a heal of 0 or an animation speed of 0 is warned about and the healing still ends
// (a speed of 0 would otherwise wait for ever); a missing clip leaves the base clip in place.
TEST_F(EquipmentTest, BadHealDataNeverLeavesTheHealingStuck) {
    struct Case {
        const char* what;
        float speed;
        float amount;
        float healthAfter;
    };
    const Case cases[] = {
        {"a heal amount of 0", 1, 0, 40},
        {"a use animation speed of 0", 0, 30, 70},
    };
    for (const Case& c : cases) {
        auto catalogue = std::make_shared<FPItemDatabase>();
        catalogue->m_FPUnarmed.m_FPItemData = ObjectTemplate("templates/fp_unarmed.json");
        FPItem entry;
        entry.m_Name = "Medkit";
        entry.m_FPItemData = ObjectTemplate("templates/fp_medkit.json");
        catalogue->m_FPItems.push_back(entry);
        FPItemDatabase::SetDefault(catalogue);
        auto* healing = entry.m_FPItemData.Get()->GetComponent<HealingItem>();
        ASSERT_NE(healing, nullptr);
        const HealingSettings saved = healing->m_HealingSettings;
        healing->m_HealingSettings.UseAnimSpeed = c.speed;
        healing->m_HealingSettings.MinHealingAmount = c.amount;
        healing->m_HealingSettings.MaxHealingAmount = c.amount;

        Backpack()->Item(0)->SetItem(Make("Medkit"));
        player->Health.Set(40);
        EXPECT_TRUE(player->Healing.TryStart()) << c.what;
        Seconds(3);
        EXPECT_FALSE(player->Healing.Active()) << c.what;
        EXPECT_FLOAT_EQ(player->Health.Get(), c.healthAfter) << c.what;
        EXPECT_EQ(inventory->GetItemCount("Medkit"), 0) << c.what;
        Seconds(1);
        EXPECT_EQ(Held(), "FP Unarmed") << c.what;
        healing->m_HealingSettings = saved;
    }
}

TEST_F(EquipmentTest, AnOverrideWithAMissingClipKeepsTheBaseClip) {
    EquipmentAnimation& animation = eng::CreateObject("Odd Item").AddComponent<EquipmentAnimation>();
    animation.m_Clips.m_Controller = "animations/fp_arms.controller.json";
    animation.m_Clips.m_Clips = {{"models/arms.glb#Unarmed_Idle", "models/arms.glb#NoSuchClip"},
                                 {"models/arms.glb#Unarmed_Equip", "models/arms.glb#Pistol_Equip"}};
    eng::Animator* arms = handler->AnimController();
    ASSERT_NE(arms, nullptr);
    animation.AssignAnimations(arms);
    auto overrides = std::dynamic_pointer_cast<eng::AnimatorOverrideController>(arms->controller);
    ASSERT_NE(overrides, nullptr);
    EXPECT_EQ(overrides->Overrides().size(), 1u);
    Frames(2);
    EXPECT_FALSE(arms->GetCurrentStateName().empty());
}

}  // namespace
}  // namespace Tavrin::equipment_test
