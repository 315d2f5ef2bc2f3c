/*
 * Drives navigation agents through small test worlds and checks where they walk, how they turn,
 * brake and arrive, and what they do when the way is blocked. A typical test loads a mesh, adds
 * agents with MakeAgent, gives them a destination and steps the engine by fixed sixtieths of a
 * second, reading position, velocity and path state back from the components. Order matters: where
 * a mesh is used it is set before the agents are made. Arrival is read from HasPath turning false.
 * Distances to a goal are measured on the ground plane, with height checked apart.
 */
#include <gtest/gtest.h>

#include "NavTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/scene/Instantiate.h"

namespace {

using eng::NavAgent;
using eng::NavObstacle;
using eng::NavPathStatus;
using eng::Vector3;

// With a fixed step the number of frames follows from the time asked for, about 60 for one second,
// so the bounds on distance and angle do not depend on the speed of the machine.
constexpr float kDt = 1.0f / 60.0f;

// The position is set before the component is added, because tests ask IsOnNavMesh or call
// SetDestination straight away, with no step in between. The reference belongs to the object and
// must not be used once that object is destroyed.
NavAgent& MakeAgent(const char* name, Vector3 at) {
    eng::GameObject& go = eng::CreateObject(name);
    go.transform().SetPosition(at);
    return go.AddComponent<NavAgent>();
}

// Height is dropped because the tests let an agent stand up to 0.11 off the ground level, which
// should not count as distance from the goal.
float Flat(Vector3 a, Vector3 b) {
    return glm::length(Vector3(a.x - b.x, 0, a.z - b.z));
}

class NavAgentTest : public ::testing::Test {
protected:
    // gtest makes a new fixture object for each test, so each one starts with an engine of its
    // own.
    eng::Engine engine;
    // Steps until `done` or `seconds` pass; true if done.
    template <class F>
    bool RunUntil(float seconds, F&& done) {
        // The predicate runs after the step, once per frame, so callers also use it to gather
        // minima and maxima on the way. A limit of 15 seconds means about 900 calls; a limit of
        // zero steps nothing and gives false.
        for (float t = 0; t < seconds; t += kDt) {
            engine.Step(kDt);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(NavAgentTest, WalksAroundAWallAndStopsAtTheStoppingDistance) {
    navtest::UseMesh(engine, navtest::FloorWithWall());
    NavAgent& agent = MakeAgent("Ghost", {0, 0, -4});
    agent.stoppingDistance = 0.5f;
    ASSERT_TRUE(agent.IsOnNavMesh());
    const Vector3 goal(0, 0, 4);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_GT(agent.RemainingDistance(), 10.0f);  // the way round, not the straight 8 m
    EXPECT_EQ(agent.Destination(), goal);

    Vector3 last = agent.transform().Position();
    float widest = 0;
    bool crossedThroughWall = false, facedForward = true;
    const bool arrived = RunUntil(15, [&] {
        const Vector3 p = agent.transform().Position();
        // A change of sign in z means that this step crossed the line z = 0. Going from z = -0.05
        // to 0.03 at x = 2 counts as through the wall, while the same step at x = 5.5 counts as
        // going round its end.
        if ((last.z < 0) != (p.z < 0) && std::fabs(p.x) < 5.3f) crossedThroughWall = true;
        widest = std::max(widest, std::fabs(p.x));
        const Vector3 v = agent.Velocity();
        // A negative dot product means facing more than 90 degrees away from the motion. The speed
        // check comes first because normalizing a zero velocity would give NaN.
        if (glm::length(v) > 1.0f && glm::dot(agent.transform().Forward(), glm::normalize(v)) < 0.0f)
            facedForward = false;
        // Has to come after the crossing check, which compares this frame with the one before.
        last = p;
        return !agent.HasPath();
    });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(crossedThroughWall);
    EXPECT_GT(widest, 5.3f);
    EXPECT_TRUE(facedForward);
    const float d = Flat(agent.transform().Position(), goal);
    EXPECT_LE(d, 0.5f + 0.1f);
    EXPECT_GE(d, 0.3f);  // it stopped at the stopping distance, not on the spot
    EXPECT_NEAR(agent.transform().Position().y, 0, 0.11f);
    // It stays put once there.
    const Vector3 rest = agent.transform().Position();
    engine.Run(1.0f, kDt);
    EXPECT_LT(glm::length(agent.transform().Position() - rest), 0.05f);
    // With the path gone the remaining distance reads as zero, although the agent stands about
    // half a metre from the goal.
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), 0);
}

TEST_F(NavAgentTest, SpeedAndTurningFollowTheFields) {
    navtest::UseMesh(engine, navtest::FloorWithWall());
    NavAgent& agent = MakeAgent("Runner", {-8, 0, 5});
    agent.speed = 2;
    // Reaching 2 m/s takes 0.02 s at this rate, so nearly the whole run is at full speed: 2 m in
    // one second, from x = -8 to about -6.
    agent.acceleration = 100;
    agent.angularSpeed = 90;
    agent.transform().SetEulerAngles({0, 0, 0});   // facing +z
    ASSERT_TRUE(agent.SetDestination({8, 0, 5}));  // straight along +x
    engine.Run(1.0f, kDt);
    EXPECT_NEAR(glm::length(agent.Velocity()), 2, 0.1f);
    EXPECT_NEAR(agent.transform().Position().x, -6, 0.3f);
    // 90 degrees a second: facing +x after about one second, never faster.
    const float yaw = agent.transform().EulerAngles().y;
    // The target yaw is 90; the bounds leave 20 degrees for a late start and 5 for overshoot.
    EXPECT_GT(yaw, 70);
    EXPECT_LT(yaw, 95);
}

TEST_F(NavAgentTest, ADestinationOffTheMeshIsRefused) {
    navtest::UseMesh(engine, navtest::FloorWithWall());
    NavAgent& agent = MakeAgent("Ghost", {0, 0, -4});
    ASSERT_TRUE(agent.SetDestination({3, 0, -4}));
    EXPECT_FALSE(agent.SetDestination({50, 0, 50}));
    EXPECT_EQ(agent.Destination(), Vector3(3, 0, -4));  // the old path stands
    EXPECT_TRUE(agent.HasPath());

    // The capture has to exist before the agent is made, since the warning is expected while the
    // component is being added, before any step.
    eng::LogCapture log;
    NavAgent& lost = MakeAgent("Lost", {40, 0, 40});
    EXPECT_FALSE(lost.IsOnNavMesh());
    EXPECT_TRUE(log.Contains("/Lost: nav agent is not on the nav mesh"));
    // The goal itself lies on the mesh; the refusal comes from the agent having no place on it to
    // start from.
    EXPECT_FALSE(lost.SetDestination({0, 0, -4}));
    EXPECT_EQ(lost.PathStatus(), NavPathStatus::Invalid);
    // Once moved onto the mesh it is picked up.
    lost.transform().SetPosition({5, 0, 5});
    // The agent takes notice of its new position during a step, so one is run before asking again.
    engine.Step(kDt);
    EXPECT_TRUE(lost.IsOnNavMesh());
}

TEST_F(NavAgentTest, BlockedByADoorwayObstacleUntilItGoes) {
    // The door goes away in each of the ways the game does it.
    enum class Open { DisableComponent, DeactivateObject, DestroyComponent };
    for (Open how : {Open::DisableComponent, Open::DeactivateObject, Open::DestroyComponent}) {
        SCOPED_TRACE(static_cast<int>(how));
        // A separate engine per round keeps one round's door and agent out of the next. RunUntil
        // steps the fixture's engine, so the loops below step this one by hand.
        eng::Engine e;
        navtest::UseMesh(e, navtest::TwoRooms());
        eng::GameObject& door = eng::CreateObject("Door");
        door.transform().SetPosition({0, 1, 0});
        NavObstacle& obstacle = door.AddComponent<NavObstacle>();
        obstacle.size = {0.1f, 2, 2};
        NavAgent& agent = MakeAgent("Ghost", {-6, 0, 0});
        const Vector3 goal(6, 0, 0);
        ASSERT_TRUE(agent.SetDestination(goal));
        // SetDestination gives true even for a path that ends short of the goal, and the status
        // tells the two apart. No step has run since the door was added, so its cut is already
        // expected to count.
        EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
        // Six seconds, in which the agent should come up from x = -6 and be waiting at the door.
        for (int i = 0; i < 360; ++i) e.Step(kDt);
        EXPECT_LT(agent.transform().Position().x, -0.3f);  // waits at the door, on its own side
        EXPECT_GT(agent.transform().Position().x, -2.0f);  // having come as close as it can
        EXPECT_TRUE(obstacle.IsCarving());

        switch (how) {
            case Open::DisableComponent:
                obstacle.SetEnabled(false);
                break;
            case Open::DeactivateObject:
                door.SetActive(false);
                break;
            case Open::DestroyComponent:
                // The removal is delayed by one second, about 60 of the 600 steps below, so the
                // door still blocks when that loop starts.
                eng::Destroy(&obstacle, 1.0f);
                break;
        }
        bool through = false;
        // The destination is not set again: the agent has to notice the opening and finish its old
        // order by itself.
        for (int i = 0; i < 600 && !through; ++i) {
            e.Step(kDt);
            through = Flat(agent.transform().Position(), goal) < 0.2f;
        }
        EXPECT_TRUE(through) << eng::ToString(agent.transform().Position());
        EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    }
}

TEST_F(NavAgentTest, AClosingDoorCutsTheWayAndAMovedOneFollows) {
    navtest::UseMesh(engine, navtest::TwoRooms());
    NavAgent& agent = MakeAgent("Ghost", {-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // The door is put in (enabled) while the agent is on its way.
    eng::GameObject& door = eng::CreateObject("Door");
    door.transform().SetPosition({0, 1, 0});
    door.AddComponent<NavObstacle>().size = {0.1f, 2, 2};
    // One step is enough for the new obstacle to cut the mesh and for the agent's existing path to
    // be judged again, with no second SetDestination.
    engine.Step(kDt);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    // Slid out of the doorway, it stops cutting it.
    door.transform().SetPosition({0, 1, 8});
    engine.Step(kDt);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // Jitter below a few centimetres keeps the cut where it is.
    const unsigned version = engine.GetSubsystem<eng::Navigation>().Mesh()->Version();
    door.transform().SetPosition({0.01f, 1, 8});
    engine.Step(kDt);
    EXPECT_EQ(engine.GetSubsystem<eng::Navigation>().Mesh()->Version(), version);
}

TEST_F(NavAgentTest, TwoAgentsDoNotOverlap) {
    navtest::UseMesh(engine, navtest::FloorWithWall());
    // Head on, then a group converging on one point.
    NavAgent& a = MakeAgent("A", {-6, 0, 5});
    NavAgent& b = MakeAgent("B", {6, 0, 5});
    ASSERT_TRUE(a.SetDestination({6, 0, 5}));
    ASSERT_TRUE(b.SetDestination({-6, 0, 5}));
    // Starts above the 12 m that separate the two, so the first sample replaces it.
    float closest = 100;
    // The gap is sampled on every frame, so a brief overlap while passing is caught and not just
    // the final positions.
    RunUntil(10, [&] {
        closest = std::min(closest, Flat(a.transform().Position(), b.transform().Position()));
        return !a.HasPath() && !b.HasPath();
    });
    EXPECT_GT(closest, 0.8f);  // two radii of 0.5, with a little give
    EXPECT_LT(Flat(a.transform().Position(), {6, 0, 5}), 0.3f);
    EXPECT_LT(Flat(b.transform().Position(), {-6, 0, 5}), 0.3f);

    std::vector<NavAgent*> group;
    for (int i = 0; i < 6; ++i) {
        // Six places 60 degrees apart on a circle of radius 4 around (0, 0, -5): i = 0 gives (4,
        // 0, -5) and i = 3 gives (-4, 0, -5). Neighbours begin 4 m apart, so any crowding comes
        // from the shared goal.
        const float angle = static_cast<float>(i) * 60.0f * eng::Mathf::Deg2Rad;
        group.push_back(&MakeAgent("G", {4 * std::cos(angle), 0, -5 + 4 * std::sin(angle)}));
        group.back()->SetDestination({0, 0, -5});
    }
    float tightest = 100;
    for (int s = 0; s < 480; ++s) {
        engine.Step(kDt);
        // The inner index starts at i + 1, so no agent is measured against itself, which would
        // give 0.
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j)
                tightest = std::min(tightest,
                                    Flat(group[i]->transform().Position(), group[j]->transform().Position()));
    }
    // The six cannot all stand on one point, so arrival is not asked for, just that they keep
    // their spacing while they press together.
    EXPECT_GT(tightest, 0.7f);
}

TEST_F(NavAgentTest, StoppedAgentsKeepTheirPath) {
    navtest::UseMesh(engine, navtest::FloorWithWall());
    NavAgent& agent = MakeAgent("Ghost", {-8, 0, 5});
    ASSERT_TRUE(agent.SetDestination({8, 0, 5}));
    engine.Run(1.0f, kDt);
    agent.isStopped = true;
    engine.Run(1.0f, kDt);  // it brakes
    // Taken after the braking second, so the braking distance does not count as drift below.
    const Vector3 held = agent.transform().Position();
    engine.Run(1.0f, kDt);
    EXPECT_LT(glm::length(agent.transform().Position() - held), 0.02f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_LT(glm::length(agent.Velocity()), 0.05f);
    // Clearing the flag is enough to go on, because the path was kept.
    agent.isStopped = false;
    EXPECT_TRUE(RunUntil(10, [&] { return !agent.HasPath(); }));
    EXPECT_LT(Flat(agent.transform().Position(), {8, 0, 5}), 0.2f);
}

TEST_F(NavAgentTest, WarpAndTeleports) {
    navtest::UseMesh(engine, navtest::FloorWithWall());
    NavAgent& agent = MakeAgent("Ghost", {-8, 0, 5});
    ASSERT_TRUE(agent.SetDestination({8, 0, 5}));
    engine.Run(0.5f, kDt);
    // Warp: at once onto the mesh at the point, path dropped.
    ASSERT_TRUE(agent.Warp({3, 0.5f, -6}));
    EXPECT_NEAR(Flat(agent.transform().Position(), {3, 0, -6}), 0, 1e-3f);
    EXPECT_NEAR(agent.transform().Position().y, 0, 0.11f);
    EXPECT_FALSE(agent.HasPath());
    // Running on shows that no leftover path or velocity carries the agent away from the new spot.
    engine.Run(0.5f, kDt);
    EXPECT_LT(Flat(agent.transform().Position(), {3, 0, -6}), 0.05f);
    EXPECT_FALSE(agent.Warp({60, 0, 60}));
    EXPECT_NEAR(Flat(agent.transform().Position(), {3, 0, -6}), 0, 0.05f);

    // Moving the transform directly: the agent carries on from where it was put.
    ASSERT_TRUE(agent.SetDestination({3, 0, -9}));
    agent.transform().SetPosition({-7, 0, -9});
    // An agent still holding its old place would jump back towards (3, 0, -6), more than ten
    // metres off, in this step.
    engine.Step(kDt);
    EXPECT_LT(Flat(agent.transform().Position(), {-7, 0, -9}), 0.1f);
    EXPECT_TRUE(RunUntil(10, [&] { return !agent.HasPath(); }));
    EXPECT_LT(Flat(agent.transform().Position(), {3, 0, -9}), 0.2f);
}

TEST_F(NavAgentTest, WithoutAMeshAgentsWalkStraight) {
    engine.Scenes().CreateEmpty("Plain");
    NavAgent& agent = MakeAgent("Ghost", {0, 1, 0});
    agent.speed = 2;
    agent.stoppingDistance = 1;
    EXPECT_EQ(engine.GetSubsystem<eng::Navigation>().Mesh(), nullptr);
    // The goal's height of 5 plays no part. After one second at 2 m/s the agent is at x = 2 with 8
    // of the 10 horizontal metres left.
    ASSERT_TRUE(agent.SetDestination({10, 5, 0}));
    engine.Run(1.0f, kDt);
    EXPECT_NEAR(agent.transform().Position().x, 2, 0.05f);
    EXPECT_FLOAT_EQ(agent.transform().Position().y, 1);  // on the horizontal plane
    EXPECT_NEAR(agent.RemainingDistance(), 8, 0.05f);
    EXPECT_NEAR(agent.Velocity().x, 2, 1e-3f);
    EXPECT_TRUE(RunUntil(10, [&] { return !agent.HasPath(); }));
    // The goal at 10 less the stopping distance of 1. The tolerance is far below one step of 2 /
    // 60, about 0.033 m, so running a step too far would fail.
    EXPECT_NEAR(agent.transform().Position().x, 9, 1e-3f);
    EXPECT_TRUE(agent.Warp({-3, 0, 0}));
    // With no mesh to land on, the warp takes the point exactly, height included.
    EXPECT_EQ(agent.transform().Position(), Vector3(-3, 0, 0));
}

TEST_F(NavAgentTest, CopiesStartWithoutAPath) {
    navtest::UseMesh(engine, navtest::FloorWithWall());
    NavAgent& agent = MakeAgent("Ghost", {-8, 0, 5});
    agent.speed = 1.5f;
    agent.stoppingDistance = 2;
    ASSERT_TRUE(agent.SetDestination({8, 0, 5}));
    // The copy is made while the original has a path, so a path carried over would show in the
    // twin.
    eng::GameObject* copy = eng::Instantiate(agent.gameObject(), Vector3(-8, 0, -5), eng::Quat::Identity());
    ASSERT_NE(copy, nullptr);
    NavAgent* twin = copy->GetComponent<NavAgent>();
    ASSERT_NE(twin, nullptr);
    EXPECT_FLOAT_EQ(twin->speed, 1.5f);
    EXPECT_FLOAT_EQ(twin->stoppingDistance, 2);
    EXPECT_FALSE(twin->HasPath());
    EXPECT_TRUE(twin->IsOnNavMesh());
    // Destroying one leaves the other walking.
    eng::Destroy(copy);
    engine.Run(0.5f, kDt);
    EXPECT_TRUE(agent.HasPath());
    // At 1.5 m/s half a second covers at most 0.75 m, to x = -7.25. Asking for 0.4 m leaves time
    // to speed up.
    EXPECT_GT(agent.transform().Position().x, -7.6f);
}

TEST_F(NavAgentTest, ManyAgentsGrowTheCrowd) {
    navtest::UseMesh(engine, navtest::FloorWithWall());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 70; ++i) {
        // Three rows at z = -8, -6.8 and -5.6, with x running from -9 to 8.25. The next agent in
        // the same row is three places on, 0.75 m away, which leaves room between bodies of radius
        // 0.1.
        agents.push_back(
            &MakeAgent("Crowd", {-9 + 0.25f * static_cast<float>(i % 70), 0, -8 + 1.2f * (i % 3)}));
        agents.back()->radius = 0.1f;
    }
    for (NavAgent* a : agents) {
        // Has to hold for the last agent as for the first: none may be turned away for lack of
        // room in the crowd.
        EXPECT_TRUE(a->IsOnNavMesh());
        EXPECT_TRUE(a->SetDestination(a->transform().Position() + Vector3(0, 0, 2)));
    }
    engine.Run(2.0f, kDt);
    // The row that began at -8 must gain more than half a metre; the other two start beyond this
    // line.
    for (NavAgent* a : agents) EXPECT_GT(a->transform().Position().z, -7.5f);
}

TEST_F(NavAgentTest, SceneFilesSetTheFields) {
    // The shape is written as a number, 1 for Cylinder. The obstacle's size, radius and height are
    // all read back, whatever the shape.
    const char* scene = R"({ "name": "Fields", "objects": [
      { "name": "Ghost", "components": [ { "type": "eng::NavAgent", "speed": 2.5, "acceleration": 4,
          "angularSpeed": 200, "stoppingDistance": 1.5, "isStopped": true, "radius": 0.4, "height": 1.8 } ] },
      { "name": "Door", "components": [ { "type": "eng::NavObstacle", "shape": 1, "center": [0, 1, 0],
          "size": [1, 2, 0.2], "radius": 0.7, "height": 2.2 } ] } ] })";
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "fields.json"));
    const NavAgent* a = eng::GameObject::Find("Ghost")->GetComponent<NavAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_FLOAT_EQ(a->acceleration, 4);
    EXPECT_FLOAT_EQ(a->angularSpeed, 200);
    EXPECT_FLOAT_EQ(a->stoppingDistance, 1.5f);
    EXPECT_TRUE(a->isStopped);
    EXPECT_FLOAT_EQ(a->radius, 0.4f);
    EXPECT_FLOAT_EQ(a->height, 1.8f);
    const NavObstacle* o = eng::GameObject::Find("Door")->GetComponent<NavObstacle>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->shape, eng::NavObstacleShape::Cylinder);
    EXPECT_EQ(o->center, Vector3(0, 1, 0));
    EXPECT_EQ(o->size, Vector3(1, 2, 0.2f));
    EXPECT_FLOAT_EQ(o->radius, 0.7f);
    EXPECT_FLOAT_EQ(o->height, 2.2f);
}

}  // namespace
