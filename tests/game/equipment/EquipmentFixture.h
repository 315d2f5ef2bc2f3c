/*
 * Gives the equipment tests a headless engine holding one floor and the player template. SetUp
 * loads that room, silences the input readers, looks up the player's parts and runs a few steps,
 * so a test starts with the hands ready. Tests then make requests on the player and move time on
 * themselves with Frames or Seconds, because the engine steps only when told to. Held reports the
 * result as the name of the object in the hands.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentItem.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/FPItemDatabase.h"
#include "game/items/Inventory.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"
#include "game/player/PlayerVitals.h"

namespace Tavrin::equipment_test {

// The devices' readers must not overwrite what a test feeds into the player.
inline void QuietInput(eng::GameObject& o) {
    // Components are matched by registered type name, so their headers are not needed here; one
    // without type info is left enabled.
    for (const auto& c : o.Components()) {
        const eng::TypeInfo* t = c->Type();
        if (t && (t->name == "Tavrin::PlayerInput_PC" || t->name == "Tavrin::InputControllerMobile" ||
                  t->name == "Tavrin::RotationController"))
            c->SetEnabled(false);
    }
    // Goes down the whole hierarchy, since a reader may sit on a child at any depth.
    for (const auto& child : o.Children()) QuietInput(*child);
}

// The real player on a floor, stepped headless.
class EquipmentTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        // A fixed seed starts each test from the same random sequence.
        eng::Random::Seed(3);
        // The default catalogue outlives a test and some tests replace it, so it is reset both
        // here and in TearDown.
        FPItemDatabase::ResetDefault();
        const bool loaded = engine.Scenes().LoadFromText(R"({"name": "EquipRoom", "objects": [
          { "name": "Floor", "position": [0, -0.5, 0],
            "components": [ { "type": "eng::BoxCollider", "size": [20, 1, 20] } ] },
          { "template": "templates/player.json", "name": "Player", "position": [0, 0.05, 0] } ]})",
                                                         "equip_room.json");
        // Gathered before the assertion so that a failed load prints its reasons. A failed ASSERT
        // in SetUp also keeps the test body from running with null pointers.
        std::string errors;
        for (const auto& e : engine.Scenes().LastErrors()) errors += e + "\n";
        ASSERT_TRUE(loaded) << errors;
        eng::GameObject* o = eng::GameObject::Find("Player");
        ASSERT_NE(o, nullptr);
        QuietInput(*o);
        // Health only changes when a test says so.
        if (auto* vitals = o->GetComponent<PlayerVitals>()) vitals->m_HealthRegeneration.m_Enabled = false;
        player = o->GetComponent<Player>();
        manager = o->GetComponent<EquipmentManager>();
        ASSERT_TRUE(player && manager);
        handler = manager->Handler();
        ASSERT_NE(handler, nullptr);
        inventory = player->Inventory();
        ASSERT_NE(inventory, nullptr);
        // Five steps are 0.1 s; the unarmed object is expected in the hands by the time a test
        // begins.
        Frames(5);
    }
    void TearDown() override { FPItemDatabase::ResetDefault(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Rounds to the nearest whole step, since truncating could lose one to float error. 0.5 s
    // gives 25 steps; 0.25 s is 12.5 and becomes 13.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }

    // An unknown name records a failure and returns null. EXPECT is used because ASSERT cannot
    // return from a function that yields a value.
    static std::shared_ptr<SaveableItem> Make(const std::string& name, int count = 1) {
        const ItemData* data = ItemDatabase::Default()->GetItemData(name);
        EXPECT_NE(data, nullptr) << name;
        return data ? std::make_shared<SaveableItem>(*data, count) : nullptr;
    }
    std::shared_ptr<ItemContainer> Holster() { return inventory->GetContainerWithName("Holster"); }
    std::shared_ptr<ItemContainer> Backpack() { return inventory->GetContainerWithName("Backpack"); }

    // The name of the first-person object in the hands ("" for none).
    std::string Held() const {
        EquipmentItem* item = player->ActiveEquipmentItem.Get().get();
        return item ? item->gameObject().Name() : std::string();
    }

    eng::Engine engine;
    // These four are borrowed from the loaded scene, not owned, and are valid only while its
    // objects live.
    Player* player = nullptr;
    EquipmentManager* manager = nullptr;
    EquipmentHandler* handler = nullptr;
    Inventory* inventory = nullptr;
};

}  // namespace Tavrin::equipment_test
