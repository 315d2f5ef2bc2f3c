/*
 * Steps a Spring by hand and compares its motion with figures worked out in advance. AddForce
 * changes velocity and position at once and can leave further shares in a queue. StepPhysics takes
 * up one queued share and integrates, while StepFrame only moves the smoothed Position towards the
 * simulated one and writes it to the transform. The two are called separately here, so a test can
 * look at either stage alone. Tests that depend on frame time set the clock first.
 */
#include "game/core/Spring.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "TestClock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/SpringSettings.h"

namespace Tavrin {
namespace {

using eng::Vector3;

// Builds a spring with no transform to drive; DontUpdate leaves transforms alone, so none is
// needed. Stiffness and damping are set for each case through Adjust.
Spring Free(Vector3 stiffness, Vector3 damping) {
    Spring s(Spring::Type::DontUpdate, nullptr, Vector3(0));
    s.Adjust(stiffness, damping);
    return s;
}

// x positions after each step, starting with the one right after the force.
std::vector<float> Track(Spring& s, int steps) {
    std::vector<float> xs{s.SimulatedPosition().x};
    for (int i = 0; i < steps; ++i) {
        s.StepPhysics();
        xs.push_back(s.SimulatedPosition().x);
    }
    return xs;
}

TEST(Spring, ImpulseMovesAtOnceThenFollowsStiffnessAndDamping) {
    struct Case {
        const char* what;
        float stiffness, damping;
        std::vector<float> xs;
    };
    // Damping removes its fraction of the velocity in each step. With 0.5 the velocity runs 1,
    // 0.5, 0.25, 0.125, so the position goes 1, 1.5, 1.75, 1.875.
    const Case cases[] = {
        {"no stiffness, no damping: constant velocity", 0, 0, {1, 2, 3, 4}},
        {"damping 1: stops after one step", 0, 1, {1, 1, 1, 1}},
        {"half damping", 0, 0.5f, {1, 1.5f, 1.75f, 1.875f}},
        // v = 1 - 0.5·1 = 0.5 → x 1.5; v = 0.5 - 0.75 = -0.25 → x 1.25; v = -0.25 - 0.625 = -0.875 → 0.375
        {"stiffness pulls back to rest", 0.5f, 0, {1, 1.5f, 1.25f, 0.375f}},
    };
    for (const auto& c : cases) {
        Spring s = Free(Vector3(c.stiffness), Vector3(c.damping));
        // The impulse moves the spring before any step is run, so the first entry of each track is
        // already 1.
        s.AddForce(Vector3(1, 0, 0));
        const auto xs = Track(s, 3);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-6) << c.what << " at " << i;
    }
}

TEST(Spring, DistributedForcesArriveOverTheSteps) {
    struct Case {
        int distribution;
        float now;       // velocity right after the call
        int queued;      // entries holding a share
        float perEntry;  // the share they hold
    };
    // A force spread over n steps gives 1/n at once and queues n - 1 equal shares: 8 over 4 is 2
    // now and 2 in three entries. Values 0 and 1 both apply everything at once. The spread is
    // limited to 100, so 500 behaves like 100: 8 / 100 = 0.08 now and in 99 entries.
    const Case cases[] = {
        {0, 8, 0, 0},
        {1, 8, 0, 0},
        {2, 4, 1, 4},
        {4, 2, 3, 2},
        {100, 0.08f, 99, 0.08f},
        {500, 0.08f, 99, 0.08f},
    };
    for (const auto& c : cases) {
        Spring s = Free(Vector3(0), Vector3(0));
        s.AddForce(Vector3(8, 0, 0), c.distribution);
        EXPECT_NEAR(s.Velocity().x, c.now, 1e-6) << c.distribution;
        // The loop runs over the whole queue, so it also proves that the entries behind the last
        // share are zero.
        for (int i = 0; i < Spring::kQueueLength; ++i)
            EXPECT_NEAR(s.QueuedForce(i).x, i < c.queued ? c.perEntry : 0, 1e-6)
                << c.distribution << " entry " << i;
        // With no stiffness or damping the velocity adds up every share; all of the force arrives.
        for (int i = 0; i < c.queued; ++i) s.StepPhysics();
        // The tolerance is wider here because up to 99 additions of 0.08 pile up rounding errors.
        EXPECT_NEAR(s.Velocity().x, 8, 1e-4) << c.distribution;
        s.StepPhysics();
        EXPECT_NEAR(s.Velocity().x, 8, 1e-4) << c.distribution << ": nothing more after the last share";
    }
}

TEST(Spring, AQuarterNowAndAQuarterInEachOfTheNextThreeSteps) {
    Spring s = Free(Vector3(0), Vector3(0));
    // This overload takes the spread from the SpringForce itself. Each share is 4 / 4 = 1, so the
    // velocity climbs 1, 2, 3, 4 and then stays there.
    s.AddForce(SpringForce{Vector3(0, 4, 0), 4});
    EXPECT_NEAR(s.SimulatedPosition().y, 1, 1e-6) << "the first share moves the spring at once";
    std::vector<float> v{s.Velocity().y};
    for (int i = 0; i < 4; ++i) {
        s.StepPhysics();
        v.push_back(s.Velocity().y);
    }
    EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 4}));
}

