#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Instantiate.h"
#include "game/world/PoolingManager.h"

namespace {

using Tavrin::ObjectPool;
using Tavrin::PoolableObject;
using Tavrin::PoolingManager;

// A pool at its maximum hands its copies out in turn, oldest first, for as long as it stays
// exhausted; one that kept handing out the same few would pile every effect's sounds on them.
TEST(ExhaustedPoolTest, CopiesTakeTurnsOldestFirst) {
    eng::Engine engine;
    auto& manager = eng::CreateObject("Pools").AddComponent<PoolingManager>();
    manager.CreatePool(&eng::CreateObject("Spark"), 1, 4, false, "p", ObjectPool::kNeverRelease);
    std::vector<PoolableObject*> first;
    for (int i = 0; i < 4; ++i) first.push_back(manager.GetObject("p"));
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", take " << i);
            EXPECT_EQ(manager.GetObject("p"), first[static_cast<size_t>(i)]);
        }
}

}  // namespace
