/*
 * Checks the item catalogue and the property values that items carry. Small catalogues built in
 * place cover lookup, copying and random choice; the fixture's catalogue covers how item instances
 * clone their properties and pass on changes; the last tests load from resources. The default
 * catalogue is shared by the whole process and remembered once set or loaded, so tests that want
 * the shipped one must reset it first. The fixture pins and releases it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/items/ItemContainerFlags.h"
#include "game/items/ItemPickup.h"
#include "game/items/ItemsFixture.h"
#include "game/items/SaveableItem.h"

namespace items_test {
namespace {

using Tavrin::SaveableItem;

// Uses a local catalogue, so the fixture's default plays no part here.
TEST_F(ItemsTest, LookupsFollowCategoryOrderAndTheFirstNameWins) {
    ItemDatabase db;
    // Gun exists twice with stack sizes 1 and 7, so the size found by a lookup tells which entry
    // won. The later one stays out of reach by name but still counts in the totals and lists.
    db.m_Categories = {Category("A", {Item("Gun", 1), Item("Key", 1)}), Category("B", {Item("Gun", 7)})};
    db.m_ItemProperties = {{"Ammo"}, {"FireMode"}};
    db.Validate();

    ASSERT_NE(db.GetItemData("Gun"), nullptr);
    EXPECT_EQ(db.GetItemData("Gun")->StackSize(), 1);
    EXPECT_EQ(db.GetItemData("Gun")->Category(), "A");
    EXPECT_EQ(db.GetItemData("gun"), nullptr);  // exact names only
    EXPECT_EQ(db.GetItemCount(), 3);
    EXPECT_EQ(db.GetAllItemNames(), (std::vector<std::string>{"Gun", "Key", "Gun"}));
    EXPECT_EQ(db.GetAllItemNamesFull(), (std::vector<std::string>{"A/Gun", "A/Key", "B/Gun"}));
    EXPECT_EQ(db.GetAllCategoryNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(db.GetAllPropertyNames(), (std::vector<std::string>{"Ammo", "FireMode"}));
    EXPECT_EQ(db.m_Categories[1].m_Items[0].Category(), "B");  // validation names the owning category

    // The hit comes before the miss on purpose: the miss must overwrite the pointer with null, not
    // leave the earlier item in it.
    const ItemData* found = nullptr;
    EXPECT_TRUE(db.TryGetItem("Key", found));
    EXPECT_EQ(found, db.GetItemData("Key"));
    EXPECT_FALSE(db.TryGetItem("Nothing", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(db.GetCategoryByName("B"), &db.Categories()[1]);
    EXPECT_EQ(db.GetCategoryByName("C"), nullptr);

    struct IndexCase {
        int index;
        const char* name;
    };
    // An index outside the list, negative ones included, gives a property with an empty name
    // instead of failing, so callers can tell a miss by the name.
    for (const IndexCase c : {IndexCase{0, "Ammo"}, {1, "FireMode"}, {2, ""}, {-1, ""}, {1000, ""}})
        EXPECT_EQ(db.GetPropertyAtIndex(c.index).Name(), c.name) << c.index;
    EXPECT_EQ(db.GetPropertyByName("FireMode").Name(), "FireMode");
    EXPECT_EQ(db.GetPropertyByName("Nope").Name(), "");

    // A copy has a name index of its own.
    ItemDatabase copy = db;
    // Emptying the original and rebuilding its index would break the copy if its index still
    // pointed at the original's items.
    db.m_Categories.clear();
    db.GenerateDictionaries();
    ASSERT_NE(copy.GetItemData("Key"), nullptr);
    EXPECT_EQ(copy.GetItemData("Key")->Name(), "Key");
}

TEST_F(ItemsTest, RandomCategoryReachesEveryCategoryAndIsNullWithoutAny) {
    ItemDatabase db;
    db.m_Categories = {Category("A", {}), Category("B", {}), Category("C", {})};
    std::set<std::string> seen;
    // With an even draw, the chance that 200 tries miss one given category of three is (2/3)^200,
    // about 1 in 10^35, so the test does not fail by bad luck.
    for (int i = 0; i < 200; ++i) seen.insert(db.GetRandomCategory()->Name());
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(ItemDatabase().GetRandomCategory(), nullptr);
}

TEST_F(ItemsTest, AdjustValueClampsKeepsTheDefaultAndAlwaysAnnounces) {
    struct Case {
        float start, amount, min, max, expected;
    };
    // The limits apply to the result, not to the amount: 5 + 30 = 35 becomes 12, and an amount of
    // 0 still lifts 5 to the minimum of 6.
    const Case cases[] = {
        {0, -1, 0, 12, 0},  // already at the floor: unchanged, still announced
        {5, 30, 0, 12, 12}, {5, -2, 0, 12, 3}, {5, 0, 6, 12, 6}, {11.5f, 0.25f, 0, 12, 11.75f},
    };
    for (const auto& c : cases) {
        auto value = Prop("Ammo", c.start, 12);
        int announced = 0;
        std::shared_ptr<ItemProperty::Value> carried;
        // Listeners receive the shared value itself, not a copy, so they can read the new number
        // from it or keep it.
        value->Changed.AddListener([&](const std::shared_ptr<ItemProperty::Value>& v) {
            ++announced;
            carried = v;
        });
        value->AdjustValue(c.amount, c.min, c.max);
        EXPECT_FLOAT_EQ(value->Val().Current(), c.expected) << c.start << " + " << c.amount;
        EXPECT_FLOAT_EQ(value->Val().Default(), 12);
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(carried, value);
    }
}

TEST_F(ItemsTest, SetValueReplacesBothNumbersAndRatioIsPlainDivision) {
    auto value = Prop("FireMode", 2, 2);
    int announced = 0;
    value->Changed.AddListener([&](const std::shared_ptr<ItemProperty::Value>&) { ++announced; });
    value->SetValue({8, 4});
    EXPECT_EQ(value->Val(), (ItemProperty::Float{8, 4}));
    // The ratio is current over default, here 8 / 4 = 2. It is not limited to 1, so a display that
    // needs a fraction has to clamp it.
    EXPECT_FLOAT_EQ(value->Val().Ratio(), 2);
    EXPECT_EQ(announced, 1);
    // A default of zero is not caught: 3 / 0 gives infinity and 0 / 0 gives NaN, so callers have
    // to rule out a zero default themselves.
    EXPECT_TRUE(std::isinf(ItemProperty::Float{3, 0}.Ratio()));
    EXPECT_TRUE(std::isnan(ItemProperty::Float{0, 0}.Ratio()));
    // The text shows the current number alone, without trailing zeros.
    EXPECT_EQ((ItemProperty::Float{12, 12}).ToString(), "12");
    EXPECT_EQ((ItemProperty::Float{0.5f, 1}).ToString(), "0.5");
}

// Two instances of one catalogue entry show that a change stays with its own instance and does not
// leak into the entry.
TEST_F(ItemsTest, InstancesOwnTheirPropertiesAndOnlyTheirListenersHear) {
    const ItemData& gun = Data("Gun");
    auto a = std::make_shared<SaveableItem>(gun, 1);
    auto b = std::make_shared<SaveableItem>(gun, 1);
    int heardA = 0, heardB = 0;
    a->PropertyChanged.AddListener([&](const std::shared_ptr<ItemProperty::Value>&) { ++heardA; });
    b->PropertyChanged.AddListener([&](const std::shared_ptr<ItemProperty::Value>&) { ++heardB; });
    a->GetProperty("Ammo")->AdjustValue(-5, 0, 12);
    EXPECT_FLOAT_EQ(a->GetProperty("Ammo")->Val().Current(), 7);
    EXPECT_FLOAT_EQ(b->GetProperty("Ammo")->Val().Current(), 12);
    EXPECT_FLOAT_EQ(gun.Properties()[0]->Val().Current(), 12);
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 0);
    // An instance listens to its own copies of the properties. A listener on the catalogue's
    // property would make every gun hear the others' changes.
    EXPECT_EQ(gun.Properties()[0]->Changed.ListenerCount(), 0);

    // A clone has the numbers but none of the listeners.
    auto clone = a->GetProperty("Ammo")->GetClone();
    EXPECT_EQ(clone->Name(), "Ammo");
    EXPECT_EQ(clone->Val(), a->GetProperty("Ammo")->Val());
    EXPECT_EQ(clone->Changed.ListenerCount(), 0);
}

TEST_F(ItemsTest, AValueThatOutlivesItsItemForgetsIt) {
    std::shared_ptr<ItemProperty::Value> kept;
    {
        auto item = std::make_shared<SaveableItem>(Data("Gun"), 1);
        kept = item->GetProperty("FireMode");  // a weapon keeps its fire mode property like this
        // The single listener is the item's own, which forwards the change to its PropertyChanged
        // event.
        EXPECT_EQ(kept->Changed.ListenerCount(), 1);
    }
    EXPECT_EQ(kept->Changed.ListenerCount(), 0);
    kept->SetValue({8, 2});  // must not reach the freed item
}

// Walks through the three states of the default: loaded on first use, pinned to a given catalogue,
// and pinned to none.
TEST_F(ItemsTest, DefaultComesFromTheResourcesAndCanBePinnedOrAbsent) {
    ItemDatabase::ResetDefault();
    auto real = ItemDatabase::Default();
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(ItemDatabase::Default(), real);  // loaded once
    auto mine = TestDatabase();
    ItemDatabase::SetDefault(mine);
    EXPECT_EQ(ItemDatabase::Default(), mine);
    // A pinned null is a state of its own. It is remembered as having no catalogue and does not
    // trigger a load, unlike ResetDefault.
    ItemDatabase::SetDefault(nullptr);
    EXPECT_EQ(ItemDatabase::Default(), nullptr);
}

// A catalogue the parser cannot take (a number beyond a double's range) is reported by name and
// leaves the game without items, rather than throwing out of the first item lookup.
TEST_F(ItemsTest, ACatalogueThatDoesNotParseIsReportedByName) {
    namespace fs = std::filesystem;
    // The test environment has to provide GLOAMWICK_DATA_DIR, since the path is built from it
    // directly.
    const fs::path content = fs::path(std::getenv("GLOAMWICK_DATA_DIR")) / "bad-content";
    fs::create_directories(content / "catalogues");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before anything reads it.
    std::ofstream(content / "catalogues/items.json") << R"({ "m_Categories": [], "m_Weight": 1e400 })";
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved =
        std::getenv("GLOAMWICK_CONTENT_DIR") ? std::getenv("GLOAMWICK_CONTENT_DIR") : "";
    ::setenv("GLOAMWICK_CONTENT_DIR", content.c_str(), 1);
    // Both memories have to go: the cached resource and the default catalogue. Otherwise an
    // earlier good load would answer and the broken file would not be read.
    eng::Resources::ClearCache();
    ItemDatabase::ResetDefault();
    eng::LogCapture log;
    EXPECT_EQ(ItemDatabase::Default(), nullptr);
    ::setenv("GLOAMWICK_CONTENT_DIR", saved.c_str(), 1);
    // Drops the remembered failure now that the content directory is back, so the next lookup
    // loads again.
    ItemDatabase::ResetDefault();
    EXPECT_TRUE(log.Contains((content / "catalogues/items.json").string() + ": parse error"));
    EXPECT_TRUE(log.Contains("could not be loaded; there are no items"));
}

// The shipped catalogue is the contract with equipment, containers and pick-ups.
TEST_F(ItemsTest, TheGameCatalogueHasEveryItemWithItsPickupAndProperties) {
    ItemDatabase::ResetDefault();
    auto db = ItemDatabase::Default();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetAllCategoryNames(), (std::vector<std::string>{"Firearms", "Melee", "Throwables",
                                                                   "Equipment", "Healing", "Ammunition"}));
    for (const char* name : {"Pistol", "Shotgun", "Rifle", "Axe", "Grenade", "Flashlight", "Medkit",
                             "Bandage", "Pistol Ammo", "Shotgun Shells", "Rifle Ammo"})
        EXPECT_NE(db->GetItemData(name), nullptr) << name;
    std::set<std::string> names;
    for (const auto& category : db->Categories()) {
        for (const auto& item : category.Items()) {
            SCOPED_TRACE(item.Name());
            // Lookup by name returns the first match, so a second item with the same name could
            // not be reached that way. The set spans all categories for that reason.
            EXPECT_TRUE(names.insert(item.Name()).second) << "duplicate name";
            EXPECT_EQ(item.Category(), category.Name());
            if (category.Name() == "Firearms") {
                EXPECT_EQ(item.StackSize(), 1);
                // Checks an instance and not the entry, because equipment works with the
                // properties an instance has cloned.
                auto instance = std::make_shared<SaveableItem>(item, 1);
                ASSERT_TRUE(instance->HasProperty("Ammo"));
                ASSERT_TRUE(instance->HasProperty("FireMode"));
                EXPECT_GT(instance->GetProperty("Ammo")->Val().Default(), 0);
                EXPECT_FALSE(instance->GetDescription(1).empty());
            }
            if (category.Name() == "Ammunition") {
                EXPECT_GT(item.StackSize(), 1);
            }
            // A dropped item needs all of this on its world object: a pickup that names the same
            // item, a body and collider to fall and be hit, and something to draw. The asserts
            // guard the dereferences that follow.
            eng::GameObject* world = item.WorldObject().Get();
            ASSERT_NE(world, nullptr);
            auto* pickup = world->GetComponent<Tavrin::ItemPickup>();
            ASSERT_NE(pickup, nullptr);
            EXPECT_EQ(pickup->m_Item, item.Name());
            EXPECT_NE(pickup->TargetContainers(), Tavrin::ItemContainerFlags::None);
            // The item's name is put in place of {0}; without it the prompt could not say what is
            // being picked up.
            EXPECT_NE(pickup->m_InteractionText.find("{0}"), std::string::npos);
            EXPECT_NE(world->GetComponent<eng::RigidBody>(), nullptr);
            EXPECT_NE(world->GetComponent<eng::Collider>(), nullptr);
            EXPECT_FALSE(world->GetComponentsInChildren<eng::MeshRenderer>(true).empty());
        }
    }
}

}  // namespace
}  // namespace items_test
