/*
 * Runs an item spawner inside a stepped engine and checks which pick-up copies end up in the
 * scene, then checks the weighted loot list on its own. A spawner test builds its scene with
 * LoadSpawner, which splices the test's JSON fields into the spawner component, then calls
 * SpawnItems and lets game time pass with Run. Results are read back by object name through
 * Spawned, so the checks rely on a copy being called its source's name plus "(Clone)". Spawning
 * takes game time, so the order load, request, run, count matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Instantiate.h"
#include "game/items/ItemPickup.h"
#include "game/items/ItemPickupRandomList.h"
#include "game/items/ItemSpawner.h"
#include "game/items/ItemsFixture.h"

namespace items_test {
namespace {

using Tavrin::ItemPickup;
using Tavrin::ItemSpawner;

// Pick-up copies in the scene by the name of what they were copied from.
std::map<std::string, int> Spawned() {
    std::map<std::string, int> n;
    for (auto* p : eng::FindAll<ItemPickup>(true)) {
        const std::string name = p->gameObject().Name();
        // The suffix "(Clone)" is 7 characters long, so "Pistol Pickup(Clone)" is counted under
        // its first 13 characters, "Pistol Pickup". The size test keeps an object named just
        // "(Clone)" from being counted under an empty name.
        if (name.size() > 7 && name.ends_with("(Clone)")) ++n[name.substr(0, name.size() - 7)];
    }
    return n;
}

int SpawnedCount() {
    int total = 0;
    for (const auto& [name, n] : Spawned()) total += n;
    return total;
}

// The game's own catalogue, so that copies of the shipped pick-up templates carry their items.
class SpawnerTest : public ItemsTest {
protected:
    // The base SetUp is not called, so whatever preparation ItemsTest has of its own does not run
    // for these tests.
    void SetUp() override { ItemDatabase::ResetDefault(); }
    // The fields text lands directly after the last audio member, so it must be empty or start
    // with a comma. The Lantern is a pick-up placed in the scene for entries that refer to a scene
    // object. Its own name has no "(Clone)", so Spawned leaves it out, and being kinematic it does
    // not fall.
    ItemSpawner& LoadSpawner(const std::string& fields) {
        LoadObjects(R"({ "name": "Spawner", "position": [10, 1, 0], "components": [
              { "type": "eng::BoxCollider", "isTrigger": true, "size": [2, 1, 4] },
              { "type": "eng::AudioSource", "playOnAwake": false },
              { "type": "Tavrin::ItemSpawner",
                "m_StartSpawnAudio": { "m_Clips": [ { "asset": "sounds/door_open.wav" } ] },
                "m_EndSpawnAudio": { "m_Clips": [ { "asset": "sounds/door_close.wav" } ] })" +
                    fields + R"( } ] },
            { "name": "Lantern", "position": [0, -20, 0], "components": [
              { "type": "eng::RigidBody", "isKinematic": true }, { "type": "eng::BoxCollider" },
              { "type": "Tavrin::ItemPickup", "m_Item": "Knife" } ] })");
        Run(0.05f);  // started, and game time has begun
        return *eng::GameObject::Find("Spawner")->GetComponent<ItemSpawner>();
    }
    void Run(float seconds) {
        // The small slack absorbs rounding in the repeated additions: Run(0.4f) makes 8 steps even
        // if the eighth sum comes out just under 0.4.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine.Step(0.05f);
    }
};

// Starts with a comma because it continues the spawner's JSON in LoadSpawner; further fields can
// be appended after it.
constexpr const char* kTwoEntries = R"(, "m_ItemsToSpawn": [
    { "ItemPickup": "templates/pickup_pistol.json", "Amount": 3 },
    { "ItemPickup": "templates/pickup_medkit.json", "Amount": 2 } ])";

TEST_F(SpawnerTest, InOrderSpawningIsCappedByTheNumberOfEntries) {
    ItemSpawner& spawner = LoadSpawner(kTwoEntries);
    spawner.SpawnItems(5);
    Run(0.4f);
    EXPECT_EQ(SpawnedCount(), 0);  // the run waits before its first pick-up
    Run(1.0f);
    // Five were requested and the amounts add up to 5, but two entries cap the run at 2. In-order
    // spawning takes both from the first entry, whose amount is 3, so the medkit is not reached.
    EXPECT_EQ(Spawned(), (std::map<std::string, int>{{"Pistol Pickup", 2}}));
    std::vector<std::string> clips;
    // Other recorded sounds are filtered out, so the comparison proves one opening and one closing
    // sound, in that order.
    for (const auto& r : eng::Audio::Recorded())
        if (r.clip.starts_with("sounds/door")) clips.push_back(r.clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"sounds/door_open.wav", "sounds/door_close.wav"}));
}

TEST_F(SpawnerTest, SpawnedPickupsLandInsideTheBoxWithBoundedRotationAndGoAway) {
    ItemSpawner& spawner = LoadSpawner(std::string(kTwoEntries) +
                                       R"(, "m_RandomRotation": [0, -40, 0], "m_ItemDestroyDelay": 3)");
    const eng::Bounds box = spawner.gameObject().GetComponent<eng::BoxCollider>()->WorldBounds();
    spawner.SpawnItems(2);
    Run(1.0f);
    // These pointers are used again below to hide a pick-up, which works because no engine step
    // comes between that could destroy the objects.
    auto pickups = eng::FindAll<ItemPickup>();
    int checked = 0;
    for (auto* p : pickups) {
        if (!p->gameObject().Name().ends_with("(Clone)")) continue;
        ++checked;
        // Falling since they appeared: across the box as placed, below its top.
        const eng::Vector3 at = p->transform().Position();
        for (int axis : {0, 2}) {
            EXPECT_GE(at[axis], box.Min()[axis] - 0.01f);
            EXPECT_LE(at[axis], box.Max()[axis] + 0.01f);
        }
        EXPECT_LE(at.y, box.Max().y + 0.01f);
        float yaw = p->transform().EulerAngles().y;
        // Brings an angle from the 0 to 360 range into a signed one: 330 becomes -30. The limit of
        // -40 is checked as a size in both directions, with half a degree of slack.
        if (yaw > 180) yaw -= 360;
        EXPECT_LE(std::abs(yaw), 40.5f);
        EXPECT_NE(p->ItemInstance(), nullptr);
    }
    // Without this count the loop would pass even if no copy had been found.
    EXPECT_EQ(checked, 2);
    // One is taken (and so hidden); both are still removed when their time is up.
    for (auto* p : pickups)
        if (p->gameObject().Name().ends_with("(Clone)")) {
            p->gameObject().SetActive(false);
            break;
        }
    // Four seconds have now passed since the request. Both copies appeared within the first one,
    // so their 3-second lifetime is over.
    Run(3.0f);
    EXPECT_EQ(SpawnedCount(), 0);
}

TEST_F(SpawnerTest, RandomSpawningShufflesTheEntriesAndIgnoresAmounts) {
    ItemSpawner& spawner = LoadSpawner(R"(, "m_SpawnType": 1, "m_ItemsToSpawn": [
        { "ItemPickup": "templates/pickup_pistol.json", "Amount": 4 },
        { "ItemPickup": "templates/pickup_medkit.json", "Amount": 4 },
        { "ItemPickup": { "ref": "/Lantern" }, "Amount": 4 } ])");
    // Three requests over three entries give one of each, whatever the shuffled order, so the test
    // needs no fixed seed. If amounts counted, the first entry drawn could fill the whole request
    // with its 4.
    spawner.SpawnItems(3);
    Run(1.5f);
    EXPECT_EQ(Spawned(),
              (std::map<std::string, int>{{"Pistol Pickup", 1}, {"Medkit Pickup", 1}, {"Lantern", 1}}));
}

TEST_F(SpawnerTest, RequestsRespectTheCoolDownAndOneTimeSpawners) {
    struct Case {
        const char* what;
        std::string fields;
        // Game time between the first request and the second.
        float secondAfter;
        int total;
    };
    const Case cases[] = {
        {"within the cool-down", R"(, "m_CanSpawnDelay": 10)", 5, 1},
        {"after the cool-down", R"(, "m_CanSpawnDelay": 2)", 3, 2},
        {"one-time spawner", R"(, "m_CanSpawnDelay": 2, "OneTimeSpawn": true)", 3, 1},
    };
    // Each case loads its scene afresh, and the expected totals hold only if the previous case's
    // copies are gone by then. The destroy delay of 100 outlasts the longest case, 7 seconds, so a
    // low total means a refused request and not an expired pick-up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemSpawner& spawner =
            LoadSpawner(std::string(kTwoEntries) + c.fields + R"(, "m_ItemDestroyDelay": 100)");
        spawner.SpawnItems(1);
        Run(c.secondAfter);
        spawner.SpawnItems(1);
        Run(2);
        EXPECT_EQ(SpawnedCount(), c.total);
    }
}

// A request accepted while a run is still going counts its own pick-ups from zero.
TEST_F(SpawnerTest, OverlappingRunsEachSpawnTheirOwnList) {
    ItemSpawner& spawner = LoadSpawner(
        std::string(kTwoEntries) +
        R"(, "m_CanSpawnDelay": 0.2, "m_DelayBetweenItemSpawns": 1, "m_InitialItemSpawnDelay": 0.1)");
    // The second request comes after 0.5 seconds, past the 0.2 cool-down but before the first
    // run's second pick-up, which waits a further second. Each run takes 2 from the first entry;
    // the total of 4 exceeds its amount of 3, so amounts apply per run.
    spawner.SpawnItems(2);
    Run(0.5f);
    spawner.SpawnItems(2);
    Run(4);
    EXPECT_EQ(Spawned(), (std::map<std::string, int>{{"Pistol Pickup", 4}}));
}

TEST_F(SpawnerTest, EntriesWithoutATemplateAreSkipped) {
    ItemSpawner& spawner = LoadSpawner(R"(, "m_ItemsToSpawn": [ { "ItemPickup": null, "Amount": 1 },
        { "ItemPickup": "templates/pickup_medkit.json", "Amount": 1 } ])");
    // Two are asked for, but the null entry yields nothing and the medkit's amount is 1, so one
    // copy appears.
    spawner.SpawnItems(2);
    Run(1);
    EXPECT_EQ(Spawned(), (std::map<std::string, int>{{"Medkit Pickup", 1}}));
}

TEST_F(ItemsTest, LootListsDrawPickupTemplatesByWeight) {
    Tavrin::ItemPickupRandomList loot;
    eng::LoadContext ctx;
    eng::FieldTraits<Tavrin::ItemPickupRandomList>::Read(
        nlohmann::json::parse(
            R"({ "m_Items": ["templates/pickup_medkit.json", "templates/pickup_grenade.json"],
                                    "m_Probabilities": [100, 0] })"),
        loot, ctx);
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    // With weights 100 and 0 the grenade must not come up, so repeated random draws still have one
    // permitted result.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(loot.GetRandomItem()->Path(), "templates/pickup_medkit.json");
    ASSERT_NE(loot.GetRandomItem()->Get(), nullptr);

    Tavrin::ItemPickupRandomList bad;
    eng::FieldTraits<Tavrin::ItemPickupRandomList>::Read(
        nlohmann::json::parse(R"({ "m_Items": ["templates/no_such_pickup.json"] })"), bad, ctx);
    // The context is shared with the first list, which was asserted to leave no errors, so the
    // single entry belongs to the bad path. Stopping here on a mismatch also protects the indexing
    // below.
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("no template file templates/no_such_pickup.json"), std::string::npos);
}

}  // namespace
}  // namespace items_test
