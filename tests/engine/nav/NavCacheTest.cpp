/*
 * Checks that a navigation mesh, once built, is kept on disk under its content hash and read back
 * instead of being built again. The first tests store and load small meshes directly; the later
 * ones load whole scenes from text and follow the navigation subsystem through its counters of
 * builds and cache loads. The cache directory is shared state on disk, so it is emptied before
 * each test. A file that cannot be used should cost a warning and a rebuild, not a failed scene
 * load. The last test uses path results to tell which colliders end up in the mesh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavObstacle.h"

namespace {

namespace fs = std::filesystem;
using eng::NavPathStatus;

class NavCacheTest : public ::testing::Test {
protected:
    // The error code keeps a failed removal from throwing. Emptying matters for the counters: a
    // file left by an earlier run would turn an expected build into a cache load.
    void SetUp() override {
        std::error_code ec;
        fs::remove_all(eng::NavMeshCache::Directory(), ec);
    }
    // A missing directory gives an empty list, not an exception. The order of the entries is
    // unspecified, so take element 0 only when there is known to be one file.
    static std::vector<fs::path> CacheFiles() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(eng::NavMeshCache::Directory(), ec)) out.push_back(e.path());
        return out;
    }
    // Overwrites four bytes in the middle and keeps the length, so a check of the size alone would
    // not notice. Opening for reading as well as writing matters, since a stream opened for output
    // alone would empty the file first.
    static void Damage(const fs::path& file) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
        f.write("\x13\x37\x13\x37", 4);
    }
    eng::Engine engine;
};

TEST_F(NavCacheTest, StoreThenLoadGivesTheSameMesh) {
    auto mesh = navtest::Build(navtest::TwoRooms());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(eng::NavMeshCache::Load(mesh->ContentHash()), nullptr);  // nothing there yet
    ASSERT_TRUE(eng::NavMeshCache::Store(*mesh));
    const fs::path file = eng::NavMeshCache::FileFor(mesh->ContentHash());
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(file.parent_path().filename(), "navcache");
    EXPECT_EQ(CacheFiles().size(), 1u);  // no temporary left behind
    auto back = eng::NavMeshCache::Load(mesh->ContentHash());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PolygonCount(), mesh->PolygonCount());
    // A path from one room to the other shows that the loaded mesh can be searched, not just
    // counted.
    EXPECT_EQ(back->CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Complete);
}

TEST_F(NavCacheTest, ADamagedOrForeignFileIsDroppedWithAWarning) {
    auto mesh = navtest::Build(navtest::TwoRooms());
    ASSERT_TRUE(mesh);
    const std::uint64_t hash = mesh->ContentHash();
    const fs::path file = eng::NavMeshCache::FileFor(hash);
    struct Case {
        const char* name;
        // std::function lets lambdas of different types share one table. They capture by
        // reference, so the file path has to outlive the table.
        std::function<void()> spoil;
    } cases[] = {
        {"flipped bytes", [&] { Damage(file); }},
        {"cut short", [&] { fs::resize_file(file, fs::file_size(file) / 3); }},
        {"empty", [&] { std::ofstream(file, std::ios::trunc); }},
        {"another mesh's file",
         [&] {
             // This file is whole and well formed but holds another mesh than its name says. A
             // check for damage alone would accept it; the hash has to be compared as well.
             auto other = navtest::Build(navtest::FloorWithWall());
             auto bytes = eng::NavMeshFile::Write(*other);
             std::ofstream(file, std::ios::binary | std::ios::trunc)
                 .write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored anew each round, because the load in the round before is expected to have removed
        // the file.
        ASSERT_TRUE(eng::NavMeshCache::Store(*mesh));
        c.spoil();
        eng::LogCapture log;
        EXPECT_EQ(eng::NavMeshCache::Load(hash), nullptr);
        EXPECT_TRUE(log.Contains("building the mesh again"));
        EXPECT_FALSE(fs::exists(file));
    }
}

// ---- scenes: the mesh is made from the scene's colliders ----

std::string RoomsScene(const std::string& settings, const std::string& extra) {
    // The floor is 20 by 10 with its top at y = 0. The walls cover z from -5 to -1 and from 1 to 5
    // at x = 0, which leaves a doorway 2 m wide around the origin. Both arguments are pasted in
    // raw: unless empty, settings has to end with a comma and extra has to begin with one, or the
    // JSON breaks.
    return R"({ "name": "Rooms", )" + settings + R"( "objects": [
      { "name": "Floor", "position": [0, -0.1, 0], "components": [ { "type": "eng::BoxCollider", "size": [20, 0.2, 10] } ] },
      { "name": "WallA", "position": [0, 1, -3], "components": [ { "type": "eng::BoxCollider", "size": [0.3, 2, 4] } ] },
      { "name": "WallB", "position": [0, 1, 3], "components": [ { "type": "eng::BoxCollider", "size": [0.3, 2, 4] } ] })" +
           extra + "] }";
}

// Giving navigation settings is in itself a request for a mesh; the same rooms without them get
// none.
const char* kNav = R"("settings": { "navigation": { "cellSize": 0.15 } },)";

TEST_F(NavCacheTest, TheSecondLoadOfASceneReadsTheCache) {
    const std::string scene = RoomsScene(kNav, "");
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "rooms.json"));
    eng::Navigation& nav = engine.GetSubsystem<eng::Navigation>();
    // The subsystem may come after the load: the mesh is prepared on first use.
    ASSERT_NE(nav.Mesh(), nullptr);
    // The counters run on across scene loads: 1 build and 0 cache loads here, then 1 and 1 after
    // the second load.
    EXPECT_EQ(nav.GetStats().builds, 1);
    EXPECT_EQ(nav.GetStats().cacheLoads, 0);
    EXPECT_FALSE(nav.GetStats().lastFromCache);
    EXPECT_EQ(CacheFiles().size(), 1u);
    // At z = -4 the straight line runs into WallA, so the path has to bend and gets corners beyond
    // its two ends.
    const auto built = nav.CalculatePath({-6, 0, -4}, {6, 0, -4});
    ASSERT_EQ(built.status, NavPathStatus::Complete);
    EXPECT_GT(built.corners.size(), 2u);  // through the doorway

    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "rooms.json"));
    ASSERT_NE(nav.Mesh(), nullptr);
    EXPECT_EQ(nav.GetStats().builds, 1);
    EXPECT_EQ(nav.GetStats().cacheLoads, 1);
    EXPECT_TRUE(nav.GetStats().lastFromCache);
    const auto cached = nav.CalculatePath({-6, 0, -4}, {6, 0, -4});
    EXPECT_EQ(cached.corners.size(), built.corners.size());
    EXPECT_NEAR(cached.Length(), built.Length(), 1e-3f);

    // Other settings are other content.
    ASSERT_TRUE(engine.Scenes().LoadFromText(
        RoomsScene(R"("settings": { "navigation": { "agentRadius": 0.3 } },)", ""), "rooms.json"));
    ASSERT_NE(nav.Mesh(), nullptr);
    EXPECT_EQ(nav.GetStats().builds, 2);
    // Changed settings change the hash, so the lookup finds nothing, a second mesh is built, and
    // the first file stays beside the new one.
    EXPECT_EQ(CacheFiles().size(), 2u);
}

TEST_F(NavCacheTest, ADamagedCacheFileIsRebuiltWithAWarning) {
    const std::string scene = RoomsScene(kNav, "");
    // The subsystem is fetched before the scene is loaded here, so the mesh is prepared during the
    // load and its file is there without a call to Mesh.
    eng::Navigation& nav = engine.GetSubsystem<eng::Navigation>();
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "rooms.json"));
    ASSERT_EQ(CacheFiles().size(), 1u);
    Damage(CacheFiles()[0]);
    eng::LogCapture log;
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "rooms.json"));
    EXPECT_TRUE(log.Contains("nav mesh cache"));
    EXPECT_TRUE(log.Contains("building the mesh again"));
    // One build for the first load and one in place of the damaged file. The failed read does not
    // count as a cache load, so that counter is still 0 and reaches 1 with the load below.
    EXPECT_EQ(nav.GetStats().builds, 2);
    ASSERT_NE(nav.Mesh(), nullptr);
    EXPECT_EQ(nav.CalculatePath({-6, 0, -4}, {6, 0, -4}).status, NavPathStatus::Complete);
    // The fresh file is good again.
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "rooms.json"));
    EXPECT_EQ(nav.GetStats().cacheLoads, 1);
}

TEST_F(NavCacheTest, ScenesWithoutNavigationPayNothing) {
    eng::Navigation& nav = engine.GetSubsystem<eng::Navigation>();
    ASSERT_TRUE(engine.Scenes().LoadFromText(RoomsScene("", ""), "plain.json"));
    // Asking for the mesh does not bring one about: this scene has neither navigation settings nor
    // a navigation component.
    EXPECT_EQ(nav.Mesh(), nullptr);
    EXPECT_EQ(nav.GetStats().builds + nav.GetStats().cacheLoads, 0);
    EXPECT_TRUE(CacheFiles().empty());
    // An agent is enough to ask for a mesh.
    const std::string withAgent = RoomsScene("", R"(,
      { "name": "Ghost", "position": [-6, 0, 0], "components": [ { "type": "eng::NavAgent" } ] })");
    ASSERT_TRUE(engine.Scenes().LoadFromText(withAgent, "ghost.json"));
    ASSERT_NE(nav.Mesh(), nullptr);
    EXPECT_TRUE(eng::GameObject::Find("Ghost")->GetComponent<eng::NavAgent>()->IsOnNavMesh());
}

TEST_F(NavCacheTest, WhatIsBakedAndWhatIsNot) {
    // Each blocker stands in the doorway; only a solid static collider on a baked layer blocks.
    struct Case {
        const char* name;
        // Raw JSON members pasted in after the blocker's position, so a case can set children, a
        // layer or the active flag as well as components.
        std::string blocker;
        bool blocks;
    } cases[] = {
        {"static box", R"("components": [ { "type": "eng::BoxCollider", "size": [0.2, 2, 2] } ])", true},
        {"trigger",
         R"("components": [ { "type": "eng::BoxCollider", "size": [0.2, 2, 2], "isTrigger": true } ])",
         false},
        {"moving body",
         R"("components": [ { "type": "eng::BoxCollider", "size": [0.2, 2, 2] }, { "type": "eng::RigidBody" } ])",
         false},
        {"kinematic body",
         R"("components": [ { "type": "eng::BoxCollider", "size": [0.2, 2, 2] }, { "type": "eng::RigidBody", "isKinematic": true } ])",
         false},
        {"carried by the player",
         R"("components": [ { "type": "eng::CharacterController" } ], "children": [ { "name": "Shield",
             "components": [ { "type": "eng::BoxCollider", "size": [0.2, 2, 2] } ] } ])",
         false},
        {"door with an obstacle, opened",
         R"("components": [ { "type": "eng::BoxCollider", "size": [0.2, 2, 2] }, { "type": "eng::NavObstacle", "size": [0.2, 2, 2] } ])",
         false},
        {"inactive",
         R"("active": false, "components": [ { "type": "eng::BoxCollider", "size": [0.2, 2, 2] } ])", false},
        {"layer left out",
         R"("layer": 3, "components": [ { "type": "eng::BoxCollider", "size": [0.2, 2, 2] } ])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine e;
        // The mask -9 has every bit set except bit 3, which is worth 8, so layer 3 is left out and
        // the other layers are baked.
        const std::string scene =
            RoomsScene(R"("settings": { "navigation": { "layerMask": -9 } },)",
                       R"(, { "name": "Blocker", "position": [0, 1, 0], )" + c.blocker + "}");
        ASSERT_TRUE(e.Scenes().LoadFromText(scene, "blockers.json"));
        eng::Navigation& nav = e.GetSubsystem<eng::Navigation>();
        // An enabled obstacle would cut the doorway by itself and hide whether the collider was
        // baked. With it off, a blocked path could come only from the collider.
        if (auto* o = eng::GameObject::Find("Blocker"))
            if (auto* obstacle = o->GetComponent<eng::NavObstacle>()) obstacle->SetEnabled(false);
        ASSERT_NE(nav.Mesh(), nullptr);
        // With the doorway filled the path ends on the near side and is Partial, so this one
        // comparison serves the blocking case and the open ones alike.
        EXPECT_EQ(nav.CalculatePath({-6, 0, 0}, {6, 0, 0}).status == NavPathStatus::Partial, c.blocks);
    }
}

}  // namespace
