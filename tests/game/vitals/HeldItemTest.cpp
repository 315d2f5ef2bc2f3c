/*
 * Checks the helper that answers questions about whatever item a player has wielded, so that
 * callers need not test for an empty hand themselves. A scene supplies one item with its own
 * settings and one left at its defaults. The test wields nothing, then each item in turn, and
 * finally destroys the wielded item to see the answers turn neutral again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentItem.h"
#include "game/player/HeldItem.h"

namespace Tavrin {
namespace {

// The wielded item's settings come from its scene data; with nothing wielded every answer is neutral.
TEST(HeldItemTest, AnswersFromTheWieldedItemAndNeutrallyWithoutOne) {
    eng::Engine engine;
    ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "Held", "objects": [
      { "name": "Player", "components": [ { "type": "Tavrin::Player" } ], "children": [
        { "name": "Pistol", "components": [ { "type": "Tavrin::EquipmentItem",
            "m_GeneralSettings": { "StaminaTakePerUse": 12, "FieldOfView": 40 }, "m_UseClickBuffer": true } ] },
        { "name": "Axe", "components": [ { "type": "Tavrin::EquipmentItem" } ] } ] } ]})",
                                             "held.json"));
    Player* player = eng::GameObject::Find("Player")->GetComponent<Player>();
    EquipmentItem* pistol = eng::GameObject::Find("Pistol")->GetComponent<EquipmentItem>();
    EquipmentItem* axe = eng::GameObject::Find("Axe")->GetComponent<EquipmentItem>();
    ASSERT_TRUE(player && pistol && axe);
    // The first number is what the helper reports as rounds in the magazine; 20 differs from it so
    // that a mix-up would show.
    pistol->CurrentAmmoInfo.Set({7, 20});

    struct Case {
        const char* what;
        EquipmentItem* wielded;
        bool any;
        float stamina;
        bool buffer;
        int rounds;
    };
    // The axe follows the pistol on purpose of order: its zeros show that no answer is carried
    // over from the item wielded before.
    const Case cases[] = {
        {"nothing", nullptr, false, 0, false, 0},
        {"the pistol", pistol, true, 12, true, 7},
        {"the axe, all defaults", axe, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        // A null pointer makes an empty reference, which is how the first case leaves the hand
        // empty.
        player->ActiveEquipmentItem.Set(eng::Ref<EquipmentItem>(c.wielded));
        EXPECT_EQ(HeldItem::Any(*player), c.any) << c.what;
        EXPECT_EQ(HeldItem::StaminaTakePerUse(*player), c.stamina) << c.what;
        EXPECT_EQ(HeldItem::UseClickBuffer(*player), c.buffer) << c.what;
        EXPECT_EQ(HeldItem::RoundsInMagazine(*player), c.rounds) << c.what;
    }
    EXPECT_EQ(pistol->m_GeneralSettings.FieldOfView, 40);
    // The axe's scene entry sets no field of view, so 45 is the default, and the pistol's 40
    // really came from the scene.
    EXPECT_EQ(axe->m_GeneralSettings.FieldOfView, 45);

    // An item destroyed while wielded reads as nothing held.
    player->ActiveEquipmentItem.Set(eng::Ref<EquipmentItem>(pistol));
    eng::Destroy(&pistol->gameObject());
    // Destruction takes effect during the step. The player's property is not cleared by hand: it
    // still holds the reference, which now leads to nothing, and the helper has to treat that as
    // an empty hand.
    engine.Step(0.02f);
    EXPECT_FALSE(HeldItem::Any(*player));
    EXPECT_EQ(HeldItem::RoundsInMagazine(*player), 0);
}

}  // namespace
}  // namespace Tavrin
