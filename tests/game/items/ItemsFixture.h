#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemProperty.h"

namespace items_test {

using Tavrin::ItemCategory;
using Tavrin::ItemData;
using Tavrin::ItemDatabase;
using Tavrin::ItemProperty;

inline std::shared_ptr<ItemProperty::Value> Prop(const std::string& name, float current, float def) {
    return std::make_shared<ItemProperty::Value>(name, ItemProperty::Float{current, def});
}

inline ItemData Item(const std::string& name, int stackSize,
                     std::vector<std::shared_ptr<ItemProperty::Value>> props = {},
                     const std::string& worldObject = "", std::vector<std::string> descriptions = {}) {
    ItemData d;
    d.m_Name = name;
    d.m_StackSize = stackSize;
    for (auto& p : props) d.m_Properties.Add(p);
    if (!worldObject.empty()) d.m_WorldObject = Tavrin::ObjectTemplate(worldObject);
    for (auto& text : descriptions) d.m_Descriptions.Add({text});
    return d;
}

inline ItemCategory Category(const std::string& name, std::vector<ItemData> items) {
    ItemCategory c;
    c.m_Name = name;
    c.m_Items = std::move(items);
    return c;
}

// A small catalogue with the shapes the tests need: a gun with properties and a world object, a
// stackable ammunition of 30, a small stack of 5, a heal, and items that cannot be dropped.
inline std::shared_ptr<ItemDatabase> TestDatabase() {
    auto db = std::make_shared<ItemDatabase>();
    db->m_Categories = {
        Category("Weapons",
                 {Item("Gun", 1, {Prop("Ammo", 12, 12), Prop("FireMode", 2, 2)},
                       "templates/pickup_pistol.json", {"Rounds {0}, mode {1}", "Broken {2}", "Plain text"}),
                  Item("Knife", 1),
                  Item("Rifle", 1, {Prop("Ammo", 30, 30), Prop("FireMode", 8, 8)},
                       "templates/pickup_rifle.json")}),
        Category("Ammo", {Item("Rounds", 30, {}, "templates/pickup_pistol_ammo.json"), Item("Shells", 5)}),
        Category("Heals", {Item("Medkit", 1, {Prop("Heal", 25, 25)}, "templates/pickup_medkit.json")}),
        Category("Misc", {Item("Key", 1), Item("Broken", 0)}),  // a stack size below 1 in the data
    };
    db->m_ItemProperties = {{"Ammo"}, {"FireMode"}, {"Heal"}};
    return db;
}

// Every test starts from the test catalogue and leaves the default to load from the resources again.
class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override { ItemDatabase::SetDefault(TestDatabase()); }
    void TearDown() override { ItemDatabase::ResetDefault(); }

    const ItemData& Data(const std::string& name) {
        const ItemData* d = ItemDatabase::Default()->GetItemData(name);
        EXPECT_NE(d, nullptr) << name;
        return *d;
    }

    // Loads a scene of the given objects (JSON array items) and fails the test on errors.
    void LoadObjects(const std::string& objects) {
        const std::string text = R"({"name": "ItemsFixture", "objects": [)" + objects + "]}";
        const bool ok = engine.Scenes().LoadFromText(text, "items-fixture.json");
        std::string errors;
        for (const auto& e : engine.Scenes().LastErrors()) errors += e + "\n";
        ASSERT_TRUE(ok) << errors;
    }

    eng::Engine engine;
};

}  // namespace items_test
