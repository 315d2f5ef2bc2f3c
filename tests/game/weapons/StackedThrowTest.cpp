#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/Instantiate.h"
#include "game/weapons/Explosive.h"
#include "game/weapons/ThrowingWeapon.h"
#include "tests/game/equipment/EquipmentFixture.h"

namespace Tavrin::equipment_test {
namespace {

class StackedThrowTest : public EquipmentTest {
protected:
    // Throws what is in the hands long, waits until the hands are ready again and answers how many
    // grenades left them; those are taken away before their fuse runs out.
    int Throw() {
        auto* thrower = dynamic_cast<ThrowingWeapon*>(handler->CurrentItem());
        EXPECT_NE(thrower, nullptr);
        if (!thrower || !thrower->TryUseOnce(manager->WorldCamera())) return 0;
        Seconds(2);
        const auto flying = eng::FindAll<Explosive>();
        for (Explosive* e : flying) eng::Destroy(&e->gameObject());
        Frames(1);
        return static_cast<int>(flying.size());
    }
};

TEST_F(StackedThrowTest, AThrowFromAStackTakesOneAndLeavesTheRestInHand) {
    // Grenades come one to a slot in the catalogue; a stack of three is made here.
    auto grenades = Make("Grenade");
    ASSERT_NE(grenades, nullptr);
    grenades->SetCurrentStackSize(3);
    ASSERT_TRUE(Holster()->Item(0));
    Holster()->Item(0)->SetItem(grenades);
    Frames(2);
    if (player->EquippedItem.Get() != grenades) ASSERT_TRUE(player->EquipItem.Try(grenades, true));
    Seconds(1);
    ASSERT_EQ(Held(), "FP Grenade");
    struct Step {
        int left;          // in the stack after the throw
        const char* held;  // in the hands after it
    } steps[] = {{2, "FP Grenade"}, {1, "FP Grenade"}, {0, "FP Unarmed"}};
    int thrown = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(Throw(), 1) << "one grenade leaves the hand";
        ++thrown;
        EXPECT_EQ(Held(), s.held) << "after throw " << thrown;
        if (s.left > 0) {
            EXPECT_EQ(player->EquippedItem.Get(), grenades) << "after throw " << thrown;
            EXPECT_EQ(grenades->CurrentStackSize(), s.left) << "after throw " << thrown;
            EXPECT_EQ(Holster()->Item(0)->Item(), grenades) << "the rest stays in its slot";
            auto* again = dynamic_cast<ThrowingWeapon*>(handler->CurrentItem());
            ASSERT_NE(again, nullptr);
            EXPECT_FALSE(again->m_IsThrown) << "the next one is ready to throw";
        } else {
            EXPECT_EQ(player->EquippedItem.Get(), nullptr);
            EXPECT_EQ(Holster()->Item(0)->Item(), nullptr) << "the last one leaves the inventory";
        }
    }
}

TEST_F(StackedThrowTest, ASingleGrenadeLeavesTheInventoryWithItsThrow) {
    auto grenade = Make("Grenade");
    ASSERT_TRUE(Holster()->Item(0));
    Holster()->Item(0)->SetItem(grenade);
    Frames(2);
    if (player->EquippedItem.Get() != grenade) ASSERT_TRUE(player->EquipItem.Try(grenade, true));
    Seconds(1);
    EXPECT_EQ(Throw(), 1);
    EXPECT_EQ(Held(), "FP Unarmed");
    EXPECT_EQ(Holster()->Item(0)->Item(), nullptr);
}

}  // namespace
}  // namespace Tavrin::equipment_test
