/*
 * Runs a table of broken-data cases against one player, in order. For each case the loop starts a
 * log capture, lets the case spoil something and check the refusal, looks for the expected
 * warning, then equips and uses a flashlight and empties the hands. The cases share one fixture,
 * so whatever one leaves behind is what the next starts from.
 */
#include <functional>

#include "EquipmentFixture.h"
#include "engine/core/Log.h"
#include "game/equipment/MeleeWeapon.h"
#include "game/player/FirstPersonArms.h"

namespace Tavrin::equipment_test {
namespace {

// Bad authored data: each case says so in the log, and the hands go on working afterwards (an
// item can still be taken out and used).
TEST_F(EquipmentTest, BadDataIsReportedAndNothingSticks) {
    struct Case {
        const char* what;
        // An ASSERT inside one of these lambdas returns from the lambda only; the loop still goes
        // on to the recovery checks.
        std::function<void()> act;
        // Null when the case expects no particular warning, as with the empty arms catalogue.
        const char* warning;
    };
    std::vector<FirstPersonArmsData> savedLooks;
    const Case cases[] = {
        {"an item with no first-person object",
         [&] {
             EXPECT_TRUE(player->EquipItem.Try(Make("Pistol Ammo", 5), true));
             Frames(2);
             EXPECT_EQ(Held(), "FP Unarmed");
         },
         "no first-person item for 'Pistol Ammo'"},
        {"an empty arms catalogue",
         [&] {
             const auto arms = FirstPersonArms::Default();
             ASSERT_NE(arms, nullptr);
             // The clear below edits the catalogue itself and TearDown resets only FPItemDatabase,
             // so the looks are kept here and put back at the end of the case.
             savedLooks = arms->m_FirstPersonArms;
             arms->m_FirstPersonArms.clear();
             EXPECT_FALSE(player->ChangeArms.Try());
             handler->UpdateFirstPersonArms(3);
             EXPECT_EQ(manager->m_ArmsIndex, 0);
             arms->m_FirstPersonArms = savedLooks;
         },
         nullptr},
        {"a melee weapon without swings",
         [&] {
             ASSERT_TRUE(player->EquipItem.Try(Make("Axe"), true));
             Seconds(1);
             auto* axe = dynamic_cast<MeleeWeapon*>(handler->CurrentItem());
             ASSERT_NE(axe, nullptr);
             axe->m_Swings.clear();
             EXPECT_FALSE(player->UseOnce.Try());
         },
         "the melee weapon has no swings"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, opened before it acts, so an earlier warning cannot satisfy
        // a later check.
        eng::LogCapture log;
        c.act();
        if (c.warning) EXPECT_TRUE(log.Contains(c.warning)) << c.what;
        // Then a sound item comes out and works.
        ASSERT_TRUE(player->EquipItem.Try(Make("Flashlight"), true)) << c.what;
        Seconds(1);
        EXPECT_EQ(Held(), "FP Flashlight") << c.what;
        EXPECT_TRUE(player->UseOnce.Try()) << c.what;
        ASSERT_TRUE(player->EquipItem.Try(nullptr, true)) << c.what;
        Seconds(0.5f);
    }
}

}  // namespace
}  // namespace Tavrin::equipment_test
