/*
 * Builds nav meshes in memory from small box worlds and checks what queries, obstacles, file
 * copies, settings parsing and hashes give back. Most tests get their mesh from navtest::Build,
 * which records a failure itself when the builder returns null, and then assert on the pointer so
 * that the body stops before using it. Expected coordinates follow from the box sizes in
 * NavTestWorld.h, so a change there moves the numbers here. Obstacle tests query straight after
 * adding or removing, with no frame stepped, and so require the very next query to see the change.
 */
#include <gtest/gtest.h>

#include "NavTestWorld.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshFile.h"

namespace {

using eng::NavPathStatus;
using eng::Vector3;

class NavMeshTest : public ::testing::Test {
protected:
    // googletest makes a new fixture for each test, so each gets its own engine. It outlives the
    // meshes, which are locals of the test bodies.
    eng::Engine engine;
};

TEST_F(NavMeshTest, PathBendsAroundAWall) {
    auto mesh = navtest::Build(navtest::FloorWithWall());
    ASSERT_TRUE(mesh);
    const eng::NavPath p = mesh->CalculatePath({0, 0, -4}, {0, 0, 4});
    ASSERT_EQ(p.status, NavPathStatus::Complete);
    // Start, at least one turn and end: a straight line through the wall would have just two
    // corners.
    ASSERT_GE(p.corners.size(), 3u);
    EXPECT_NEAR(p.corners.front().z, -4, 1e-3f);
    EXPECT_NEAR(p.corners.back().z, 4, 1e-3f);
    // Every corner where the path crosses the wall's line lies beyond its end plus the agent radius.
    for (size_t i = 1; i < p.corners.size(); ++i) {
        const Vector3 a = p.corners[i - 1], b = p.corners[i];
        // Segments that stay on one side of z = 0 are skipped, which also keeps the divisor in the
        // next step from being zero.
        if ((a.z < 0) == (b.z < 0)) continue;
        // Linear interpolation to z = 0: going from x 5.6, z -1 to x 6.0, z 1 it gives 5.6 + 0.4 *
        // 1 / 2 = 5.8.
        const float x = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
        // The wall ends at x = -5 and x = 5, so 5.4 asks for 0.4 m of clearance; fabs accepts a
        // way round either end.
        EXPECT_GT(std::fabs(x), 5.4f);
    }
    // The straight line is 8 m long; going round by x = 5.4 takes about 2 * sqrt(5.4^2 + 4^2) =
    // 13.4 m.
    EXPECT_GT(p.Length(), 8 + 2.0f);
    // Agents stand on the floor, not on top of the voxels.
    for (const Vector3& c : p.corners) EXPECT_NEAR(c.y, 0, 0.11f);
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePoint) {
    auto mesh = navtest::Build(navtest::FloorWithWall());
    ASSERT_TRUE(mesh);
    struct Case {
        Vector3 point;
        float maxDistance;
        bool found;
    } cases[] = {
        {{3, 1, 3}, 2, true},      // one metre above the floor
        {{3, 1, 3}, 0.5f, false},  // too far for the search
        {{0, 1, 0}, 0.3f, false},  // inside the wall
        {{40, 0, 40}, 5, false},   // off the mesh
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::ToString(c.point));
        auto hit = mesh->SamplePosition(c.point, c.maxDistance);
        EXPECT_EQ(hit.has_value(), c.found);
        // The EXPECT above does not stop the loop, so the optional is tested again before its
        // position and distance are read.
        if (hit) {
            EXPECT_NEAR(hit->position.y, 0, 0.11f);
            EXPECT_LE(hit->distance, c.maxDistance);
        }
    }
}

