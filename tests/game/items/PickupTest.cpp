/*
 * Plays through the life of a pickup in the world: its prompt, being taken by interaction or
 * touch, being swapped for a held item, coming back after use, and its impact sounds. A scene with
 * one player and generated pickups is loaded, then the tests call the interaction callbacks
 * themselves and step the engine to let time pass. Results are read from the pickup's last
 * message, whether its object is still active, and what the inventory holds. Swaps need something
 * that answers the player's SwapItems attempt, which the fixture can install.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"
#include "game/items/ItemMessageFeed.h"
#include "game/items/ItemPickup.h"
#include "game/items/ItemSlot.h"
#include "game/items/ItemsFixture.h"
#include "game/items/SaveableItem.h"

namespace items_test {
namespace {

using Tavrin::Inventory;
using Tavrin::ItemContainerFlags;
using Tavrin::ItemMessageFeed;
using Tavrin::ItemPickup;
using Tavrin::Player;
using Tavrin::SaveableItem;
using F = ItemContainerFlags;

// The Holster has just two slots so that it can be filled quickly for the swap tests. The text
// stays open to more objects: pickups are appended to it before the scene is loaded.
constexpr const char* kPlayer = R"({ "name": "Player", "position": [0, 1, 0], "components": [
    { "type": "eng::CharacterController", "center": [0, 0, 0], "height": 1.6, "radius": 0.3 },
    { "type": "Tavrin::Player", "m_Inventory": { "ref": "/Player", "component": "Tavrin::Inventory" } },
    { "type": "Tavrin::Inventory", "m_InitialContainers": [
        { "m_Name": "Holster", "m_Flag": 4, "m_Size": 2, "m_ValidCategories": ["Weapons"] },
        { "m_Name": "Backpack", "m_Flag": 1, "m_Size": 2 },
        { "m_Name": "Pouch", "m_Flag": 16, "m_Size": 2, "m_ValidCategories": ["Ammo"] } ] } ] })";

// Starts with a comma so that it can follow the player or another pickup. Doubled braces are
// literal ones for fmt, so the prompt ends up with {0}. The extra text comes last in the
// component, and a key repeated there replaces the default above it, as the prompt test relies on.
// The body is kinematic and weightless, so the pickup stays where it is put.
std::string Pickup(const std::string& name, const std::string& item, int count, F flags,
                   const std::string& extra = "", const std::string& position = "[0, 1, 1.5]") {
    return fmt::format(R"(, {{ "name": "{}", "position": {}, "components": [
        {{ "type": "eng::RigidBody", "isKinematic": true, "useGravity": false }},
        {{ "type": "eng::BoxCollider", "size": [0.2, 0.2, 0.2] }},
        {{ "type": "Tavrin::ItemPickup", "m_Item": "{}", "m_ItemCount": {}, "m_TargetContainers": {},
           "m_InteractionText": "Pick up {{0}}", "m_SwapTime": 1,
           "m_PickupSounds": {{ "m_Clips": [ {{ "asset": "sounds/pickup.wav" }} ] }},
           "m_CollideSounds": {{ "m_Clips": [ {{ "asset": "sounds/footstep_wood_1.wav" }} ] }}{} }} ] }})",
                       name, position, item, count, static_cast<int>(flags), extra);
}

// Holds pointers into the current scene; Load refreshes both, and anything installed on the player
// before that is lost with the old one.
class PickupTest : public ItemsTest {
protected:
    void TearDown() override {
        // A sink set by a test refers to that test's local variables, so it must not remain after
        // the test ends.
        ItemMessageFeed::SetSink(nullptr);
        ItemsTest::TearDown();
    }
    void Load(const std::string& pickups) {
        LoadObjects(std::string(kPlayer) + pickups);
        player = eng::GameObject::Find("Player")->GetComponent<Player>();
        inventory = player->gameObject().GetComponent<Inventory>();
    }
    ItemPickup* PickupNamed(const char* name) {
        for (auto* p : eng::FindAll<ItemPickup>(true))
            if (p->gameObject().Name() == name) return p;
        return nullptr;
    }
    std::shared_ptr<SaveableItem> Make(const std::string& name, int count = 1) {
        return std::make_shared<SaveableItem>(Data(name), count);
    }
    // The equipment's swap: drop the held item, put the new one into its slot.
    void AnswerSwaps() {
        // Returning false refuses the swap, and the pickup then keeps its item. The handler sits
        // on the current player, so a test that loads again has to install it again.
        player->SwapItems.SetTryer([this](const std::shared_ptr<SaveableItem>& item) {
            auto held = player->EquippedItem.Get();
            if (!held) return false;
            // The slot must be found before the drop: the search goes by the held instance, which
            // is no longer in any slot afterwards.
            auto slot = inventory->GetItemSlot(held);
            if (!inventory->TryDropItem(held, true)) return false;
            player->EquippedItem.Set(item);
            if (slot) slot->SetItem(item);
            return true;
        });
    }
    void FillHolster() {
        auto holster = inventory->GetContainerWithName("Holster");
        // The Rifle is the equipped one because it has a world object and can be dropped. The
        // Knife has none, so a swap against it would be refused.
        holster->Item(0)->SetItem(Make("Rifle"));
        holster->Item(1)->SetItem(Make("Knife"));
        player->EquippedItem.Set(holster->Item(0)->Item());
    }
    // Steps at 60 frames per second. Given a pickup, it also reports a held button after each
    // step, as a player holding interact would; without one, time passes with the button released.
    void Frames(float seconds, ItemPickup* holding = nullptr) {
        const float dt = 1.0f / 60.0f;
        // The small margin absorbs rounding in the running sum, so 0.5 seconds gives 30 steps and
        // not 31.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            engine.Step(dt);
            if (holding) holding->OnInteractionUpdate(player);
        }
    }

    Player* player = nullptr;
    Inventory* inventory = nullptr;
};

TEST_F(PickupTest, InteractionTextNamesTheItemInCapitalsWithItsCount) {
    struct Case {
        const char* item;
        int count;
        const char* authored;
        const char* shown;
    };
    // The count is shown when it is above one after being limited to the stack size: 45 Rounds
    // become 30, while 3 Guns become 1 and show no number. Every {0} in the prompt is replaced.
    const Case cases[] = {
        {"Rounds", 30, "Pick up {0}", "Pick up ROUNDS x 30"},
        {"Rounds", 45, "Pick up {0}", "Pick up ROUNDS x 30"},  // clamped to the stack size
        {"Rounds", 0, "Pick up {0}", "Pick up ROUNDS"},
        {"Gun", 3, "{0}", "GUN"},
        {"Knife", 1, "Take the {0}, {0}!", "Take the KNIFE, KNIFE!"},
        {"Ghost", 1, "Pick up {0}", "Pick up "},  // not in the catalogue: no instance to name
    };
    std::string pickups;
    for (size_t i = 0; i < std::size(cases); ++i)
        pickups += Pickup("P" + std::to_string(i), cases[i].item, cases[i].count, F::AmmoPouch,
                          fmt::format(R"(, "m_InteractionText": "{}")", cases[i].authored));
    Load(pickups);
    for (size_t i = 0; i < std::size(cases); ++i) {
        ItemPickup* p = PickupNamed(("P" + std::to_string(i)).c_str());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->InteractionText(), cases[i].shown) << cases[i].item;
        // An unknown item name still leaves a working pickup object, just without an instance.
        EXPECT_EQ(p->ItemInstance() != nullptr, std::string(cases[i].item) != "Ghost");
    }
    eng::LogCapture log;
    // P5 is the Ghost row. Picking it up must end in a log entry and not in a crash on the missing
    // instance.
    PickupNamed("P5")->OnPickUp(player);
    EXPECT_TRUE(log.Contains("Item Instance is null, can't pick up anything."));
}

// Takes a single item and a stack, then checks that the same message reaches the pickup, the feed
// and the log.
TEST_F(PickupTest, TakingAnItemShowsWhatWasPickedUpAndHidesThePickup) {
    Load(Pickup("GunPickup", "Gun", 1, F::Hotbar) + Pickup("AmmoPickup", "Rounds", 12, F::AmmoPouch));
    std::vector<std::string> fed;
    ItemMessageFeed::SetSink([&](const std::string& text, eng::Color color, int lineHeight) {
        fed.push_back(text);
        EXPECT_EQ(lineHeight, 16);
        EXPECT_FLOAT_EQ(color.a, 0.678f);
    });
    eng::LogCapture log;
    ItemPickup* gun = PickupNamed("GunPickup");
    // Fetched before the interaction because the pickup lets go of its instance once it is taken.
    auto instance = gun->ItemInstance();
    gun->OnInteractionStart(player);
    // The message has the name as written in the catalogue, while the prompt shows it in capitals.
    EXPECT_EQ(gun->LastMessage(), "Picked up <color=#F99921>Gun</color>");
    EXPECT_FALSE(gun->gameObject().ActiveSelf());
    EXPECT_EQ(gun->ItemInstance(), nullptr);  // the instance now belongs to the holster only
    EXPECT_TRUE(inventory->GetContainerWithName("Holster")->ContainsItem(instance));

    ItemPickup* ammo = PickupNamed("AmmoPickup");
    ammo->OnInteractionStart(player);
    EXPECT_EQ(ammo->LastMessage(), "Picked up <color=#F99921>Rounds</color> x 12");
    EXPECT_EQ(inventory->GetItemCount("Rounds"), 12);
    EXPECT_EQ(fed, (std::vector<std::string>{"Picked up <color=#F99921>Gun</color>",
                                             "Picked up <color=#F99921>Rounds</color> x 12"}));
    EXPECT_EQ(ItemMessageFeed::LastMessage(), "Picked up <color=#F99921>Rounds</color> x 12");
    EXPECT_TRUE(log.Contains("[Message] Picked up <color=#F99921>Gun</color>"));
}

// A stack that only partly fits: what fits is taken and reported, the rest stays on the ground.
TEST_F(PickupTest, APartlyTakenStackStaysWithTheRest) {
    Load(Pickup("AmmoPickup", "Rounds", 12, F::AmmoPouch));
    // Leaves room for 4 in the stack of 30, so of the 12 on the ground 4 are taken and 8 remain.
    inventory->AddItem("Rounds", 26, F::AmmoPouch);
    ItemPickup* ammo = PickupNamed("AmmoPickup");
    ammo->OnInteractionStart(player);
    EXPECT_EQ(ammo->LastMessage(), "Picked up <color=#F99921>Rounds</color> x 4");
    EXPECT_TRUE(ammo->gameObject().ActiveSelf());
    ASSERT_NE(ammo->ItemInstance(), nullptr);
    EXPECT_EQ(ammo->ItemInstance()->CurrentStackSize(), 8);
    EXPECT_EQ(ammo->InteractionText(), "Pick up ROUNDS x 8");
    EXPECT_EQ(inventory->GetItemCount("Rounds"), 30);
    // Nothing fits any more, so the same pickup now reports a full inventory instead of a partial
    // take.
    ammo->OnInteractionStart(player);
    EXPECT_EQ(ammo->LastMessage(), "<color=#FF0000>Inventory Full</color>");
}

TEST_F(PickupTest, AFullContainerWithNothingToSwapLeavesThePickupInPlace) {
    struct Case {
        const char* what;
        F target;
        bool equip;
        bool inventory;
    };
    // Four different causes end in the same message and leave the item on the ground. The second
    // row relies on nobody answering SwapItems, which counts as a refusal.
    const Case cases[] = {
        {"full holster, nothing equipped", F::Hotbar, false, true},
        {"full holster, swap refused (no answerer)", F::Hotbar, true, true},
        {"no eligible container", F::External, true, true},
        {"player without inventory", F::Hotbar, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Pickup("GunPickup", "Gun", 1, c.target));
        FillHolster();
        if (!c.equip) player->EquippedItem.Set(nullptr);
        if (!c.inventory) {
            // The player's reference is cleared before the component it points to is destroyed, so
            // that it does not dangle.
            player->m_Inventory.Reset();
            eng::DestroyImmediate(inventory);
        }
        ItemPickup* gun = PickupNamed("GunPickup");
        gun->OnInteractionStart(player);
        EXPECT_EQ(gun->LastMessage(), "<color=#FF0000>Inventory Full</color>");
        EXPECT_TRUE(gun->gameObject().ActiveSelf());
        EXPECT_NE(gun->ItemInstance(), nullptr);
    }
}

TEST_F(PickupTest, AFullHolsterSwapsTheHeldItemForThePickup) {
    Load(Pickup("GunPickup", "Gun", 1, F::Hotbar));
    FillHolster();
    AnswerSwaps();
    // Kept so that the dropped rifle can be recognised by instance later, when the player no
    // longer has it.
    auto rifle = player->EquippedItem.Get();
    ItemPickup* gun = PickupNamed("GunPickup");
    auto instance = gun->ItemInstance();
    gun->OnInteractionStart(player);  // no swap display: picked at once
    auto holster = inventory->GetContainerWithName("Holster");
    // The new gun takes over the very slot the rifle left, and the equipped item follows.
    EXPECT_EQ(holster->Item(0)->Item(), instance);
    EXPECT_EQ(player->EquippedItem.Get(), instance);
    EXPECT_FALSE(gun->gameObject().ActiveSelf());
    // The rifle went into the world as a pick-up of its own.
    int rifles = 0;
    for (auto* p : eng::FindAll<ItemPickup>())
        if (p->ItemInstance() == rifle) ++rifles;
    EXPECT_EQ(rifles, 1);
}

// Taps are switched off here, so releasing the button cancels the swap instead of letting it run
// on. The swap time is 1 second.
TEST_F(PickupTest, HoldingInteractForTheSwapTimeSwaps) {
    Load(Pickup("GunPickup", "Gun", 1, F::Hotbar, R"(, "m_SwapOnTap": false)"));
    FillHolster();
    AnswerSwaps();
    ItemPickup* gun = PickupNamed("GunPickup");
    auto instance = gun->ItemInstance();
    gun->SetNeedToSwap(true);  // what the interaction interface does for a full holster

    gun->OnInteractionStart(player);
    Frames(0.5f, gun);
    // Progress runs from 0 to 1 over the swap time, so half a second gives about 0.5.
    EXPECT_NEAR(gun->InterractionProgress, 0.5f, 0.02f);
    gun->OnInteractionEnd(player);
    EXPECT_EQ(gun->InterractionProgress, 0);
    EXPECT_TRUE(gun->gameObject().ActiveSelf());

    gun->OnInteractionStart(player);
    EXPECT_EQ(gun->InterractionProgress, 0);
    Frames(0.95f, gun);
    // Also shows that the first hold was forgotten: 0.5 + 0.95 would already be past the full
    // second. The extra 0.1 then completes this hold by itself.
    EXPECT_TRUE(gun->gameObject().ActiveSelf());
    Frames(0.1f, gun);
    EXPECT_FALSE(gun->gameObject().ActiveSelf());
    EXPECT_EQ(inventory->GetContainerWithName("Holster")->Item(0)->Item(), instance);
}

TEST_F(PickupTest, ARefusedSwapIsTriedOncePerHoldNotEveryFrame) {
    Load(Pickup("GunPickup", "Gun", 1, F::Hotbar));
    FillHolster();  // nobody answers SwapItems
    ItemPickup* gun = PickupNamed("GunPickup");
    gun->SetNeedToSwap(true);
    eng::LogCapture log;
    gun->OnInteractionStart(player);
    Frames(3.1f, gun);
    // In 3.1 seconds the 1-second hold completes three times, giving one refusal each at about 1,
    // 2 and 3 seconds. Trying every frame after the first refusal would log far more.
    EXPECT_EQ(log.Count("Inventory Full"), 3);
    EXPECT_TRUE(gun->gameObject().ActiveSelf());
}

// A touch button only pulses the interact flag: a tap starts the swap, which completes while the
// player keeps looking at the pick-up.
TEST_F(PickupTest, ATapOnAPendingSwapCompletesWhileThePlayerKeepsLooking) {
    // The cancel value picks what happens after the button is released, except for 3, where the
    // length of the press itself is the cause.
    struct Case {
        const char* what;
        bool swapOnTap;
        int cancel;  // 0 none, 1 swap display cleared, 2 looked away, 3 long press released
        bool swapped;
    };
    const Case cases[] = {
        {"tap and keep looking", true, 0, true},    {"tap, then the swap display goes", true, 1, false},
        {"tap, then looking away", true, 2, false}, {"a long press released early", true, 3, false},
        {"taps switched off", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Pickup("GunPickup", "Gun", 1, F::Hotbar,
                    std::string(R"(, "m_SwapOnTap": )") + (c.swapOnTap ? "true" : "false")));
        FillHolster();
        AnswerSwaps();
        ItemPickup* gun = PickupNamed("GunPickup");
        gun->SetNeedToSwap(true);
        gun->OnInteractionStart(player);
        // A tap lasts one frame. The long press lasts half a second, which is too long to count as
        // a tap and too short to complete the swap.
        Frames(c.cancel == 3 ? 0.5f : 1.0f / 60.0f, gun);
        gun->OnInteractionEnd(player);
        if (c.cancel == 1) gun->SetNeedToSwap(false);
        if (c.cancel == 2) gun->OnRaycastEnd(player);
        // No pickup is passed, so the button counts as released. The 1.2 seconds exceed the swap
        // time, and a pending tap has to finish through the pickup's own updates.
        Frames(1.2f);
        EXPECT_EQ(!gun->gameObject().ActiveSelf(), c.swapped);
        if (!c.swapped) EXPECT_EQ(gun->InterractionProgress, 0);
    }
}

TEST_F(PickupTest, TriggerPickupsAreTakenByWalkingIntoThem) {
    // Pickup method 0 means taken by touch. The gun stands off to the side at x = 3, out of the
    // path walked below.
    Load(Pickup("Box", "Rounds", 5, F::AmmoPouch, R"(, "m_PickUpMethod": 0, "m_TriggerRadius": 0.6)",
                "[0, 1, 2]") +
         Pickup("Gun", "Gun", 1, F::Hotbar, "", "[3, 1, 0]"));
    ItemPickup* box = PickupNamed("Box");
    EXPECT_FALSE(box->InteractionEnabled());
    // The scene gives the pickup a box collider only, so this sphere was added by the pickup
    // itself, with the radius from m_TriggerRadius.
    auto spheres = box->gameObject().GetComponents<eng::SphereCollider>();
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_TRUE(spheres[0]->isTrigger);
    EXPECT_FLOAT_EQ(spheres[0]->radius, 0.6f);
    // Interaction pick-ups ignore trigger contacts.
    ItemPickup* gun = PickupNamed("Gun");
    gun->OnTriggerEnter(*player->gameObject().GetComponent<eng::CharacterController>());
    EXPECT_TRUE(gun->gameObject().ActiveSelf());

    auto* controller = player->gameObject().GetComponent<eng::CharacterController>();
    // At 0.05 per step the player could walk 3 units, enough to pass the box at z = 2. Contact is
    // expected near z = 1.1, where the radii 0.6 and 0.3 meet; the limit just stops the loop if it
    // fails.
    for (int i = 0; i < 60 && box->gameObject().ActiveSelf(); ++i) {
        controller->Move({0, 0, 0.05f});
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_FALSE(box->gameObject().ActiveSelf());
    EXPECT_EQ(inventory->GetItemCount("Rounds"), 5);
}

// A pick-up shown again after its item was taken (weapons put back after a kill) carries a new item.
TEST_F(PickupTest, AReactivatedPickupNeverHandsOutTheSameInstanceTwice) {
    Load(Pickup("GunPickup", "Gun", 1, F::Hotbar));
    ItemPickup* gun = PickupNamed("GunPickup");
    auto first = gun->ItemInstance();
    gun->OnInteractionStart(player);
    // Marks the taken gun with 2 rounds, so a fresh instance with the catalogue's 12 is easy to
    // tell from it.
    first->GetProperty("Ammo")->SetValue({2, 12});
    gun->gameObject().SetActive(true);
    ASSERT_NE(gun->ItemInstance(), nullptr);
    EXPECT_NE(gun->ItemInstance(), first);
    EXPECT_FLOAT_EQ(gun->ItemInstance()->GetProperty("Ammo")->Val().Current(), 12);
    // A copy of a live pick-up has its own instance and the authored text.
    eng::GameObject* copy = eng::Instantiate(gun->gameObject(), {5, 1, 5}, eng::Quat::Identity());
    auto* copied = copy->GetComponent<ItemPickup>();
    EXPECT_NE(copied->ItemInstance(), gun->ItemInstance());
    EXPECT_EQ(copied->InteractionText(), "Pick up GUN");
}

// Collisions are passed in by hand, with the body's velocity set before each, so speed and timing
// are fully under the test's control.
TEST_F(PickupTest, ImpactSoundsNeedSpeedAndRestHalfASecond) {
    Load(
        Pickup("GunPickup", "Gun", 1, F::Hotbar) +
        R"(, { "name": "Floor", "position": [0, -1, 0], "components": [ { "type": "eng::BoxCollider", "size": [9, 1, 9] } ] })" +
        R"(, { "name": "Zone", "position": [0, -5, 0], "components": [ { "type": "eng::BoxCollider", "isTrigger": true } ] })");
    ItemPickup* gun = PickupNamed("GunPickup");
    auto* body = gun->gameObject().GetComponent<eng::RigidBody>();
    eng::Collision hit;
    hit.collider = eng::GameObject::Find("Floor")->GetComponent<eng::Collider>();
    hit.relativeVelocity = {0, -3, 0};
    // Counts plays of the impact clip alone, so other recorded sounds do not matter.
    auto impacts = [] {
        int n = 0;
        for (const auto& r : eng::Audio::Recorded()) n += r.clip == "sounds/footstep_wood_1.wav";
        return n;
    };
    Frames(0.1f);
    eng::Audio::ClearRecorded();
    body->velocity = {0, -3, 0};
    gun->OnCollisionEnter(hit);
    EXPECT_EQ(impacts(), 1);
    ASSERT_FALSE(eng::Audio::Recorded().empty());
    EXPECT_LE(eng::Audio::Recorded().back().volume, 0.3f);  // at most 0.3 of the sound's own volume
    Frames(0.3f);
    gun->OnCollisionEnter(hit);  // 0.3 s later: too soon
    // A hit that comes too soon is ignored altogether and does not restart the half second.
    EXPECT_EQ(impacts(), 1);
    Frames(0.3f);
    // The collision still reports a relative speed of 3, so the silence shows that the body's own
    // velocity decides.
    body->velocity = {0, -0.5f, 0};  // too slow to be heard, yet it rests the sound again
    gun->OnCollisionEnter(hit);
    EXPECT_EQ(impacts(), 1);
    Frames(0.3f);
    body->velocity = {0, -3, 0};
    gun->OnCollisionEnter(hit);  // 0.3 s after the silent one: still resting
    EXPECT_EQ(impacts(), 1);
    Frames(0.3f);
    eng::Collision trigger = hit;
    trigger.collider = eng::GameObject::Find("Zone")->GetComponent<eng::Collider>();
    body->velocity = {0, -3, 0};
    gun->OnCollisionEnter(trigger);  // trigger volumes neither sound nor rest the sound
    EXPECT_EQ(impacts(), 1);
    gun->OnCollisionEnter(hit);
    // This hit comes 0.6 seconds after the slow one and may sound again. It would stay silent if
    // the ignored hit 0.3 seconds ago or the trigger contact just before had restarted the rest.
    EXPECT_EQ(impacts(), 2);
}

}  // namespace
}  // namespace items_test
