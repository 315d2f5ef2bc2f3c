/*
 * Drives an inventory component through a loaded scene: each test builds the player from scene
 * text, adds, removes or drops items, then reads back the containers, their slots and the pickups
 * that appear in the world. The item catalogue has to be chosen before the scene is loaded,
 * because the inventory looks for it while loading. Items are shared instances compared by
 * pointer, so two guns made separately count as different items. Container order in the scene text
 * matters too, since requests that match several containers are served in that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"
#include "game/items/ItemPickup.h"
#include "game/items/ItemSlot.h"
#include "game/items/ItemsFixture.h"
#include "game/items/SaveableItem.h"

namespace items_test {
namespace {

using Tavrin::Inventory;
using Tavrin::ItemContainer;
using Tavrin::ItemContainerFlags;
using Tavrin::ItemPickup;
using Tavrin::Player;
using Tavrin::SaveableItem;
using F = ItemContainerFlags;

// The player of these tests: a holster for weapons, a backpack and an ammunition pouch.
std::string PlayerObject(const std::string& pose = R"("position": [0, 1, 0])",
                         const std::string& inventoryExtra = "") {
    // Both arguments are spliced in as raw JSON. The pose carries no comma of its own, while
    // inventoryExtra follows the m_WallsLayer entry and so must start with a comma or be empty.
    // The flags 4, 1 and 16 are the kinds the tests ask for as Hotbar, Storage and AmmoPouch.
    return R"({ "name": "Player", )" + pose + R"(, "components": [
        { "type": "eng::CharacterController", "center": [0, 0, 0], "height": 1.6, "radius": 0.3 },
        { "type": "Tavrin::Player", "m_Inventory": { "ref": "/Player", "component": "Tavrin::Inventory" } },
        { "type": "Tavrin::Inventory", "m_WallsLayer": 1)" +
           inventoryExtra + R"(, "m_InitialContainers": [
            { "m_Name": "Holster", "m_Flag": 4, "m_Size": 2, "m_ValidCategories": ["Weapons"] },
            { "m_Name": "Backpack", "m_Flag": 1, "m_Size": 3 },
            { "m_Name": "Pouch", "m_Flag": 16, "m_Size": 3, "m_ValidCategories": ["Ammo"] } ] } ] })";
}

// Adds the player scene and item helpers to the shared fixture, which pins the test catalogue
// before each test.
class InventoryTest : public ItemsTest {
protected:
    // The returned reference belongs to the scene just loaded, so a test that loads again must
    // take the new one. The looping tests rely on this replacement: they expect just the current
    // case's pickups to be found.
    Inventory& LoadPlayer(const std::string& objects = PlayerObject()) {
        LoadObjects(objects);
        eng::GameObject* o = eng::GameObject::Find("Player");
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<Inventory>();
    }
    // The name must be in the current default catalogue. Each call makes a separate instance held
    // by no container, which is why Make("Gun") can stand for a gun the inventory does not have.
    std::shared_ptr<SaveableItem> Make(const std::string& name, int count = 1) {
        return std::make_shared<SaveableItem>(Data(name), count);
    }
    std::shared_ptr<ItemContainer> Holster(Inventory& i) { return i.GetContainerWithName("Holster"); }
};

// Generators fill slots by position: the first generator serves slot 0, the second slot 1 and so
// on. One that yields nothing leaves its slot empty instead of moving the later ones up, so the
// Medkit still lands in slot 2 behind an empty slot 1.
TEST_F(InventoryTest, StartingContainersComeFromTheirGenerators) {
    Inventory& inv = LoadPlayer(R"({ "name": "Player", "components": [ { "type": "Tavrin::Player" },
        { "type": "Tavrin::Inventory", "m_InitialContainers": [
          { "m_Name": "Holster", "m_Flag": 4, "m_Size": 4, "m_ValidCategories": ["Weapons"], "m_ItemGenerators": [
              { "m_Method": 0, "m_Item": "Gun" },
              { "m_Method": 3 },
              { "m_Method": 0, "m_Item": "Medkit" },
              { "m_Method": 0, "m_Item": "Missing" } ] },
          { "m_Name": "Pouch", "m_Size": 2, "m_ItemGenerators": [
              { "m_Category": "Ammo", "m_CountMin": 3, "m_CountMax": 40 },
              { "m_Method": 2 },
              { "m_Method": 0, "m_Item": "Gun" } ] },
          { "m_Name": "Tiny", "m_Flag": 8, "m_Size": 0, "m_ItemGenerators": [ { "m_Method": 0, "m_Item": "Gun" } ] } ] } ] })");
    // Tiny has no slots at all and still counts as a container; its generator simply has nowhere
    // to put the gun.
    ASSERT_EQ(inv.Containers().size(), 3u);
    auto holster = inv.GetContainerWithName("Holster");
    EXPECT_EQ(holster->Flag(), F::Hotbar);
    EXPECT_EQ(holster->Item(0)->Item()->Name(), "Gun");
    EXPECT_FALSE(holster->Item(1)->HasItem());              // Empty
    EXPECT_EQ(holster->Item(2)->Item()->Name(), "Medkit");  // starting items skip admission
    EXPECT_FALSE(holster->Item(3)->HasItem());              // unknown item
    auto pouch = inv.GetContainerWithName("Pouch");
    EXPECT_EQ(pouch->Flag(), F::AmmoPouch);  // the generator's default kind
    ASSERT_TRUE(pouch->Item(0)->HasItem());
    const auto& first = *pouch->Item(0)->Item();
    EXPECT_EQ(first.Data()->Category(), "Ammo");
    // The count is drawn from 3 to 40 but may not exceed the stack size of whichever ammunition
    // was picked: 30 for Rounds, 5 for Shells. The minimum of 3 fits both, so the lower bound
    // holds either way.
    EXPECT_GE(first.CurrentStackSize(), 3);
    EXPECT_LE(first.CurrentStackSize(), first.Data()->StackSize());
    EXPECT_TRUE(pouch->Item(1)->HasItem());  // a random item of a random category
    EXPECT_EQ(pouch->Count(), 2);            // the third generator had no slot
    EXPECT_EQ(inv.GetContainerWithName("Tiny")->Count(), 0);
}

// A request is a mask of kinds, and a container is eligible when its own kind is in that mask. The
// counts build on each other from line to line, so reordering the adds changes the expected
// numbers.
TEST_F(InventoryTest, RequestsGoToContainersByKind) {
    Inventory& inv = LoadPlayer();
    auto gun = Make("Gun");
    EXPECT_TRUE(inv.AddItem(gun, F::Hotbar));
    EXPECT_TRUE(Holster(inv)->ContainsItem(gun));
    EXPECT_FALSE(inv.AddItem(Make("Gun"), F::None));  // no container is kind-less
    EXPECT_EQ(inv.AddItem("Rounds", 10, F::AmmoPouch), 10);
    EXPECT_EQ(inv.GetContainerWithName("Pouch")->GetItemCount("Rounds"), 10);
    // By name only the first eligible container is asked, even when it takes nothing.
    EXPECT_EQ(inv.AddItem("Rounds", 5, F::Storage | F::AmmoPouch), 5);
    // The Backpack comes before the Pouch in the scene, so it takes these five although the Pouch
    // already has a stack of ten.
    EXPECT_EQ(inv.GetContainerWithName("Backpack")->GetItemCount("Rounds"), 5);
    // The Backpack's stack goes from 5 to its limit of 30, which takes 25. The other five are not
    // placed, neither in its free slots nor in the Pouch, so the total is 30 + 10 = 40.
    EXPECT_EQ(inv.AddItem("Rounds", 30, F::Storage | F::AmmoPouch), 25);
    EXPECT_EQ(inv.GetItemCount("Rounds"), 40);
    EXPECT_TRUE(inv.HasContainerWithFlags(F::AmmoPouch));
    EXPECT_FALSE(inv.HasContainerWithFlags(F::External));
    // When several kinds are asked for, the container listed first wins, whatever the order of the
    // flags in the mask.
    EXPECT_EQ(inv.GetContainerWithFlags(F::Storage | F::Hotbar), Holster(inv));
    EXPECT_EQ(inv.GetContainerWithName("holster"), nullptr);
    EXPECT_EQ(inv.GetItemSlot(gun), Holster(inv)->Item(0));
    // The search is by instance, not by name: a second gun is not found although a gun is held.
    EXPECT_EQ(inv.GetItemSlot(Make("Gun")), nullptr);
}

TEST_F(InventoryTest, RemovingUnitsAsksEachEligibleContainerForWhatIsStillMissing) {
    Inventory& inv = LoadPlayer();
    inv.GetContainerWithName("Backpack")->AddItem("Rounds", 3);
    inv.GetContainerWithName("Pouch")->AddItem("Rounds", 10);
    // The Backpack gives its 3 first, then the Pouch the remaining 2, which leaves 10 - 2 = 8
    // there.
    EXPECT_EQ(inv.RemoveItems("Rounds", 5, F::Storage | F::AmmoPouch), 5);
    EXPECT_EQ(inv.GetContainerWithName("Backpack")->GetItemCount("Rounds"), 0);
    EXPECT_EQ(inv.GetContainerWithName("Pouch")->GetItemCount("Rounds"), 8);
    EXPECT_EQ(inv.RemoveItems("Rounds", 5, F::Storage), 0);
    // Asking for more than is held is no failure: what exists is removed and the return value
    // tells how much that was.
    EXPECT_EQ(inv.RemoveItems("Rounds", 50, F::AmmoPouch), 8);
    auto gun = Make("Gun");
    inv.AddItem(gun, F::Hotbar);
    EXPECT_TRUE(inv.RemoveItem(gun));
    EXPECT_FALSE(inv.RemoveItem(gun));
}

// A stack offered to the inventory that only partly fits the first container goes on to the next.
TEST_F(InventoryTest, AStackSpillsOverIntoTheNextEligibleContainer) {
    Inventory& inv = LoadPlayer();
    // Leaves room for 4 more in the Backpack's stack of 30, so the 12 offered below split into 4
    // here and 8 in the Pouch.
    inv.GetContainerWithName("Backpack")->AddItem("Rounds", 26);
    auto rounds = Make("Rounds", 12);
    int units = 0;
    EXPECT_TRUE(inv.AddItem(rounds, F::Storage | F::AmmoPouch, &units));
    // The out value is the sum over all containers that took part, not just the last one.
    EXPECT_EQ(units, 12);
    EXPECT_EQ(inv.GetContainerWithName("Backpack")->GetItemCount("Rounds"), 30);
    EXPECT_EQ(inv.GetContainerWithName("Pouch")->GetItemCount("Rounds"), 8);
    // Nowhere left: what does not fit stays with the caller.
    inv.GetContainerWithName("Pouch")->AddItem("Rounds", 30);
    // The Pouch's stack was just topped up from 8 to 30, so both stacks are full. Both containers
    // still have empty slots, but a full stack of Rounds does not lead to a second one beside it.
    auto more = Make("Rounds", 12);
    EXPECT_FALSE(inv.AddItem(more, F::Storage | F::AmmoPouch, &units));
    // The out value is written on failure as well; otherwise it would still hold the 12 from the
    // earlier call.
    EXPECT_EQ(units, 0);
    EXPECT_EQ(more->CurrentStackSize(), 12);
}

// Follows one counter through attaching and detaching a container, then checks that a failing
// listener cannot undo an add.
TEST_F(InventoryTest, ContainerChangesReachTheInventoryAndAttachedContainersJoinIn) {
    Inventory& inv = LoadPlayer();
    int changes = 0;
    inv.ContainerChanged.AddListener([&] { ++changes; });
    inv.AddItem(Make("Gun"), F::Hotbar);
    EXPECT_EQ(changes, 1);
    auto chest = std::make_shared<ItemContainer>("Chest", 2, F::External);
    inv.AddContainer(chest, true);
    // A repeated attach must neither list the chest twice nor subscribe to it twice. A double
    // subscription would show below as three changes instead of two.
    inv.AddContainer(chest, true);  // once only
    EXPECT_EQ(inv.Containers().size(), 4u);
    chest->AddItem(Make("Knife"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(inv.GetItemSlot(chest->Item(0)->Item()), nullptr);  // only starting containers are searched
    inv.AddContainer(chest, false);
    // The chest has a second free slot, so this add does change it. The counter stays at 2 because
    // detaching also ended the subscription.
    chest->AddItem(Make("Knife"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(inv.Containers().size(), 3u);

    // The exception must stop at the event: the gun still goes into the Holster's last slot, the
    // add still reports success, and the error text ends up in the log.
    inv.ContainerChanged.AddListener([] { throw std::runtime_error("bad listener"); });
    eng::LogCapture log;
    auto gun = Make("Gun");
    EXPECT_TRUE(inv.AddItem(gun, F::Hotbar));
    EXPECT_TRUE(Holster(inv)->ContainsItem(gun));
    EXPECT_TRUE(log.Contains("bad listener"));
}

TEST_F(InventoryTest, WithoutACatalogueTheInventoryDisablesItself) {
    // Must come before the scene load, since the inventory makes its check then. The fixture's
    // teardown lifts the pinned null again, so later tests are not affected.
    ItemDatabase::SetDefault(nullptr);
    eng::LogCapture log;
    Inventory& inv = LoadPlayer();
    EXPECT_TRUE(log.Contains("No ItemDatabase found, this storage component will be disabled!"));
    EXPECT_FALSE(inv.Enabled());
}

TEST_F(InventoryTest, ItemsWithoutAWorldObjectOrOutsideTheInventoryAreNotDropped) {
    Inventory& inv = LoadPlayer();
    auto knife = Make("Knife");
    inv.AddItem(knife, F::Hotbar);
    // Knife has no world object in the test catalogue. The drop has to find that out without
    // losing the item, so the knife must still be in its slot afterwards.
    EXPECT_FALSE(inv.TryDropItem(knife, true));
    EXPECT_TRUE(Holster(inv)->ContainsItem(knife));
    EXPECT_FALSE(inv.TryDropItem(Make("Gun"), true));  // not held, so nothing to remove
    EXPECT_FALSE(inv.TryDropItem(nullptr, true));
    EXPECT_TRUE(eng::FindAll<ItemPickup>().empty());
    // With false the inventory is not asked to give the item up first, so a gun it does not hold
    // can still be put into the world.
    EXPECT_TRUE(inv.TryDropItem(Make("Gun"), false));
    EXPECT_EQ(eng::FindAll<ItemPickup>().size(), 1u);
}

TEST_F(InventoryTest, ADroppedItemBecomesAPickupOfTheSameInstance) {
    Inventory& inv = LoadPlayer();
    auto gun = Make("Gun");
    // A fresh Gun has 12 of 12. Setting 5 makes it visible if the pickup were to build a new item
    // from its name instead of carrying this one.
    gun->GetProperty("Ammo")->SetValue({5, 12});
    inv.AddItem(gun, F::Hotbar);
    ASSERT_TRUE(inv.TryDropItem(gun, true));
    EXPECT_FALSE(Holster(inv)->ContainsItem(gun));
    auto pickups = eng::FindAll<ItemPickup>();
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0]->ItemInstance(), gun);
    EXPECT_EQ(pickups[0]->m_Item, "Gun");
    EXPECT_EQ(pickups[0]->InteractionText(), "Pick up GUN");
    EXPECT_FLOAT_EQ(pickups[0]->ItemInstance()->GetProperty("Ammo")->Val().Current(), 5);
    auto* body = pickups[0]->gameObject().GetComponent<eng::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    auto* own = eng::GameObject::Find("Player")->GetComponent<eng::CharacterController>();
    // An item dropped behind the owner lies 0.2 from its centre, inside the controller's radius of
    // 0.3, so the two must not push each other apart.
    EXPECT_TRUE(
        eng::Physics::GetIgnoreCollision(*own, *pickups[0]->gameObject().GetComponent<eng::Collider>()));
}

// Real rays against real walls: the item goes in front of the owner, or just behind it when a wall is
// closer than the drop distance in the direction the owner faces.
TEST_F(InventoryTest, DropPlacementAgainstWalls) {
    // One row per placement. The yaw is in degrees, walls is scene text appended after the player,
    // and inventoryExtra goes into the inventory component; both start with a comma when not
    // empty. When pushed is false the item is expected behind the owner and at rest.
    struct Case {
        const char* what;
        float yaw;
        std::string walls;
        std::string inventoryExtra;
        eng::Vector3 expected;  // relative to the owner
        bool pushed;
        bool lookWritten = true;
    };
    // The wall is 0.2 thick around z = 0.5, so its near face is at 0.4, well inside the drop
    // distance of 0.8.
    const std::string wallAhead =
        R"(, { "name": "Wall", "position": [0, 1, 0.5], "components": [ { "type": "eng::BoxCollider", "size": [4, 4, 0.2] } ] })";
    const std::string wallRight =
        R"(, { "name": "Wall", "position": [0.5, 1, 0], "components": [ { "type": "eng::BoxCollider", "size": [0.2, 4, 4] } ] })";
    const std::string wallLeft =
        R"(, { "name": "Wall", "position": [-0.5, 1, 0], "components": [ { "type": "eng::BoxCollider", "size": [0.2, 4, 4] } ] })";
    // The near face is at 1.5 - 0.1 = 1.4, beyond the 0.8 the item travels, so it must not count.
    const std::string wallFar =
        R"(, { "name": "Wall", "position": [0, 1, 1.5], "components": [ { "type": "eng::BoxCollider", "size": [4, 4, 0.2] } ] })";
    // Same shape and place as the wall ahead, but on layer 3, which the player's m_WallsLayer of 1
    // does not cover.
    const std::string otherLayer =
        R"(, { "name": "Glass", "layer": 3, "position": [0, 1, 0.5], "components": [ { "type": "eng::BoxCollider", "size": [4, 4, 0.2] } ] })";
    const std::string trigger =
        R"(, { "name": "Zone", "position": [0, 1, 0.5], "components": [ { "type": "eng::BoxCollider", "isTrigger": true, "size": [4, 4, 0.2] } ] })";
    // The sill reaches from 0.4 to 1.4 in height. With a drop offset of 0.6 the ray runs at 1.6
    // and passes over it, while a ray at the owner's own height of 1 would hit it.
    const std::string lowWall =
        R"(, { "name": "Sill", "position": [0, 0.9, 0.5], "components": [ { "type": "eng::BoxCollider", "size": [4, 1.0, 0.2] } ] })";
    // A yaw of 90 turns forward from +z to +x, which is why those rows expect their offset in x.
    // When blocked, the item goes 0.2 behind the owner: the height of the offset is kept, but its
    // sideways part is dropped, as the row with 0.3 in x shows.
    const Case cases[] = {
        {"open space", 0, "", "", {0, 0, 0.8f}, true},
        {"wall ahead", 0, wallAhead, "", {0, 0, -0.2f}, false},
        {"facing a wall to the right", 90, wallRight, "", {-0.2f, 0, 0}, false},
        {"wall behind only", 90, wallLeft, "", {0.8f, 0, 0}, true},
        {"wall beyond the drop distance", 0, wallFar, "", {0, 0, 0.8f}, true},
        {"not a walls layer", 0, otherLayer, "", {0, 0, 0.8f}, true},
        {"trigger volumes are not walls", 0, trigger, "", {0, 0, 0.8f}, true},
        {"tested at the drop height",
         0,
         lowWall,
         R"(, "m_DropOffset": [0, 0.6, 0.8])",
         {0, 0.6f, 0.8f},
         true},
        {"wall at the drop height",
         0,
         wallAhead,
         R"(, "m_DropOffset": [0.3, 0.6, 0.8])",
         {0, 0.6f, -0.2f},
         false},
        // Nothing in the game writes the look direction: the item still gets a sound rotation.
        {"wall ahead, look direction never written", 0, wallAhead, "", {0, 0, -0.2f}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pose =
            R"("position": [0, 1, 0], "rotation": [0, )" + std::to_string(c.yaw) + ", 0]";
        // Loads a new scene for each row, so walls and pickups of the previous row are gone before
        // the search for exactly one pickup.
        Inventory& inv = LoadPlayer(PlayerObject(pose, c.inventoryExtra) + c.walls);
        auto* player = eng::GameObject::Find("Player")->GetComponent<Player>();
        const eng::Vector3 look = player->transform().Forward();
        // Nothing in the game writes it; set it to see the push.
        if (c.lookWritten) player->LookDirection.Set(look);
        auto gun = Make("Gun");
        inv.AddItem(gun, F::Hotbar);
        ASSERT_TRUE(inv.TryDropItem(gun, true));
        auto pickups = eng::FindAll<ItemPickup>();
        ASSERT_EQ(pickups.size(), 1u);
        const eng::Vector3 at = pickups[0]->transform().Position() - eng::Vector3(0, 1, 0);
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
        if (!c.pushed) {
            // Behind the owner it is turned along the look direction (not at all without one).
            const eng::Vector3 facing = pickups[0]->transform().Forward();
            // Both vectors have length one, so a dot product of 1 means the same direction.
            // Without a written look direction the item must face +z, that is, keep an unrotated
            // pose.
            EXPECT_NEAR(glm::dot(facing, c.lookWritten ? look : eng::Vector3(0, 0, 1)), 1.0f, 1e-4f);
        }
        engine.Step(0.03f);  // one physics step
        auto* body = pickups[0]->gameObject().GetComponent<eng::RigidBody>();
        // The look direction is horizontal, so projecting onto it leaves out the fall that gravity
        // adds during the step.
        const float along = glm::dot(body->velocity, look);
        if (c.pushed)
            EXPECT_NEAR(along, 8.0f, 0.5f);
        else
            EXPECT_NEAR(along, 0.0f, 0.5f);
    }
}

// Fills every container, kills the player, then counts both the pickups in the world and the items
// still held.
TEST_F(InventoryTest, DeathEmptiesEveryContainerIntoTheWorld) {
    struct Case {
        bool dropOnDeath;
        size_t pickups;
    };
    // Four items are held, but only three can become pickups: Gun, Medkit and the stack of Rounds.
    // The Knife leaves its slot without one. With the setting off, all four stay where they are.
    for (const Case c : {Case{true, 3}, {false, 0}}) {
        SCOPED_TRACE(c.dropOnDeath);
        Inventory& inv =
            LoadPlayer(PlayerObject(R"("position": [0, 1, 0])", std::string(R"(, "m_DropItemsOnDeath": )") +
                                                                    (c.dropOnDeath ? "true" : "false")));
        inv.AddItem(Make("Gun"), F::Hotbar);
        inv.AddItem(Make("Knife"), F::Hotbar);  // no world object: simply gone
        inv.AddItem(Make("Medkit"), F::Storage);
        inv.AddItem("Rounds", 20, F::AmmoPouch);
        auto* player = eng::GameObject::Find("Player")->GetComponent<Player>();
        player->Death.Send();
        auto pickups = eng::FindAll<ItemPickup>();
        EXPECT_EQ(pickups.size(), c.pickups);
        int held = 0;
        for (const auto& container : inv.Containers())
            for (const auto& slot : *container) held += slot->HasItem();
        EXPECT_EQ(held, c.dropOnDeath ? 0 : 4);
        if (c.dropOnDeath) {
            int rounds = 0;
            for (auto* p : pickups)
                if (p->ItemInstance() && p->ItemInstance()->Name() == "Rounds")
                    rounds = p->ItemInstance()->CurrentStackSize();
            // The stack goes out as one pickup with its count intact, not as single rounds or a
            // fresh stack.
            EXPECT_EQ(rounds, 20);
        }
    }
}

}  // namespace
}  // namespace items_test

namespace items_test {
namespace {

// The player's containers are contracts: equipment selects from "Holster", healing takes from
// "Backpack" (Storage), weapons take rounds from the AmmoPouch; every category they admit exists.
TEST_F(InventoryTest, ThePlayerTemplateCarriesTheContainersTheGameNames) {
    // The fixture has pinned the test catalogue. It must be released before the player is loaded,
    // so that the template is checked against the game's own items.
    ItemDatabase::ResetDefault();
    LoadObjects(R"({ "name": "Player", "template": "templates/player.json" })");
    auto* inv = eng::GameObject::Find("Player")->GetComponent<Inventory>();
    ASSERT_NE(inv, nullptr);
    struct Case {
        const char* name;
        F request;
    };
    for (const Case c : {Case{"Holster", F::Hotbar}, {"Backpack", F::Storage}}) {
        auto container = inv->GetContainerWithName(c.name);
        ASSERT_NE(container, nullptr) << c.name;
        // Lookup by kind returns the first match. This fails if the template gains another
        // container of the same kind ahead of the named one, which would silently take over its
        // requests.
        EXPECT_EQ(inv->GetContainerWithFlags(c.request), container) << c.name;
    }
    ASSERT_NE(inv->GetContainerWithFlags(F::AmmoPouch), nullptr);
    auto db = ItemDatabase::Default();
    for (const auto& container : inv->Containers()) {
        EXPECT_NE(container->Flag(), F::None)
            << container->Name();  // a kind-less container takes every request
        for (const auto& category : container->ValidCategories())
            EXPECT_NE(db->GetCategoryByName(category), nullptr) << category;
    }
    // Every item of the catalogue has a home that its pick-up reaches.
    for (const auto& category : db->Categories())
        for (const auto& item : category.Items()) {
            auto* pickup = item.WorldObject().Get()->GetComponent<ItemPickup>();
            // Checks the container that a request by the pickup's own flags reaches first. If that
            // one refuses the category, an add by name would fail even with a suitable container
            // further down the list.
            auto target = inv->GetContainerWithFlags(pickup->TargetContainers());
            ASSERT_NE(target, nullptr) << item.Name();
            EXPECT_TRUE(target->AllowsItem(&item)) << item.Name() << " in " << target->Name();
        }
}

}  // namespace
}  // namespace items_test