TEST_F(NavMeshTest, NothingToWalkOnIsAnError) {
    eng::NavGeometry g;
    std::string error;
    EXPECT_FALSE(eng::NavMeshBuilder::Build(g, {}, &error));
    EXPECT_FALSE(error.empty());
    // Broken triangles are skipped, not trusted.
    g.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // One index past the three vertices, one triangle with a repeated corner and so no area, one
    // negative index: none is usable, so the result must match that of empty input.
    g.indices = {0, 1, 7, 0, 0, 1, -1, 2, 1};
    EXPECT_FALSE(eng::NavMeshBuilder::Build(g, {}, &error));
    // Only steep walls: nothing walkable, but a valid (empty) mesh.
    eng::NavGeometry walls;
    // Box sizes are full extents around a centre: this pillar stands from y = 0 to 10, with a top
    // just 0.2 m square.
    walls.AddBox({0, 5, 0}, {0.2f, 10, 0.2f});
    auto mesh = eng::NavMeshBuilder::Build(walls, {}, &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
}

TEST_F(NavMeshTest, SlopeLimitDecidesWhatIsWalkable) {
    // A ramp rising at 40 degrees from the floor to a platform 2 m up.
    const float run = 2.0f / std::tan(40.0f * eng::Mathf::Deg2Rad);
    eng::NavGeometry g;
    g.AddBox({0, -0.1f, 0}, {6, 0.2f, 6});
    // The top is at 1.9 + 0.1 = 2 m and the near edge at z = 3 + run, where the ramp ends; run is
    // 2 / tan(40 degrees), about 2.38 m.
    g.AddBox({0, 1.9f, 6 + run}, {6, 0.2f, 6});
    // Both triangles run counter-clockwise seen from above, which makes their normals point up.
    g.Append({{-3, 0, 3}, {3, 0, 3}, {3, 2, 3 + run}, {-3, 2, 3 + run}}, {0, 2, 1, 0, 3, 2});
    for (float slope : {35.0f, 50.0f}) {
        SCOPED_TRACE(slope);
        eng::NavSettings s;
        s.maxSlope = slope;
        auto mesh = navtest::Build(g, s);
        ASSERT_TRUE(mesh);
        const auto p = mesh->CalculatePath({0, 0, 0}, {0, 2, 6 + run});
        // One line covers both limits: at 35 the 40 degree ramp must be closed, at 50 it must
        // carry a complete path.
        EXPECT_EQ(p.status == NavPathStatus::Complete, slope > 40) << static_cast<int>(p.status);
    }
}

TEST_F(NavMeshTest, ObstaclesCarveUntilRemoved) {
    auto mesh = navtest::Build(navtest::TwoRooms());
    ASSERT_TRUE(mesh);
    const Vector3 from(-6, 0, 0), to(6, 0, 0);
    ASSERT_EQ(mesh->CalculatePath(from, to).status, NavPathStatus::Complete);
    const unsigned v0 = mesh->Version();
    // The size is in half extents, so the box fills the doorway from z = -1 to 1.
    auto door = mesh->AddBoxObstacle({0, 1, 0}, {0.1f, 1, 1}, 0);
    ASSERT_NE(door, 0u);
    const auto blocked = mesh->CalculatePath(from, to);
    EXPECT_EQ(blocked.status, NavPathStatus::Partial);
    // A partial path stops short of its goal, and with the door shut it has to end in the starting
    // room, at x < 0.
    EXPECT_LT(blocked.corners.back().x, 0);
    EXPECT_NE(mesh->Version(), v0);
    mesh->RemoveObstacle(door);
    EXPECT_EQ(mesh->CalculatePath(from, to).status, NavPathStatus::Complete);
}

TEST_F(NavMeshTest, ObstacleShapesAndTurns) {
    // A 6 m long, thin box on the open floor; yaw turns it the way transforms turn (+90: +z to +x).
    struct Case {
        float yaw;
        Vector3 axis;  // where its long side points
    } cases[] = {{0, {1, 0, 0}}, {90, {0, 0, -1}}, {-90, {0, 0, 1}}, {45, {0.7071f, 0, -0.7071f}}};
    {
        auto mesh = navtest::Build(navtest::FloorWithWall());
        ASSERT_TRUE(mesh);
        const Vector3 c(0, 1, 5);
        for (const Case& k : cases) {
            SCOPED_TRACE(k.yaw);
            auto id = mesh->AddBoxObstacle(c, {3, 1, 0.05f}, k.yaw);
            const Vector3 along = Vector3(c.x, 0, c.z) + k.axis * 2.5f;
            // The cross product with up gives the horizontal direction at right angles: for axis
            // (1, 0, 0) it is (0, 0, 1). The 45 degree row is the one that fixes the sense of
            // turning: a box turned the other way would cover this point, while +90 and -90 cover
            // the same ground.
            const Vector3 side = Vector3(c.x, 0, c.z) + glm::cross(k.axis, Vector3(0, 1, 0)) * 2.5f;
            // 2.5 m lies inside the box's half length of 3 m, and the 0.1 m search radius keeps
            // floor beside the thin box from counting as a hit.
            EXPECT_FALSE(mesh->SamplePosition(along, 0.1f)) << eng::ToString(along);
            EXPECT_TRUE(mesh->SamplePosition(side, 0.1f)) << eng::ToString(side);
            // All rows share one mesh, so each box has to be gone before the next row starts.
            mesh->RemoveObstacle(id);
            EXPECT_TRUE(mesh->SamplePosition(along, 0.1f));
        }
    }
    auto mesh = navtest::Build(navtest::TwoRooms());
    ASSERT_TRUE(mesh);
    // A cylinder in the doorway, and one that floats above an agent's head, which does not block.
    auto low = mesh->AddCylinderObstacle({0, 0, 0}, 0.6f, 2);
    // A radius of 0.6 m leaves 0.4 m on each side of the 2 m doorway, too narrow for the agent.
    EXPECT_EQ(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Partial);
    mesh->RemoveObstacle(low);
    auto high = mesh->AddCylinderObstacle({0, 2.5f, 0}, 0.6f, 1);
    EXPECT_EQ(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Complete);
    mesh->RemoveObstacle(high);
    // This shape takes its lowest and highest corners instead of a centre and half extents.
    auto box = mesh->AddAabbObstacle({-0.2f, 0, -1}, {0.2f, 2, 1});
    EXPECT_EQ(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Partial);
    mesh->RemoveObstacle(box);
}

TEST_F(NavMeshTest, ManyObstaclesAtOnceAllCarve) {
    // More requests than the tile cache queues in one go.
    auto mesh = navtest::Build(navtest::FloorWithWall());
    ASSERT_TRUE(mesh);
    std::vector<eng::NavMesh::ObstacleId> ids;
    // Centres are 0.19 m apart and the cylinders 0.2 m wide, so they overlap. They run from x =
    // -9.5 to 9.31, which leaves 0.4 m and 0.59 m at the floor's edges.
    for (int i = 0; i < 100; ++i)
        ids.push_back(mesh->AddCylinderObstacle({-9.5f + 0.19f * i, 0, 6}, 0.1f, 1));
    for (auto id : ids) EXPECT_NE(id, 0u);
    // A fence across the floor at z = 6 leaves no way to the far side.
    EXPECT_EQ(mesh->CalculatePath({0, 0, 3}, {0, 0, 9}).status, NavPathStatus::Partial);
    for (auto id : ids) mesh->RemoveObstacle(id);
    EXPECT_EQ(mesh->CalculatePath({0, 0, 3}, {0, 0, 9}).status, NavPathStatus::Complete);
}

TEST_F(NavMeshTest, FileRoundTripAndDamage) {
    auto mesh = navtest::Build(navtest::TwoRooms());
    ASSERT_TRUE(mesh);
    const std::vector<std::uint8_t> bytes = eng::NavMeshFile::Write(*mesh);
    std::string error;
    auto copy = eng::NavMeshFile::Read(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(copy->ContentHash(), mesh->ContentHash());
    EXPECT_EQ(copy->TileCount(), mesh->TileCount());
    EXPECT_EQ(copy->PolygonCount(), mesh->PolygonCount());
    const auto a = mesh->CalculatePath({-6, 0, -3}, {6, 0, 3}),
               b = copy->CalculatePath({-6, 0, -3}, {6, 0, 3});
    // The loop below indexes both lists by the first one's length, so unequal sizes must end the
    // test here.
    ASSERT_EQ(a.corners.size(), b.corners.size());
    for (size_t i = 0; i < a.corners.size(); ++i)
        EXPECT_NEAR(glm::length(a.corners[i] - b.corners[i]), 0, 1e-4f);
    // The copy still carves.
    copy->AddBoxObstacle({0, 1, 0}, {0.1f, 1, 1}, 0);
    EXPECT_EQ(copy->CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Partial);

    // Any flipped byte, a cut, or junk is refused before Detour reads it.
    for (size_t at : {size_t{3}, size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        auto bad = bytes;
        // XOR with a non-zero value is sure to change the byte. By the layout in
        // NavMeshFileTest.cpp, offset 3 falls in the magic and 40 in the settings, while the last
        // byte belongs to the checksum.
        bad[at] ^= 0x5A;
        EXPECT_FALSE(eng::NavMeshFile::Read(bad.data(), bad.size(), &error)) << at;
    }
    EXPECT_FALSE(eng::NavMeshFile::Read(bytes.data(), bytes.size() / 2, &error));
    EXPECT_FALSE(eng::NavMeshFile::Read(bytes.data(), 4, &error));
    const std::vector<std::uint8_t> junk(1000, 0x41);
    EXPECT_FALSE(eng::NavMeshFile::Read(junk.data(), junk.size(), &error));
}

TEST_F(NavMeshTest, SettingsFromTheScene) {
    // Has to exist before FromJson runs, so that its messages are caught.
    eng::LogCapture log;
    const auto s = eng::NavSettings::FromJson(
        nlohmann::json::parse(R"({"agentRadius": 0.3, "cellSize": 0.2, "maxSlope": "steep", "tileSize": 9000,
                                  "maxClimb": -1, "layerMask": 5, "colour": 1})"),
        "level.json");
    EXPECT_FLOAT_EQ(s.agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(s.cellSize, 0.2f);
    EXPECT_EQ(s.layerMask, 5u);
    const eng::NavSettings d;
    // Rejected values fall back one by one to the defaults, while the good ones beside them are
    // kept.
    EXPECT_FLOAT_EQ(s.maxSlope, d.maxSlope);
    EXPECT_EQ(s.tileSize, d.tileSize);
    EXPECT_FLOAT_EQ(s.maxClimb, d.maxClimb);
    EXPECT_TRUE(log.Contains("level.json: navigation.maxSlope: expected a number"));
    EXPECT_TRUE(log.Contains("level.json: navigation.tileSize"));
    EXPECT_TRUE(log.Contains("level.json: navigation.maxClimb"));
    EXPECT_TRUE(log.Contains("navigation.colour: unknown setting"));
    EXPECT_FALSE(log.Contains("level.json: navigation: expected an object"));
    // 2^32 + 5 would wrap to 5: a mask wider than 32 bits is refused, -1 still means every layer.
    const auto wide =
        eng::NavSettings::FromJson(nlohmann::json::parse(R"({"layerMask": 4294967301})"), "w.json");
    EXPECT_EQ(wide.layerMask, d.layerMask);
    EXPECT_TRUE(log.Contains("w.json: navigation.layerMask: expected a whole number of 32 bits"));
    EXPECT_EQ(eng::NavSettings::FromJson(nlohmann::json::parse(R"({"layerMask": -1})"), "all.json").layerMask,
              0xFFFFFFFFu);
    eng::NavSettings::FromJson(nlohmann::json::array(), "other.json");
    EXPECT_TRUE(log.Contains("other.json: navigation: expected an object"));
}

TEST_F(NavMeshTest, TheHashFollowsGeometryAndSettings) {
    const eng::NavGeometry g = navtest::FloorWithWall();
    const eng::NavSettings s;
    const auto h = eng::NavMeshCache::Hash(g, s);
    // Geometry built a second time must hash alike: the hash may depend on values, not on
    // addresses.
    EXPECT_EQ(h, eng::NavMeshCache::Hash(navtest::FloorWithWall(), s));
    eng::NavGeometry moved = g;
    moved.vertices[5].x += 0.01f;
    EXPECT_NE(h, eng::NavMeshCache::Hash(moved, s));
    eng::NavSettings other = s;
    // Must differ from the default radius, or the two hashes would agree.
    other.agentRadius = 0.4f;
    EXPECT_NE(h, eng::NavMeshCache::Hash(g, other));
}

}  // namespace
