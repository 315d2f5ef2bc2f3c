/*
 * Runs eng::CharacterController through small scenes built from JSON: standing, walls, steps,
 * slopes, ceilings, ledges, teleports, triggers and refused moves. Walker sits on the Player
 * object and turns the velocity a test asks for into one Move per frame, storing contacts,
 * positions and grounded state. A typical test loads a scene, lets the player settle, sets that
 * velocity, steps on and compares the records with limits worked out from the geometry. Those
 * limits rest on a capsule 2 m high and 0.5 m in radius, with its feet at the object's position
 * and a skin of 0.08 m.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using eng::CollisionFlags;
using eng::Vector3;

// Moves the controller as the player's movement does: walk velocity times frame time, a fixed
// 1 m push into the ground while grounded, gravity while airborne. Optionally slides down
// surfaces steeper than 32 degrees along the last contact normal.
class Walker : public eng::Component {
public:
    // Metres per second. The y part has no effect, because OnUpdate overwrites m.y in both
    // branches.
    Vector3 velocity{0};
    // Metres per frame, not scaled by dt.
    float antiBump = 1;
    // Vertical speed while airborne, negative when falling.
    float fall = 0;
    bool slide = false;
    // Grows while the slope check in OnUpdate holds and is never reduced, so a slide carries on
    // over flat ground.
    Vector3 slideVelocity{0};
    // Kept from frame to frame until another contact replaces it. Starting upright, it cannot set
    // off a slide before the first hit.
    Vector3 surfaceNormal{0, 1, 0};
    CollisionFlags flags = CollisionFlags::None;
    // Filled after the move, one entry per frame, so an index here and in grounded means the same
    // frame.
    std::vector<Vector3> positions;
    std::vector<bool> grounded;
    std::vector<eng::ControllerHit> hits;
    // Gathers names over the whole run, unlike hits, which holds one move's contacts.
    std::vector<std::string> triggers;

    void OnUpdate() override {
        auto* cc = gameObject().GetComponent<eng::CharacterController>();
        const float dt = eng::Time::Delta();
        Vector3 m = (velocity + slideVelocity) * dt;
        if (cc->IsGrounded()) {
            fall = 0;
            m.y = -antiBump;
        } else {
            // At 60 frames a second this adds 1/3 m/s per frame.
            fall -= 20 * dt;
            m.y = fall * dt;
        }
        // Move calls OnControllerHit while it runs, so clearing here leaves just this move's
        // contacts. A test that calls Move itself has to clear the list first.
        hits.clear();
        flags = cc->Move(m);
        // The normal plus straight down points down the slope. On a 60 degree ramp rising towards
        // +z the normal is (0, 0.5, -0.87) and the sum (0, -0.5, -0.87), which adds about 0.06 m/s
        // towards -z each frame. Only the horizontal part reaches the next move.
        if (slide && cc->IsGrounded() && eng::Vec::Angle(surfaceNormal, {0, 1, 0}) > 32)
            slideVelocity += (surfaceNormal + Vector3(0, -1, 0)) * 4.0f * dt;
        positions.push_back(transform().Position());
        grounded.push_back(cc->IsGrounded());
    }
    void OnControllerHit(const eng::ControllerHit& hit) override {
        hits.push_back(hit);
        surfaceNormal = hit.normal;
    }
    void OnTriggerEnter(eng::Collider& other) override { triggers.push_back(other.gameObject().Name()); }

    // Gives the widest range of movement since frame `from`, measured relative to the position in
    // that frame. One lo and hi serve all three axes, so the result is never less than the range
    // on a single axis. There must be a sample at `from`; without one the result is -2e9.
    float Spread(size_t from) const {
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = from; i < positions.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                lo = std::min(lo, positions[i][k] - positions[from][k]);
                hi = std::max(hi, positions[i][k] - positions[from][k]);
            }
        return hi - lo;
    }
};
ENG_REGISTER_TYPE(Walker, "test::Walker");

const std::string kFloor =
    R"({ "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [40, 1, 40] } ] })";

// The position is the capsule's feet, so a player starting at rest on the floor needs y = 0.08,
// the skin width.
std::string Player(Vector3 p) {
    return R"({ "name": "Player", "layer": 8, "position": [)" + std::to_string(p.x) + "," +
           std::to_string(p.y) + "," + std::to_string(p.z) +
           R"(], "components": [ { "type": "eng::CharacterController" }, { "type": "test::Walker" } ] })";
}

// A ramp rising towards +z from z = 1 at the given angle, `length` m deep, as one mesh surface.
std::string Ramp(float degrees, float length) {
    // The rise is length times the tangent: 8 m at 30 degrees climbs about 4.6 m, 3 m at 60
    // degrees about 5.2 m.
    const float h = length * std::tan(degrees * eng::Mathf::Deg2Rad);
    const std::string z1 = std::to_string(1 + length), hs = std::to_string(h);
    // Both triangles are wound the same way, so their normals both point up and back towards -z.
    // Changing the order of the indices turns a face over.
    return R"({ "name": "Ramp", "components": [ { "type": "eng::MeshCollider",
        "vertices": [[-3, 0, 1], [-3, )" +
           hs + "," + z1 + "], [3, 0, 1], [3, " + hs + "," + z1 +
           R"(]], "triangles": [0, 1, 2, 2, 1, 3] } ] })";
}

// Holds the engine that most tests load their scene into. The accessors look the player up by name
// at each call, so they need a loaded scene with a Player in it.
class ControllerTest : public ::testing::Test {
protected:
    // Sixty frames make one second of simulated time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
    Walker& walker() { return *physics_test::Find<Walker>("Player"); }
    eng::CharacterController& cc() { return *physics_test::Find<eng::CharacterController>("Player"); }
    Vector3 pos() { return eng::GameObject::Find("Player")->transform().Position(); }
    eng::Engine engine;
};

TEST_F(ControllerTest, StandsStillUnderTheDownwardPush) {
    // The drop of 0.42 m takes about 12 frames at Walker's gravity, so checking from frame 20
    // leaves some margin.
    physics_test::LoadObjects(engine, kFloor + "," + Player({0, 0.5f, 0}));
    Frames(300);
    Walker& w = walker();
    // Lands within the first few frames, then stays grounded, skinWidth above the floor, unmoving.
    for (size_t i = 20; i < w.grounded.size(); ++i) ASSERT_TRUE(w.grounded[i]) << "frame " << i;
    EXPECT_NEAR(pos().y, 0.08f, 0.005f);
    // The push asks for 1 m down in each of these frames, and none of it may show as drift or
    // jitter.
    EXPECT_LT(w.Spread(20), 1e-4f);
    EXPECT_EQ(w.flags, CollisionFlags::Below);
    // A move of nothing still knows it stands.
    EXPECT_EQ(cc().Move(Vector3(0)), CollisionFlags::Below);
    EXPECT_TRUE(cc().IsGrounded());
    EXPECT_NEAR(pos().y, 0.08f, 0.005f);
}

TEST_F(ControllerTest, WalksAndReportsItsVelocity) {
    physics_test::LoadObjects(engine, kFloor + "," + Player({0, 0.08f, 0}));
    // Settles the player first, so that the walk starts grounded.
    Frames(5);
    walker().velocity = {0, 0, 2};
    Frames(60);
    EXPECT_NEAR(pos().z, 2, 0.05f);
    EXPECT_NEAR(pos().y, 0.08f, 0.005f);
    EXPECT_NEAR(cc().Velocity().z, 2, 0.01f);
    // Each move asks for 1 m down, which would be 60 m/s. A value near zero shows that the
    // velocity comes from the distance covered, not from the request.
    EXPECT_NEAR(cc().Velocity().y, 0, 0.01f);
    EXPECT_TRUE(cc().IsGrounded());
    // The ground is reported as a contact, facing up.
    ASSERT_FALSE(walker().hits.empty());
    EXPECT_EQ(physics_test::NameOf(walker().hits.back().collider), "Floor");
    EXPECT_GT(walker().hits.back().normal.y, 0.99f);
}

TEST_F(ControllerTest, SlidesAlongAWallAndStopsInACorner) {
    physics_test::LoadObjects(engine, kFloor + "," + Player({0, 0.08f, 0}) + R"(,
      { "name": "WallZ", "position": [0, 1, 3], "components": [ { "type": "eng::BoxCollider", "size": [40, 4, 1] } ] },
      { "name": "WallX", "position": [6, 1, 0], "components": [ { "type": "eng::BoxCollider", "size": [1, 4, 40] } ] })");
    Frames(5);
    // Diagonal, 1.5 m/s on each axis, so the wall in z stops one part and leaves the other.
    walker().velocity = Vector3(1, 0, 1) * 1.5f;
    Frames(120);
    // Kept off the wall by radius and skin, sliding on along x.
    const float limit = 2.5f - 0.5f - 0.08f;
    // The wall's near face is at z = 2.5, which puts the limit at 1.92.
    EXPECT_NEAR(pos().z, limit, 0.01f);
    // Two seconds at 1.5 m/s is 3 m along x; the bound allows for a small loss against the wall.
    EXPECT_GT(pos().x, 2.8f);
    EXPECT_TRUE(walker().flags & CollisionFlags::Sides);
    bool sawWall = false;
    for (auto& h : walker().hits)
        if (physics_test::NameOf(h.collider) == "WallZ") {
            sawWall = true;
            EXPECT_NEAR(h.normal.z, -1, 1e-3f);
        }
    EXPECT_TRUE(sawWall);
    // On into the corner, then held there without shaking or slipping through.
    Frames(240);
    // The second wall's face is at x = 5.5, so the player stops at 4.92.
    EXPECT_NEAR(pos().x, 5.5f - 0.5f - 0.08f, 0.01f);
    EXPECT_NEAR(pos().z, limit, 0.01f);
    const size_t n = walker().positions.size();
    // Looks at the last second only, when the player has long been in the corner.
    EXPECT_LT(walker().Spread(n - 60), 1e-3f);
    // Checks every recorded frame, because a short dip into a wall would not show in the final
    // position.
    for (const Vector3& p : walker().positions) {
        ASSERT_LE(p.z, limit + 0.005f);
        ASSERT_LE(p.x, 5.5f - 0.5f - 0.08f + 0.005f);
    }
    EXPECT_TRUE(cc().IsGrounded());
}

TEST_F(ControllerTest, ClimbsALowStepButNotAHighOne) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case c : {Case{0.25f, true}, Case{0.45f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        // Name lookups take no engine, so each step height gets a scene of its own with a single
        // Player.
        eng::Engine fresh;
        const std::string h = std::to_string(c.stepHeight);
        // Centred at half its height, the step stands on the floor. It covers z = 1 to 7.
        physics_test::LoadObjects(
            fresh, kFloor + "," + Player({0, 0.08f, 0}) + R"(, { "name": "Step", "position": [0, )" +
                       std::to_string(c.stepHeight / 2) +
                       R"(, 4], "components": [ { "type": "eng::BoxCollider", "size": [6, )" + h +
                       R"(, 6] } ] })");
        for (int i = 0; i < 5; ++i) fresh.Step(1.0f / 60.0f);
        physics_test::Find<Walker>("Player")->velocity = {0, 0, 1.5f};
        for (int i = 0; i < 150; ++i) fresh.Step(1.0f / 60.0f);
        const Vector3 p = eng::GameObject::Find("Player")->transform().Position();
        auto* ccp = physics_test::Find<eng::CharacterController>("Player");
        EXPECT_TRUE(ccp->IsGrounded());
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.stepHeight + 0.08f, 0.01f);
            // The walk is 3.75 m long, so a player that climbs ends well past the edge.
            EXPECT_GT(p.z, 2.5f);
        } else {
            EXPECT_NEAR(p.y, 0.08f, 0.01f);
            // Held by the step's edge, which meets the grown capsule below its middle.
            const float r = 0.5f + 0.08f, below = r - c.stepHeight;
            // For the 0.45 m step, r is 0.58 and the edge lies 0.13 below the centre of the lower
            // sphere. The horizontal gap is then about 0.565, which stops the player at z = 0.435.
            EXPECT_NEAR(p.z, 1 - std::sqrt(r * r - below * below), 0.01f);
        }
    }
}

TEST_F(ControllerTest, WalksUpAGentleSlopeAndNotUpASteepOne) {
    {
        physics_test::LoadObjects(engine, kFloor + "," + Player({0, 0.08f, 0}) + "," + Ramp(30, 8));
        Frames(5);
        walker().velocity = {0, 0, 2};
        Frames(150);
        // 5 m along: about 4 m up the ramp.
        EXPECT_GT(pos().z, 4.0f);
        // The round bottom touches the slope beside its lowest point, so the feet hang about 0.58
        // / cos 30 - 0.5 = 0.17 m above the surface. The tolerance covers that.
        EXPECT_NEAR(pos().y, (pos().z - 1) * std::tan(30 * eng::Mathf::Deg2Rad), 0.5f);
        EXPECT_TRUE(cc().IsGrounded());
        // Standing still on it with the push, it neither slides nor sinks.
        walker().velocity = Vector3(0);
        // Lets the last walking move settle before the resting place is noted.
        Frames(2);
        const Vector3 rest = pos();
        Frames(120);
        EXPECT_LT(glm::length(pos() - rest), 1e-3f);
        EXPECT_TRUE(cc().IsGrounded());
    }
    // The first scene's player stands beyond z = 4, so the checks below hold only if the lookups
    // find the one in this newer engine.
    eng::Engine steep;
    physics_test::LoadObjects(steep, kFloor + "," + Player({0, 0.08f, 0}) + "," + Ramp(60, 3));
    for (int i = 0; i < 5; ++i) steep.Step(1.0f / 60.0f);
    physics_test::Find<Walker>("Player")->velocity = {0, 0, 2};
    float highest = 0;
    for (int i = 0; i < 180; ++i) {
        steep.Step(1.0f / 60.0f);
        // Keeps the peak over all frames, since a player that climbed and slid back would end low.
        highest = std::max(highest, eng::GameObject::Find("Player")->transform().Position().y);
    }
    EXPECT_LT(highest, 0.2f);
    EXPECT_LT(eng::GameObject::Find("Player")->transform().Position().z, 1.0f);
    EXPECT_TRUE(physics_test::Find<eng::CharacterController>("Player")->IsGrounded());
}

TEST_F(ControllerTest, SlidesDownASteepSlopeWhenPushedAlongIt) {
    // At z = 2.4 the ramp is about 2.4 m high, so the player starts in the air just above it.
    physics_test::LoadObjects(engine, kFloor + "," + Player({0, 3.5f, 2.4f}) + "," + Ramp(60, 3));
    walker().slide = true;
    Frames(40);
    EXPECT_TRUE(cc().IsGrounded());  // on the slope: too steep to walk, but ground all the same
    const float start = pos().y;
    EXPECT_GT(start, 1.5f);
    Frames(180);
    EXPECT_LT(pos().y, 0.1f);
    // Below z = 1 the player has left the foot of the ramp.
    EXPECT_LT(pos().z, 1.0f);
    EXPECT_TRUE(cc().IsGrounded());
}

TEST_F(ControllerTest, CeilingStopsARiseAndASweepFindsNoHeadRoom) {
    physics_test::LoadObjects(engine, kFloor + "," + Player({0, 0.08f, 0}) + R"(,
      { "name": "Ceiling", "position": [0, 2.8, 0], "components": [ { "type": "eng::BoxCollider", "size": [10, 1, 10] } ] })");
    Frames(5);
    walker().hits.clear();
    // Called outside a frame, so Walker adds neither push nor gravity. Of the 0.5 m asked for,
    // only about 0.14 m fits under the ceiling.
    const CollisionFlags f = cc().Move({0, 0.5f, 0});
    EXPECT_TRUE(f & CollisionFlags::Above);
    // Capsule top (2 m) plus skin stays below the ceiling at 2.3 m.
    EXPECT_NEAR(pos().y + 2 + 0.08f, 2.3f, 0.01f);
    ASSERT_FALSE(walker().hits.empty());
    EXPECT_EQ(physics_test::NameOf(walker().hits[0].collider), "Ceiling");
    EXPECT_LT(walker().hits[0].normal.y, -0.99f);
    Frames(30);
    EXPECT_TRUE(cc().IsGrounded());

    // Crouched to 1 m: the stand-up sweep from the top of the capsule finds the ceiling.
    cc().SetHeight(1);
    // The centre moves to half the new height, which keeps the feet where they were.
    EXPECT_EQ(cc().center, Vector3(0, 0.5f, 0));
    Frames(5);
    EXPECT_NEAR(pos().y, 0.08f, 0.005f);
    eng::RayHit hit;
    // The sphere starts at y = 1.08 with its top at 1.58, and the ceiling is 0.72 m above that,
    // within the 1 m sweep.
    EXPECT_TRUE(eng::Physics::SphereCast(pos() + Vector3(0, 1, 0), cc().radius, {0, 1, 0}, &hit, 1.0f,
                                         eng::kAllLayers, eng::TriggerMode::Ignore));
    EXPECT_EQ(physics_test::NameOf(hit.collider), "Ceiling");
    // With the ceiling gone the sweep is clear: the capsule it starts in is not reported.
    eng::GameObject::Find("Ceiling")->SetActive(false);
    // The start point still lies at the top of the player's own capsule, so a hit here would mean
    // the sweep reports the collider it begins in.
    EXPECT_FALSE(eng::Physics::SphereCast(pos() + Vector3(0, 1, 0), cc().radius, {0, 1, 0}, &hit, 1.0f,
                                          eng::kAllLayers, eng::TriggerMode::Ignore));
    // The shorter capsule is what rays see.
    EXPECT_FALSE(eng::Physics::Raycast({0, 1.4f, -3}, {0, 0, 1}, nullptr, 6));
    // The capsule now ends at about y = 1.08: a ray at 1.4 passes over it and one at 0.9 strikes
    // it.
    EXPECT_TRUE(eng::Physics::Raycast({0, 0.9f, -3}, {0, 0, 1}, nullptr, 6));
}

TEST_F(ControllerTest, WalksOffALedgeAndFallsToTheFloor) {
    physics_test::LoadObjects(engine, kFloor + "," + Player({0, 2.08f, 0}) + R"(,
      { "name": "Ledge", "position": [0, 1, 0], "components": [ { "type": "eng::BoxCollider", "size": [4, 2, 4] } ] })");
    Frames(5);
    EXPECT_TRUE(cc().IsGrounded());
    walker().velocity = {0, 0, 2};
    Frames(120);
    int airborne = 0;
    // Adds one for each frame off the ground. Even a fall of 1 m takes about 19 frames at 20 m/s²,
    // so more than 10 is a low bar.
    for (bool g : walker().grounded) airborne += !g;
    EXPECT_GT(airborne, 10);  // a 2 m drop is a fall, not a snap
    EXPECT_NEAR(pos().y, 0.08f, 0.005f);
    EXPECT_GT(pos().z, 3.0f);
    EXPECT_TRUE(cc().IsGrounded());
}

TEST_F(ControllerTest, SettingTheTransformTeleports) {
    physics_test::LoadObjects(engine, kFloor + "," + Player({0, 0.08f, 0}) + R"(,
      { "name": "Box", "position": [10, 0.5, 10], "components": [ { "type": "eng::BoxCollider" } ] })");
    Frames(5);
    eng::GameObject::Find("Player")->transform().SetPosition({10, 1.08f, 10});  // standing on the box
    Frames(30);
    EXPECT_NEAR(pos().x, 10, 1e-4f);
    EXPECT_NEAR(pos().y, 1.08f, 0.005f);
    EXPECT_TRUE(cc().IsGrounded());
    // Put down half inside a wall: pushed out at the next move.
    eng::GameObject::Find("Player")->transform().SetPosition({10.8f, 0.08f, 10});
    Frames(2);
    // The box ends at x = 10.5 and the capsule was put down reaching to 10.3, so it has to come
    // out by the nearest side to 11.08.
    EXPECT_NEAR(pos().x, 10.5f + 0.5f + 0.08f, 0.01f);
}

TEST_F(ControllerTest, WalksThroughTriggersAndEntersThem) {
    physics_test::LoadObjects(engine, kFloor + "," + Player({0, 0.08f, 0}) + R"(,
      { "name": "gameWinTrigger", "position": [0, 1, 3], "components": [ { "type": "eng::BoxCollider", "isTrigger": true, "size": [4, 2, 1] } ] })");
    Frames(5);
    walker().velocity = {0, 0, 2};
    Frames(180);
    EXPECT_GT(pos().z, 5.5f);
    // Exactly one entry, although the capsule spends many frames inside the volume.
    EXPECT_EQ(walker().triggers, (std::vector<std::string>{"gameWinTrigger"}));
    for (auto& h : walker().hits) EXPECT_NE(physics_test::NameOf(h.collider), "gameWinTrigger");
}

TEST_F(ControllerTest, MoveOnADisabledControllerDoesNothing) {
    eng::LogCapture log;
    physics_test::LoadObjects(engine, kFloor + "," + Player({0, 0.08f, 0}));
    Frames(3);
    cc().SetEnabled(false);
    // The refusal shows in the returned flags as well as in the log.
    EXPECT_EQ(cc().Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(pos().x, 0, 1e-6f);
    EXPECT_TRUE(log.Contains("disabled or inactive"));
    cc().SetEnabled(true);
    // The NaN has to be caught before it reaches the transform, since no later move could bring
    // the position back. The flags returned are those of the last real move, not the None given
    // while disabled.
    EXPECT_EQ(cc().Move({NAN, 0, 0}), CollisionFlags::Below);  // what it was
    EXPECT_TRUE(log.Contains("not moved"));
    EXPECT_TRUE(std::isfinite(pos().x));
}

}  // namespace
