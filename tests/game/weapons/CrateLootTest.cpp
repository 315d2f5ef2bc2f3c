/*
 * Checks what a DestructibleObject drops when it breaks: how many entries of its loot list, which
 * ones and where. The scene is built from text with the possible drops as plain named objects, so
 * a drop can be told by its name. A test fills the crate's list, breaks the crate and reads
 * DroppedLoot without stepping the engine again.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/player/HealthEventData.h"
#include "game/world/DestructibleObject.h"

namespace Tavrin {
namespace {

// A crate turned a quarter about y, and four possible drops.
class CrateLootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random choice of loot the same in each run.
        eng::Random::Seed(5);
        ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "Store", "objects": [
            { "name": "Ammo" }, { "name": "Shells" }, { "name": "Bandage" }, { "name": "Bolts" },
            { "name": "Crate", "position": [2, 0.3, 0], "rotation": [0, 90, 0], "components": [
                { "type": "eng::BoxCollider" },
                { "type": "Tavrin::DestructibleObject", "m_InitialHealth": 10, "m_LootSpawnOffset": [0, 0, 1] } ] } ]})",
                                                 "store.json"));
        engine.Step(0.02f);
        crate = eng::GameObject::Find("Crate")->GetComponent<DestructibleObject>();
    }
    // Names and weights pair up by position. The names are appended but the weights replaced, so
    // call it once per crate.
    void Offer(std::initializer_list<const char*> names, std::initializer_list<int> weights) {
        for (const char* n : names) crate->m_AllPossibleLoot.m_Items.emplace_back(eng::GameObject::Find(n));
        crate->m_AllPossibleLoot.m_Probabilities = weights;
    }
    // Either hit alone is more than the 10 health, so the second one lands on a crate already
    // broken.
    void Break() {
        crate->TakeDamage(HealthEventData(-25, DamageType::Bullet, nullptr));
        crate->TakeDamage(HealthEventData(-25, DamageType::Bullet, nullptr));  // a second pellet, same frame
    }
    eng::Engine engine;
    DestructibleObject* crate = nullptr;
};

TEST_F(CrateLootTest, ABrokenCrateDropsItsLootOnceWhereItStood) {
    Offer({"Ammo", "Shells"}, {0, 100});
    Break();
    ASSERT_EQ(crate->DroppedLoot().size(), 1u) << "two hits in one frame break it once";
    eng::GameObject* loot = crate->DroppedLoot()[0].get();
    ASSERT_NE(loot, nullptr);
    // The drop is a copy, hence the suffix; the listed object itself is not handed out.
    EXPECT_EQ(loot->Name(), "Shells(Clone)") << "the only one with a weight";
    EXPECT_TRUE(loot->ActiveInHierarchy());
    // Without a parent, the drop does not hang on the broken crate.
    EXPECT_EQ(loot->Parent(), nullptr);
    // The offset turns with the crate: its +z is the world's +x.
    const eng::Vector3 at = loot->transform().Position();
    EXPECT_NEAR(at.x, 3, 1e-4f);
    EXPECT_NEAR(at.y, 0.3f, 1e-4f);
    EXPECT_NEAR(at.z, 0, 1e-4f);
    const eng::Quaternion r = loot->transform().Rotation();
    // Had it taken over the crate's quarter turn, w would be about 0.71.
    EXPECT_NEAR(r.w, 1, 1e-4f) << "unrotated";
}

TEST_F(CrateLootTest, ALootListGivesAtMostHalfItsEntriesAndEachOnce) {
    // The drop count is the smaller of the amount asked for and half the entries, rounded down: 3
    // of 4 gives 2, and 1 of 1 gives 0.
    struct Case {
        int entries, give;
        size_t dropped;
    } cases[] = {
        {4, 2, 2},  // two distinct of four
        {4, 3, 2},  // at most half
        {1, 1, 0},  // one entry gives nothing
        {0, 1, 0},  // nothing to give
        {4, 0, 0},
    };
    const char* names[] = {"Ammo", "Shells", "Bandage", "Bolts"};
    for (const Case& c : cases) {
        // Loads the scene again, so the crate is whole and its list empty for each case.
        SetUp();
        for (int i = 0; i < c.entries; ++i) {
            crate->m_AllPossibleLoot.m_Items.emplace_back(eng::GameObject::Find(names[i]));
            // Equal weights, so no entry is ruled out by a weight of 0.
            crate->m_AllPossibleLoot.m_Probabilities.push_back(25);
        }
        crate->m_LootGiveAmount = c.give;
        Break();
        ASSERT_EQ(crate->DroppedLoot().size(), c.dropped) << c.give << " of " << c.entries;
        // Copies of one entry share a name and would merge in the set, leaving it smaller than the
        // count.
        std::set<std::string> distinct;
        for (const auto& loot : crate->DroppedLoot()) distinct.insert(loot->Name());
        EXPECT_EQ(distinct.size(), c.dropped) << "no entry twice";
    }
}

}  // namespace
}  // namespace Tavrin
