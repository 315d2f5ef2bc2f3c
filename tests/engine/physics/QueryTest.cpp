/*
 * Checks what physics queries (rays, lines, sphere sweeps and sphere overlaps) report about small
 * scenes, from the collider that was hit down to the triangle or terrain layer under the point. A
 * test builds its objects from JSON text or in code, fires queries at them and compares the
 * answers with numbers worked out from the positions and sizes. The queries take no engine
 * argument, so the fixture's engine must be alive before anything is created or queried. Later
 * tests change transforms, sizes and flags halfway through to see that the answers follow,
 * sometimes without an engine step in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Instantiate.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using eng::RayHit;
using eng::TriggerMode;
using eng::Vector3;
using eng::Physics::Raycast;
using physics_test::NameOf;

class QueryTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each TEST_F, so every test here starts with its
    // own engine and names such as "Box" or "Wall" can be used again.
    eng::Engine engine;
};

// The objects stand far enough apart that each ray in the table below meets one of them at most.
// Pill has direction 0, which lays it along x, and its height of 3 includes the rounded ends, so
// it reaches from x = -1.5 to 1.5.
const char* kShapes = R"(
  { "name": "Box", "position": [0, 0, 5], "components": [ { "type": "eng::BoxCollider", "size": [2, 2, 2] } ] },
  { "name": "Turned", "position": [10, 0, 10], "rotation": [0, 90, 0],
    "components": [ { "type": "eng::BoxCollider", "size": [4, 1, 1] } ] },
  { "name": "Ball", "position": [-5, 0, 5], "components": [ { "type": "eng::SphereCollider", "radius": 1 } ] },
  { "name": "Pill", "position": [0, 5, 5],
    "components": [ { "type": "eng::CapsuleCollider", "radius": 0.5, "height": 3, "direction": 0 } ] },
  { "name": "Scaled", "position": [20, 0, 5], "scale": 2,
    "components": [ { "type": "eng::BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0.5] } ] },
  { "name": "Off", "position": [30, 0, 5], "components": [ { "type": "eng::BoxCollider", "enabled": false } ] },
  { "name": "Asleep", "position": [40, 0, 5], "active": false, "components": [ { "type": "eng::BoxCollider" } ] }
)";

TEST_F(QueryTest, RaysHitEachShapeAtItsSurface) {
    physics_test::LoadObjects(engine, kShapes);
    struct Case {
        Vector3 origin, dir;
        float maxDistance;
        // Null means the ray must miss; distance and normal are then not looked at.
        const char* want;
        float distance;
        Vector3 normal;
    };
    // The distances follow from the scene text. Turned is 4 long and centred at z = 10, so its
    // near end is at 10 - 2 = 8. Scaled doubles both its size and its centre offset: the centre is
    // at 5 + 0.5 * 2 = 6, half the depth is 1, and the near face is at 5.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 100, "Box", 4, {0, 0, -1}},
        {{0, 0, 0}, {0, 0, 2}, 100, "Box", 4, {0, 0, -1}},  // direction need not be unit length
        {{0, 0, 0}, {0, 0, 1}, 3.9f, nullptr, 0, {}},       // too short
        {{3, 0, 5}, {-1, 0, 0}, 100, "Box", 2, {1, 0, 0}},
        {{10, 0, 0}, {0, 0, 1}, 100, "Turned", 8, {0, 0, -1}},  // long side now along z
        {{-5, 0, 0}, {0, 0, 1}, 100, "Ball", 4, {0, 0, -1}},
        {{0.5f, 5, 0}, {0, 0, 1}, 100, "Pill", 4.5f, {0, 0, -1}},
        {{-10, 5, 5}, {1, 0, 0}, 100, "Pill", 8.5f, {-1, 0, 0}},  // the rounded end
        {{20, 0, 0}, {0, 0, 1}, 100, "Scaled", 5, {0, 0, -1}},    // centre offset scales with the object
        {{30, 0, 0}, {0, 0, 1}, 100, nullptr, 0, {}},             // disabled collider
        {{40, 0, 0}, {0, 0, 1}, 100, nullptr, 0, {}},             // inactive object
        {{0, 10, 0}, {0, 0, 1}, 100, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        RayHit hit;
        const bool got = Raycast(c.origin, c.dir, &hit, c.maxDistance);
        SCOPED_TRACE(std::string("towards ") + (c.want ? c.want : "nothing") + " from " +
                     eng::ToString(c.origin));
        // This has to be an ASSERT: after a wrong miss the collider used further down would be
        // null. It also ends the whole test, so later rows do not run once one fails here.
        ASSERT_EQ(got, c.want != nullptr);
        EXPECT_EQ(static_cast<bool>(hit), got);
        if (!got) continue;
        EXPECT_EQ(NameOf(hit.collider), c.want);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f);
        // The distance is in world units along the normalized direction. For the row with
        // direction (0, 0, 2) the point is still 4 units away, not 8.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.dir) * c.distance)), 0.0f, 1e-3f);
        // Only mesh and terrain hits in these tests carry a triangle number; simple shapes give
        // -1.
        EXPECT_EQ(hit.triangleIndex, -1);
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
}

TEST_F(QueryTest, MeshHitNamesTheTriangleAndItsSubMesh) {
    // A quad facing -z made of two sub-meshes of one triangle each.
    physics_test::LoadObjects(engine, R"(
      { "name": "Quad", "position": [0, 0, 5], "components": [ { "type": "eng::MeshCollider",
          "vertices": [[-1, -1, 0], [-1, 1, 0], [1, -1, 0], [1, 1, 0]],
          "subMeshes": [[0, 1, 2], [2, 1, 3]] } ] },
      { "name": "Big", "position": [10, 0, 5], "scale": 3, "components": [ { "type": "eng::MeshCollider",
          "vertices": [[-1, -1, 0], [-1, 1, 0], [1, -1, 0], [1, 1, 0]], "triangles": [0, 1, 2, 2, 1, 3] } ] })");
    auto* quad = physics_test::Find<eng::MeshCollider>("Quad");
    ASSERT_NE(quad, nullptr);
    // The sub-meshes are joined in order into one triangle list, so a triangle number counts
    // through all of them: the first sub-mesh owns triangle 0 and the second owns triangle 1.
    EXPECT_EQ(quad->Mesh().triangles, (std::vector<int>{0, 1, 2, 2, 1, 3}));
    struct Case {
        Vector3 origin;
        int triangle, subMesh;
    };
    // The shared edge of the quad runs along x + y = 0. The point (-0.5, -0.5) lies on the side of
    // triangle 0, and (0.5, 0.5) on the side of triangle 1.
    for (const Case& c : {Case{{-0.5f, -0.5f, 0}, 0, 0}, Case{{0.5f, 0.5f, 0}, 1, 1}}) {
        RayHit hit;
        ASSERT_TRUE(Raycast(c.origin, {0, 0, 1}, &hit, 10));
        EXPECT_EQ(hit.collider, quad);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_EQ(quad->SubMeshOfTriangle(hit.triangleIndex), c.subMesh);
        EXPECT_NEAR(hit.distance, 5, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    }
    // From behind, the faces are not seen.
    EXPECT_FALSE(Raycast({0.2f, 0.2f, 10}, {0, 0, -1}, nullptr, 10));
    // Object scale applies to the mesh.
    RayHit hit;
    // Big is centred at x = 10 and scaled by 3, so it covers x from 7 to 13 and y from -3 to 3.
    // This ray would miss the unscaled quad, which ends at x = 11, and the ray at 13.5 further
    // down passes just outside the scaled one.
    ASSERT_TRUE(Raycast({12.5f, 2.5f, 0}, {0, 0, 1}, &hit, 10));
    EXPECT_EQ(NameOf(hit.collider), "Big");
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_FALSE(Raycast({13.5f, 0, 0}, {0, 0, 1}, nullptr, 10));
}

TEST_F(QueryTest, BadMeshIndicesAreReportedAndKeepTriangleNumbers) {
    eng::LogCapture log;
    auto& o = eng::CreateObject("Broken");
    auto& mesh = o.AddComponent<eng::MeshCollider>();
    eng::TriangleMesh m;
    m.vertices = {{-1, -1, 5}, {-1, 1, 5}, {1, -1, 5}, {1, 1, 5}};
    // Index 9 has no vertex, as there are just four, so the first triangle is unusable and the
    // second one is good.
    m.triangles = {0, 1, 9, 2, 1, 3};
    mesh.SetMesh(m);
    EXPECT_TRUE(log.Contains("do not exist"));
    RayHit hit;
    ASSERT_TRUE(Raycast({0.5f, 0.5f, 0}, {0, 0, 1}, &hit, 10));
    // The good triangle keeps number 1 although the one before it cannot be hit. If numbers closed
    // up after a bad triangle, looking up sub-meshes by triangle number would give wrong answers.
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_FALSE(Raycast({-0.5f, -0.5f, 0}, {0, 0, 1}, nullptr, 10));
}

// Heights are fractions of the 4 unit size, so 0.25 is 1 unit high and 0.5 is 2. Both grids are
// stored row by row along z, with x running fastest. Three samples over 10 units make cells 5
// wide, and each alphamap cell holds one weight per layer, grass first.
const char* kTerrain = R"(
  { "name": "Ground", "position": [100, 0, 100], "components": [ { "type": "eng::TerrainCollider", "terrain": {
      "resolution": 3, "size": [10, 4, 10],
      "heights": [0.25, 0.25, 0.25,  0.25, 0.25, 0.25,  0.5, 0.5, 0.5],
      "alphamapWidth": 2, "alphamapHeight": 2, "layers": ["grass", "rock"],
      "alphamaps": [1, 0,  0, 1,  0.3, 0.7,  0.5, 0.5] } } ] })";

TEST_F(QueryTest, TerrainHitGivesHeightAndLayerWeights) {
    physics_test::LoadObjects(engine, kTerrain);
    auto* ground = physics_test::Find<eng::TerrainCollider>("Ground");
    ASSERT_NE(ground, nullptr);
    struct Case {
        float x, z;
        float height;
        std::vector<float> weights;
        int dominant;
    };
    // The third row is at local z = 7.5, halfway from the sample row at 5 (height 1) to the one at
    // 10 (height 2), which gives 1.5. At local z = 8 it is 1 + 3 / 5 = 1.6. The weights are not
    // blended between cells: x = 107, z = 103 falls in the second cell of the first row and reads
    // exactly {0, 1}.
    const Case cases[] = {
        {102, 102, 1, {1, 0}, 0},
        {107, 103, 1, {0, 1}, 1},
        {102, 107.5f, 1.5f, {0.3f, 0.7f}, 1},  // on the rise between the last two rows
        {108, 108, 1.6f, {0.5f, 0.5f}, 0},     // a tie goes to the lower layer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::ToString({c.x, 0, c.z}));
        RayHit hit;
        ASSERT_TRUE(Raycast({c.x, 10, c.z}, {0, -1, 0}, &hit, 20));
        EXPECT_EQ(hit.collider, ground);
        EXPECT_NEAR(hit.point.y, c.height, 1e-3f);
        EXPECT_GE(hit.triangleIndex, 0);
        // Three samples a side make 2 * 2 cells of two triangles, so the numbers run from 0 to 7.
        EXPECT_LT(hit.triangleIndex, 8);
        EXPECT_GT(hit.normal.y, 0.5f);
        const std::vector<float> w = ground->SampleLayerWeights(hit.point);
        ASSERT_EQ(w.size(), c.weights.size());
        for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.weights[i], 1e-6f);
        EXPECT_EQ(ground->DominantLayer(hit.point), c.dominant);
    }
    // Points off the map read the nearest edge cell.
    EXPECT_EQ(ground->SampleLayerWeights({50, 0, 500}), (std::vector<float>{0.3f, 0.7f}));
    // Column -3 is pulled back to column 0 and row 1 is kept, the same cell that the far off point
    // above ends up in.
    EXPECT_EQ(ground->Data().GetAlphamaps(-3, 1, 1, 1), (std::vector<float>{0.3f, 0.7f}));
    // From below the surface, nothing.
    EXPECT_FALSE(Raycast({102, 0, 102}, {0, 1, 0}, nullptr, 20));
}

// The scene must still load with short arrays, since LoadObjects fails the test on a load error;
// the problem shows up in the log instead. The log capture is made first so that it hears the
// messages from loading.
TEST_F(QueryTest, TerrainWithWrongSizesIsMendedAndReported) {
    eng::LogCapture log;
    physics_test::LoadObjects(engine, R"(
      { "name": "Ground", "components": [ { "type": "eng::TerrainCollider", "terrain": {
          "resolution": 3, "size": [10, 4, 10], "heights": [0.5, 0.5],
          "alphamapWidth": 2, "alphamapHeight": 2, "layers": ["a", "b"], "alphamaps": [1, 0] } } ] })");
    EXPECT_TRUE(log.Contains("2 heights for resolution 3"));
    EXPECT_TRUE(log.Contains("layer weights"));
    RayHit hit;
    // At (9, 9) the ray comes down in the last cell, whose corners are samples 4, 5, 7 and 8. The
    // scene gave only two heights, so the height here comes from the filled-in values, which are
    // 0. The weights of this cell are missing from the text in the same way.
    ASSERT_TRUE(Raycast({9, 10, 9}, {0, -1, 0}, &hit, 20));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    auto* ground = physics_test::Find<eng::TerrainCollider>("Ground");
    EXPECT_EQ(ground->SampleLayerWeights({9, 0, 9}), (std::vector<float>{0, 0}));
}

TEST_F(QueryTest, QueriesStartingInsideAColliderDoNotReportIt) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Wall", "position": [0, 0, 5], "components": [ { "type": "eng::BoxCollider", "size": [20, 20, 1] } ] },
      { "name": "Box", "components": [ { "type": "eng::BoxCollider", "size": [2, 2, 2] } ] },
      { "name": "Ball", "position": [3, 0, 0], "components": [ { "type": "eng::SphereCollider", "radius": 1 } ] },
      { "name": "Pill", "position": [-3, 0, 0], "components": [ { "type": "eng::CapsuleCollider" } ] },
      { "name": "Player", "position": [6, -1, 0], "components": [ { "type": "eng::CharacterController" } ] },
      { "name": "Hull", "position": [-6, 0, 0], "components": [ { "type": "eng::MeshCollider", "convex": true,
          "vertices": [[-1, -1, -1], [1, -1, -1], [-1, 1, -1], [1, 1, -1], [-1, -1, 1], [1, -1, 1], [-1, 1, 1], [1, 1, 1]],
          "triangles": [0, 1, 2] } ] })");
    // Each x is the centre line of one of the colliders, so the ray starts inside it and the only
    // thing left to hit is the wall, whose near face is at 5 - 0.5 = 4.5.
    for (float x : {0.0f, 3.0f, -3.0f, 6.0f, -6.0f}) {
        SCOPED_TRACE(x);
        RayHit hit;
        ASSERT_TRUE(Raycast({x, 0, 0}, {0, 0, 1}, &hit, 10));
        EXPECT_EQ(NameOf(hit.collider), "Wall");
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        // A sphere that starts overlapping the collider sweeps past it too.
        ASSERT_TRUE(eng::Physics::SphereCast({x, 0, 0}, 0.4f, {0, 0, 1}, &hit, 10));
        EXPECT_EQ(NameOf(hit.collider), "Wall");
        // A sweep measures how far the centre of the sphere travels: the sphere touches the wall
        // 0.4 before its centre would, at 4.5 - 0.4 = 4.1.
        EXPECT_NEAR(hit.distance, 4.1f, 2e-3f);
    }
    // From outside, the same colliders are hit.
    RayHit hit;
    ASSERT_TRUE(eng::Physics::SphereCast({0, 0, -5}, 0.5f, {0, 0, 1}, &hit, 10));
    EXPECT_EQ(NameOf(hit.collider), "Box");
    EXPECT_NEAR(hit.distance, 3.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    ASSERT_TRUE(Raycast({6, 0, -5}, {0, 0, 1}, &hit, 10));
    EXPECT_EQ(NameOf(hit.collider), "Player");
    ASSERT_TRUE(Raycast({-6, 0, -5}, {0, 0, 1}, &hit, 10));
    EXPECT_EQ(NameOf(hit.collider), "Hull");
    // Hull lists a single triangle but is convex, so its solid shape spans all eight corners. Its
    // near face is at z = -1, 4 units from the start.
    EXPECT_NEAR(hit.distance, 4, 0.02f);
}

TEST_F(QueryTest, LayerMasksAndTriggerModes) {
    // Along +z: the player (layer 8), then a trigger volume, then a wall.
    physics_test::LoadObjects(engine, R"(
      { "name": "Player", "layer": 8, "position": [0, 0, 1], "components": [ { "type": "eng::SphereCollider", "radius": 0.3 } ] },
      { "name": "Volume", "layer": 2, "position": [0, 0, 2], "components": [ { "type": "eng::BoxCollider", "isTrigger": true, "size": [1, 1, 0.5] } ] },
      { "name": "Wall", "position": [0, 0, 3], "components": [ { "type": "eng::BoxCollider", "size": [1, 1, 0.5] } ] })");
    struct Case {
        eng::LayerMask mask;
        TriggerMode mode;
        bool queriesHitTriggers;
        const char* want;
    };
    // The mask -257 has every bit set except bit 8, which takes the player out. The switch for
    // triggers matters only in Default mode; Hit and Ignore override it, which is why -257 with
    // Hit still finds the volume when the switch is off.
    const Case cases[] = {
        {-1, TriggerMode::Default, true, "Player"},
        {-257, TriggerMode::Default, true, "Volume"},
        {-257, TriggerMode::Hit, true, "Volume"},
        {-257, TriggerMode::Ignore, true, "Wall"},
        {-257, TriggerMode::Default, false, "Wall"},
        {-257, TriggerMode::Hit, false, "Volume"},
        {1 << 8, TriggerMode::Default, true, "Player"},
        {1 << 2, TriggerMode::Ignore, true, nullptr},
        {1 << 2, TriggerMode::Default, true, "Volume"},
        {~((1 << 8) | (1 << 2)), TriggerMode::Default, true, "Wall"},
        {0, TriggerMode::Hit, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " mode " << static_cast<int>(c.mode));
        eng::Physics::SetQueriesHitTriggers(c.queriesHitTriggers);
        RayHit hit;
        EXPECT_EQ(Raycast({0, 0, 0}, {0, 0, 1}, &hit, 10, c.mask, c.mode), c.want != nullptr);
        EXPECT_EQ(NameOf(hit.collider), c.want ? c.want : "(none)");
        // A line to z = 10 covers the same stretch as the ray of length 10, so both must agree in
        // every row.
        EXPECT_EQ(eng::Physics::Linecast({0, 0, 0}, {0, 0, 10}, &hit, c.mask, c.mode), c.want != nullptr);
        EXPECT_EQ(NameOf(hit.collider), c.want ? c.want : "(none)");
    }
    // The last row happens to leave the switch on. Setting it here keeps that true when rows are
    // added or moved.
    eng::Physics::SetQueriesHitTriggers(true);
    // A line that ends short of the wall sees nothing.
    EXPECT_FALSE(eng::Physics::Linecast({0, 0, 0}, {0, 0, 2.7f}, nullptr, -257, TriggerMode::Ignore));
}

TEST_F(QueryTest, OverlapSphereListsEachColliderOnce) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Crate", "position": [1, 0, 0], "components": [ { "type": "eng::RigidBody", "useGravity": false },
          { "type": "eng::BoxCollider" }, { "type": "eng::SphereCollider", "radius": 0.6 } ] },
      { "name": "Volume", "position": [-1, 0, 0], "components": [ { "type": "eng::BoxCollider", "isTrigger": true } ] },
      { "name": "Player", "layer": 8, "position": [0, 1, 0], "components": [ { "type": "eng::CapsuleCollider" } ] },
      { "name": "Far", "position": [5, 0, 0], "components": [ { "type": "eng::BoxCollider" } ] },
      { "name": "Off", "components": [ { "type": "eng::BoxCollider", "enabled": false } ] })");
    auto names = [](const std::vector<eng::Collider*>& list) {
        std::vector<std::string> out;
        // The crate carries two colliders with the same object name, so the kind is added to tell
        // them apart.
        for (auto* c : list)
            out.push_back(NameOf(c) + ":" + (dynamic_cast<eng::BoxCollider*>(c) ? "box" : "other"));
        return out;
    };
    // The form that fills a kept buffer finds the same, whatever the buffer held from the query before.
    std::vector<eng::Collider*> buffer;
    auto overlap = [&](eng::Vector3 centre, float radius, eng::LayerMask mask = eng::kAllLayers,
                       TriggerMode triggers = TriggerMode::Default) {
        const std::vector<eng::Collider*> list = eng::Physics::OverlapSphere(centre, radius, mask, triggers);
        // The buffer is shared by all calls of this lambda and is never cleared here, so the
        // comparison fails if the query appends to old entries instead of replacing them.
        EXPECT_EQ(eng::Physics::OverlapSphere(centre, radius, buffer, mask, triggers), list.size());
        EXPECT_EQ(buffer, list);
        return list;
    };
    using V = std::vector<std::string>;
    // The order is compared as well as the content. The disabled box of "Off" sits right at the
    // centre and must not show up.
    EXPECT_EQ(names(overlap({0, 0, 0}, 1)), (V{"Crate:box", "Crate:other", "Volume:box", "Player:other"}));
    EXPECT_EQ(names(overlap({0, 0, 0}, 1, -257, TriggerMode::Ignore)), (V{"Crate:box", "Crate:other"}));
    EXPECT_EQ(names(overlap({5, 2, 0}, 1.6f)), (V{"Far:box"}));
    EXPECT_TRUE(overlap({5, 2, 0}, 1.4f).empty());
    // Both colliders of the crate belong to its one body.
    auto list = overlap({1, 0, 0}, 0.2f);
    // Stops the test before the two elements are read if the list is shorter.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->AttachedBody(), list[1]->AttachedBody());
    EXPECT_NE(list[0]->AttachedBody(), nullptr);
}

TEST_F(QueryTest, ColliderMovedByItsTransformIsFoundWhereItNowIs) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Hinge", "position": [0, 0, 5], "children": [
        { "name": "Door", "position": [0.5, 1, 0], "components": [ { "type": "eng::BoxCollider", "size": [1, 2, 0.1] } ] } ] })");
    RayHit hit;
    ASSERT_TRUE(Raycast({0.5f, 1, 0}, {0, 0, 1}, &hit, 10));
    EXPECT_EQ(NameOf(hit.collider), "Door");
    // Swing the door open by turning its parent; no physics step in between.
    eng::GameObject::Find("Hinge")->transform().SetLocalEulerAngles({0, 90, 0});
    // Turned by 90 degrees, the door is thin along x and stands at x = 0, so a ray at x = 0.5
    // passes it. The query has to pick up the new pose by itself here; the repeat after the step
    // shows that stepping does not bring the old pose back.
    EXPECT_FALSE(Raycast({0.5f, 1, 0}, {0, 0, 1}, nullptr, 10));
    engine.Step(0.02f);
    EXPECT_FALSE(Raycast({0.5f, 1, 0}, {0, 0, 1}, nullptr, 10));
    // And it blocks where it went.
    const Vector3 doorPos = eng::GameObject::Find("Door")->transform().Position();
    // Starts from the door's own position, so the test does not depend on which way the hinge
    // turns.
    ASSERT_TRUE(Raycast(doorPos - Vector3(3, 0, 0), {1, 0, 0}, &hit, 10));
    EXPECT_EQ(NameOf(hit.collider), "Door");
    // Switching the collider off hides it; on again, it is back.
    hit.collider->SetEnabled(false);
    EXPECT_FALSE(Raycast(doorPos - Vector3(3, 0, 0), {1, 0, 0}, nullptr, 10));
    eng::GameObject::Find("Door")->GetComponent<eng::BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Raycast(doorPos - Vector3(3, 0, 0), {1, 0, 0}, nullptr, 10));
}

TEST_F(QueryTest, FieldsChangedAfterAddingTakeEffect) {
    auto& o = eng::CreateObject("Late");
    o.transform().SetPosition({0, 0, 10});
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.size = {1, 1, 6};  // set after the collider joined the world
    RayHit hit;
    // No step has run since the size was set, yet the query must use it: the near face is at 10 -
    // 3 = 7. The second change, to a depth of 2, comes after a step and moves the face to 9.
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, &hit, 20));
    EXPECT_NEAR(hit.distance, 7, 1e-3f);
    engine.Step(0.02f);
    box.size = {1, 1, 2};
    engine.Step(0.02f);
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, &hit, 20));
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    box.isTrigger = true;
    engine.Step(0.02f);
    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 20, eng::kAllLayers, TriggerMode::Ignore));
}

TEST_F(QueryTest, BadQueryInputFindsNothing) {
    physics_test::LoadObjects(engine,
                              R"({ "name": "Box", "components": [ { "type": "eng::BoxCollider" } ] })");
    RayHit hit;
    // Puts an old value into the result, which must still read as no hit after the failed query.
    hit.distance = 7;
    EXPECT_FALSE(Raycast({0, 0, -5}, {0, 0, 0}, &hit, 10));
    EXPECT_FALSE(hit);
    EXPECT_FALSE(Raycast({0, 0, -5}, {0, 0, 1}, &hit, -1));
    EXPECT_FALSE(Raycast({NAN, 0, -5}, {0, 0, 1}, &hit, 10));
    EXPECT_FALSE(eng::Physics::SphereCast({0, 0, -5}, -1, {0, 0, 1}, &hit, 10));
    EXPECT_TRUE(eng::Physics::OverlapSphere({0, 0, 0}, NAN).empty());
    // The same start and direction with valid input do hit the box, so the misses above come from
    // the bad values and not from an empty scene.
    EXPECT_TRUE(Raycast({0, 0, -5}, {0, 0, 1}, &hit));  // no limit given: unbounded
}

}  // namespace
