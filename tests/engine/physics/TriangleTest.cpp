/*
 * Checks the world-space triangles that colliders hand out, and which colliders count as static.
 * Collect gathers the triangles of one collider into a Soup, and ExpectOutward then checks their
 * winding against a point behind the faces. The tests add exact counts and positions worked out
 * from the scene text, so a change in tessellation or vertex order will show up here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using eng::Vector3;

// Vertices and a flat index list, three indices to a triangle.
struct Soup {
    std::vector<Vector3> v;
    std::vector<int> i;
};

Soup Collect(const eng::Collider& c) {
    Soup s;
    s.v.push_back({99, 99, 99});  // indices must be offset past what is already there
    c.CollectTriangles(s.v, s.i);
    return s;
}

// Every front face points away from `inside`.
void ExpectOutward(const Soup& s, Vector3 inside) {
    ASSERT_EQ(s.i.size() % 3, 0u);
    for (size_t t = 0; t < s.i.size(); t += 3) {
        // Uses at() so that an index past the vertices throws instead of reading beyond the list.
        const Vector3 a = s.v.at(s.i[t]), b = s.v.at(s.i[t + 1]), c = s.v.at(s.i[t + 2]);
        const Vector3 n = glm::cross(b - a, c - a);
        // A triangle without area has a zero normal and fails too, as the result must be above 0.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - inside), 0) << "triangle " << t / 3;
    }
}

class TriangleTest : public ::testing::Test {
protected:
    eng::Engine engine;
};

TEST_F(TriangleTest, StaticCollidersGiveWorldTriangles) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Crate", "position": [5, 1, 0], "rotation": [0, 45, 0], "scale": [2, 1, 1],
        "components": [ { "type": "eng::BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0] } ] },
      { "name": "Ball", "position": [0, 3, 0], "components": [ { "type": "eng::SphereCollider", "radius": 0.5 } ] },
      { "name": "Pillar", "position": [0, 0, 5], "components": [ { "type": "eng::CapsuleCollider", "radius": 0.3, "height": 3 } ] },
      { "name": "Plate", "position": [0, 1, 0], "components": [ { "type": "eng::MeshCollider",
          "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1, 2] } ] },
      { "name": "Ground", "position": [-10, 0, -10], "components": [ { "type": "eng::TerrainCollider", "terrain": {
          "resolution": 4, "size": [6, 3, 6], "heights": [0,0,0,0, 0,1,1,0, 0,1,1,0, 0,0,0,0] } } ] })");
    auto* crate = physics_test::Find<eng::BoxCollider>("Crate");
    const Soup box = Collect(*crate);
    // One placeholder plus four corners for each of six faces; two triangles a face give 6 * 2 * 3
    // = 36 indices.
    EXPECT_EQ(box.v.size(), 1u + 24u);
    EXPECT_EQ(box.i.size(), 36u);
    const eng::Bounds b = crate->WorldBounds();
    ExpectOutward(box, b.center);
    EXPECT_NEAR(b.center.y, 2, 1e-5f);
    for (size_t k = 1; k < box.v.size(); ++k) {
        // Corners lie right on the bounds, so rounding may put them slightly outside; clamping
        // measures by how much.
        EXPECT_TRUE(b.Contains(box.v[k]) ||
                    glm::length(glm::clamp(box.v[k], b.Min(), b.Max()) - box.v[k]) < 1e-4f);
        // The box is 2 high around y = 1 + 1 = 2, so each corner is at 1 or 3.
        EXPECT_NEAR(std::fabs(box.v[k].y - 2), 1, 1e-5f);
    }
    ExpectOutward(Collect(*physics_test::Find<eng::SphereCollider>("Ball")), {0, 3, 0});
    const Soup pillar = Collect(*physics_test::Find<eng::CapsuleCollider>("Pillar"));
    ExpectOutward(pillar, {0, 0, 5});
    for (size_t k = 1; k < pillar.v.size(); ++k) EXPECT_LE(std::fabs(pillar.v[k].y), 1.5f + 1e-4f);

    const Soup plate = Collect(*physics_test::Find<eng::MeshCollider>("Plate"));
    // The authored indices 0, 1, 2 have moved up by one because of the placeholder vertex.
    ASSERT_EQ(plate.i, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(plate.v[2], Vector3(0, 1, 1));
    ExpectOutward(plate, {0.2f, 0, 0.2f});  // authored facing up

    const Soup ground = Collect(*physics_test::Find<eng::TerrainCollider>("Ground"));
    // Four samples a side make 3 * 3 = 9 cells of two triangles.
    EXPECT_EQ(ground.i.size(), 3u * 2 * 9);
    // The reference point lies far below, so this demands that the faces look up, even on the
    // slopes.
    ExpectOutward(ground, {-7, -100, -7});
    EXPECT_EQ(ground.v[1], Vector3(-10, 0, -10));
    // Sample 5 is column 1 of row 1. Samples are 6 / 3 = 2 apart and height 1 means 3 units, which
    // gives (-10 + 2, 3, -10 + 2).
    EXPECT_EQ(ground.v[1 + 5], Vector3(-8, 3, -8));
}

TEST_F(TriangleTest, StaticMeansNoBodyOrAKinematicOne) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Wall", "components": [ { "type": "eng::BoxCollider" } ] },
      { "name": "Door", "components": [ { "type": "eng::RigidBody", "isKinematic": true }, { "type": "eng::BoxCollider" } ] },
      { "name": "Barrel", "position": [5, 0, 0], "components": [ { "type": "eng::RigidBody" }, { "type": "eng::BoxCollider" } ] },
      { "name": "Player", "position": [9, 0, 0], "components": [ { "type": "eng::CharacterController" } ] })");
    EXPECT_TRUE(physics_test::Find<eng::BoxCollider>("Wall")->IsStatic());
    EXPECT_TRUE(physics_test::Find<eng::BoxCollider>("Door")->IsStatic());
    EXPECT_FALSE(physics_test::Find<eng::BoxCollider>("Barrel")->IsStatic());
    auto* player = physics_test::Find<eng::CharacterController>("Player");
    // The controller has no RigidBody in the scene text and still does not count as static; it
    // also hands out no triangles.
    EXPECT_FALSE(player->IsStatic());
    EXPECT_TRUE(Collect(*player).i.empty());
}

}  // namespace