TEST(Spring, TinyQueuedEntriesAreDroppedAndDoNotBlockTheQueue) {
    Spring s = Free(Vector3(0), Vector3(0));
    s.AddDistributedForce(Vector3(0.00002f, 0, 0), 4);  // shares of 0.000005: below the threshold
    // The velocity is read after the immediate share, so the comparison below concerns the queued
    // shares only.
    const float afterCall = s.Velocity().x;
    for (int i = 0; i < 3; ++i) s.StepPhysics();
    EXPECT_FLOAT_EQ(s.Velocity().x, afterCall) << "queued shares too small to count are not applied";

    // Two forces that cancel in the first entry: what comes behind still arrives.
    Spring t = Free(Vector3(0), Vector3(0));
    t.AddDistributedForce(Vector3(3, 0, 0), 3);   // +1 now, +1 in entries 0 and 1
    t.AddDistributedForce(Vector3(-2, 0, 0), 2);  // -1 now, -1 in entry 0
    EXPECT_NEAR(t.QueuedForce(0).x, 0, 1e-6);
    // Entry 0 holds +1 - 1 = 0 and entry 1 holds +1. The velocity is 0 after the calls, still 0
    // after the first step and 1 after the second. Had the empty entry stopped the queue, the last
    // +1 would never arrive.
    t.StepPhysics();
    t.StepPhysics();
    EXPECT_NEAR(t.Velocity().x, 1, 1e-6);
}

