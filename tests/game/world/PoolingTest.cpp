/*
 * Checks object pools through the manager that owns them: how copies are built, handed out, taken
 * back and replaced. A pool is created under a string id with a minimum and maximum size and a
 * release delay; GetObject switches a copy on, and a return switches it off and makes it available
 * again. Returns are either immediate or queued by game time, and queued ones are worked off as
 * the engine steps, so the timing tests depend on exact step lengths. Requests that cannot be met
 * give null or false, and the reason is looked for in the log where one is expected.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"
#include "game/world/PoolingManager.h"

namespace {

using Tavrin::ObjectPool;
using Tavrin::PoolableObject;
using Tavrin::PoolingManager;

class PoolingTest : public ::testing::Test {
protected:
    // The engine is a member and so already exists when these objects are created. Both pointers
    // are plain references to objects this fixture does not free.
    void SetUp() override {
        manager = &eng::CreateObject("Pools").AddComponent<PoolingManager>();
        effect = &eng::CreateObject("Spark");
    }
    eng::Engine engine;
    PoolingManager* manager = nullptr;
    eng::GameObject* effect = nullptr;
};

TEST_F(PoolingTest, BuildsInactiveCopiesAndRaisesMaximumToMinimum) {
    // The minimum of 4 wins over the maximum of 2, so the pool can hold 4.
    ObjectPool* pool = manager->CreatePool(effect, 4, 2, true, "sparks", ObjectPool::kNeverRelease);
    EXPECT_EQ(pool->MaxSize(), 4);
    EXPECT_EQ(pool->AvailableCount(), 4);
    // The pool's own template copy plus four copies, all inactive under the manager.
    ASSERT_EQ(manager->gameObject().Children().size(), 5u);
    for (auto& c : manager->gameObject().Children()) EXPECT_FALSE(c->ActiveSelf());
    // An id already in use returns the existing pool; the new sizes 50 and 60 are ignored, as the
    // unchanged maximum below shows.
    EXPECT_EQ(manager->CreatePool(effect, 50, 60, false, "sparks", 1.0f), pool);
    EXPECT_EQ(pool->MaxSize(), 4);
}

TEST_F(PoolingTest, HandsOutTheLastReturnedThenGrowsThenReusesTheOldest) {
    // One copy is ready and two more may be built: a uses the ready one, b and c make the pool
    // grow to its limit of 3.
    ObjectPool* pool = manager->CreatePool(effect, 1, 3, true, "p", ObjectPool::kNeverRelease);
    PoolableObject* a = manager->GetObject("p");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    PoolableObject* b = manager->GetObject("p");
    PoolableObject* c = manager->GetObject("p");
    EXPECT_EQ(pool->CurrentSize(), 3);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // Exhausted: the oldest in use comes out again.
    EXPECT_EQ(manager->GetObject("p"), a);
    EXPECT_TRUE(manager->ReleaseObject(b));
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    // A free copy is preferred to reusing one still in use, and b is the only free one here.
    EXPECT_EQ(manager->GetObject("p"), b);  // most recently returned first
}

TEST_F(PoolingTest, TemplateRequestsMakeADefaultPoolKeyedByTheTemplateId) {
    PoolableObject* p = manager->GetObject(effect, {1, 2, 3}, eng::Quat::Identity());
    ASSERT_NE(p, nullptr);
    // The id is the template's instance id in decimal, so later requests with the same template
    // can find the same pool.
    EXPECT_EQ(p->PoolId(), std::to_string(effect->InstanceId()));
    ObjectPool* pool = manager->FindPool(p->PoolId());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->MinSize(), 10);
    EXPECT_EQ(pool->MaxSize(), 30);
    EXPECT_NEAR(p->transform().Position().z, 3.0f, 1e-5f);
    EXPECT_EQ(manager->GetObject(nullptr, {0, 0, 0}, eng::Quat::Identity()), nullptr);
    EXPECT_EQ(manager->GetObject("nope"), nullptr);
}

TEST_F(PoolingTest, ReturnsAreRefusedWithTheirReasons) {
    manager->CreatePool(effect, 1, 1, true, "a", ObjectPool::kNeverRelease);
    ObjectPool* other =
        manager->CreatePool(&eng::CreateObject("Other"), 1, 1, true, "b", ObjectPool::kNeverRelease);
    PoolableObject* p = manager->GetObject("a");
    eng::LogCapture log;
    EXPECT_FALSE(other->TryPoolObject(p));
    EXPECT_TRUE(log.Contains("You want to put an object back in this pool, but it doesn't belong here!!"));
    // A refused return must leave the copy as it was, still active and in use.
    EXPECT_TRUE(p->gameObject().ActiveSelf());
    EXPECT_FALSE(other->TryPoolObject(nullptr));
    EXPECT_TRUE(log.Contains("The object you want to pool is null!!"));
    // Built directly, without the manager, to reach the null template case. The constructor only
    // logs; the pool stays unusable and GetObject answers null.
    ObjectPool broken("x", nullptr, 1, 1, false, 0, nullptr);
    EXPECT_TRUE(log.Contains("You want to create an object pool for an object that is null!!"));
    EXPECT_EQ(broken.GetObject(), nullptr);
    EXPECT_TRUE(log.Contains("This pool can not be used, it's not initialized properly!"));
}

TEST_F(PoolingTest, ADoubleReturnDoesNotListTheCopyTwice) {
    ObjectPool* pool = manager->CreatePool(effect, 2, 2, true, "p", ObjectPool::kNeverRelease);
    PoolableObject* a = manager->GetObject("p");
    EXPECT_TRUE(manager->ReleaseObject(a));
    EXPECT_FALSE(manager->ReleaseObject(a));
    // One copy was never taken and one came back, which makes 2. Had the second return been
    // listed, the count would be 3 and the two takes below could yield the same copy.
    EXPECT_EQ(pool->AvailableCount(), 2);
    PoolableObject* x = manager->GetObject("p");
    PoolableObject* y = manager->GetObject("p");
    EXPECT_NE(x, y);
}

TEST_F(PoolingTest, AutomaticReturnsComeBackOnePerFrameAfterTheirDelay) {
    manager->CreatePool(effect, 3, 3, true, "p", 0.1f);
    // Moves game time to 0.02 s, so a, with its delay of 0.1 s, is due at 0.12 s. Five more steps
    // reach exactly that, and only the sixth, at 0.14 s, passes it.
    engine.Step(0.02f);
    PoolableObject* a = manager->GetObject("p");
    PoolableObject* b = manager->GetObject("p");  // same game time: its key is moved 0.05..0.5 s later
    EXPECT_EQ(manager->QueuedReleaseCount(), 2u);
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);  // 0.1 s: not strictly past the key yet
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    engine.Step(0.02f);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    EXPECT_TRUE(b->gameObject().ActiveSelf());
    // The key of b lies between 0.17 and 0.62 s, so it is still active at 0.14 s; running on to
    // 0.74 s covers the whole range.
    engine.Run(0.6f, 0.02f);
    EXPECT_FALSE(b->gameObject().ActiveSelf());
}

TEST_F(PoolingTest, TwoReturnsDueInOneFrameRunOnConsecutiveFrames) {
    manager->CreatePool(effect, 2, 2, true, "p", ObjectPool::kNeverRelease);
    PoolableObject* a = manager->GetObject("p");
    engine.Step(0.02f);
    PoolableObject* b = manager->GetObject("p");
    // At game time 0.02 s the keys become 0.05 for a and 0.03 for b, so the order of queueing is
    // the reverse of the order of release.
    manager->QueueObjectRelease(a, 0.03f);
    manager->QueueObjectRelease(b, 0.01f);
    // Time jumps to 0.12 s, past both keys, yet one step works off one return and leaves the other
    // for the next.
    engine.Step(0.1f);
    EXPECT_EQ(manager->QueuedReleaseCount(), 1u);
    EXPECT_FALSE(b->gameObject().ActiveSelf());  // the earlier key goes first
    engine.Step(0.02f);
    EXPECT_EQ(manager->QueuedReleaseCount(), 0u);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
}

TEST_F(PoolingTest, ACopyDestroyedElsewhereIsReplaced) {
    ObjectPool* pool = manager->CreatePool(effect, 1, 1, true, "p", ObjectPool::kNeverRelease);
    PoolableObject* a = manager->GetObject("p");
    eng::Destroy(&a->gameObject());
    engine.Step(0.02f);
    PoolableObject* b = manager->GetObject("p");
    ASSERT_NE(b, nullptr);
    // The replacement takes the place of the destroyed copy; counting both would push the pool
    // past its maximum of 1.
    EXPECT_EQ(pool->CurrentSize(), 1);
}

}  // namespace