TEST(Spring, NotANumberBecomesZero) {
    Spring s = Free(Vector3(0), Vector3(0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only the bad component is replaced and y keeps its 1. A NaN let into the velocity would
    // spread to every later position, since any sum with NaN is NaN.
    s.AddForce(Vector3(nan, 1, 0));
    EXPECT_EQ(s.SimulatedPosition(), Vector3(0, 1, 0));
}

TEST(Spring, ScaleMultipliesThePositionAfterEveryIntegration) {
    Spring s = Free(Vector3(0), Vector3(0));
    s.Scale = 0.5f;
    // The position becomes 2 · 0.5 = 1 at once. The velocity stays unscaled at 2, so the next step
    // gives (1 + 2) · 0.5 = 1.5.
    s.AddForce(Vector3(2, 0, 0));
    EXPECT_NEAR(s.SimulatedPosition().x, 1, 1e-6);
    s.StepPhysics();
    EXPECT_NEAR(s.SimulatedPosition().x, 1.5f, 1e-6);
}

TEST(Spring, ResetClearsMotionAndQueueButNotTheSmoothedOutput) {
    Spring s = Free(Vector3(0), Vector3(0));
    // One share moves the spring to x = 1 and three stay queued. StepFrame then copies the 1 into
    // the smoothed Position, which Reset must leave alone.
    s.AddForce(Vector3(4, 0, 0), 4);
    s.StepFrame();
    s.Reset();
    EXPECT_EQ(s.SimulatedPosition(), Vector3(0));
    EXPECT_EQ(s.Velocity(), Vector3(0));
    for (int i = 0; i < Spring::kQueueLength; ++i) EXPECT_EQ(s.QueuedForce(i), Vector3(0));
    EXPECT_EQ(s.Position(), Vector3(1, 0, 0));
    // A share that survived Reset would move the spring in this step.
    s.StepPhysics();
    EXPECT_EQ(s.SimulatedPosition(), Vector3(0));
}

TEST(Spring, FrameSmoothing) {
    Spring s = Free(Vector3(0), Vector3(0));
    s.AddForce(Vector3(1, 0, 0));
    test::SetGameTime(0.1f);  // frame time 0.1
    s.StepFrame();
    EXPECT_EQ(s.Position(), s.SimulatedPosition()) << "LerpSpeed 0: no smoothing";
    // Reset puts the simulated position back to 0 while the smoothed one stays at 1, which leaves
    // a distance to smooth over.
    s.Reset();
    // The fraction per frame is LerpSpeed times frame time: 5 · 0.1 = 0.5 takes Position from 1 to
    // 0.5. A speed of 50 would give 5 and overshoot the target, hence the limit.
    s.LerpSpeed = 5;  // half way per 0.1 s frame
    s.StepFrame();
    EXPECT_NEAR(s.Position().x, 0.5f, 1e-6);
    s.LerpSpeed = 50;  // the fraction is limited to 1
    s.StepFrame();
    EXPECT_NEAR(s.Position().x, 0, 1e-6);
}

TEST(Spring, DrivesItsTransformByType) {
    eng::Engine engine;
    test::SetGameTime(0.02f);
    struct Case {
        Spring::Type type;
        Vector3 position, euler;  // after two frames, starting from position (1,1,1) and angles (0,10,0)
    };
    // The force puts the simulated position at x = 2, and no physics step changes it. Override
    // types write that value each frame and end at 2. Add types add it in both frames: 1 + 2 + 2 =
    // 5 for the position and 0 + 2 + 2 = 4 for the angle.
    const Case cases[] = {
        {Spring::Type::DontUpdate, {1, 1, 1}, {0, 10, 0}},
        {Spring::Type::OverrideLocalPosition, {2, 0, 0}, {0, 10, 0}},
        {Spring::Type::AddToLocalPosition, {5, 1, 1}, {0, 10, 0}},
        {Spring::Type::OverrideLocalRotation, {1, 1, 1}, {2, 0, 0}},
        {Spring::Type::AddToLocalRotation, {1, 1, 1}, {4, 10, 0}},
    };
    for (const auto& c : cases) {
        // A new object for each case keeps offsets added in one case out of the next.
        auto& o = eng::CreateObject("Driven");
        o.transform().SetLocalPosition({1, 1, 1});
        o.transform().SetLocalEulerAngles({0, 10, 0});
        Spring s(c.type, &o.transform(), Vector3(0));
        s.AddForce(Vector3(2, 0, 0));
        s.StepFrame();
        s.StepFrame();
        EXPECT_NEAR(glm::length(o.transform().LocalPosition() - c.position), 0, 1e-4)
            << static_cast<int>(c.type);
        EXPECT_NEAR(glm::length(o.transform().LocalEulerAngles() - c.euler), 0, 1e-3)
            << static_cast<int>(c.type);
    }
}

TEST(Spring, SettingsDefaults) {
    const auto d = Spring::Data::Default();
    EXPECT_EQ(d.Stiffness, Vector3(0.1f));
    EXPECT_EQ(d.Damping, Vector3(0.25f));
    const auto s = SpringSettings::Default();
    EXPECT_EQ(s.Rotation.Damping, Vector3(0.25f));
    // A spread of 1 means that a default force acts all at once.
    EXPECT_EQ(SpringForce::Default().Distribution, 1);
    EXPECT_EQ(SpringForce::Default().Force, Vector3(0));
}

}  // namespace
}  // namespace Tavrin
