// Marks on surfaces: the pool and its budget, where a mark lies, what reaches the frame, bad calls.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/DecalMark.h"
#include "engine/render/DecalSystem.h"

namespace {

using eng::DecalKind;
using eng::DecalSystem;
using eng::Vector3;

// Spawn is static and takes no engine, so the tests read its results back from the subsystem of
// the fixture's engine.
DecalSystem& Decals(RenderFixture& f) {
    return f.engine.GetSubsystem<DecalSystem>();
}

// Each mark carries its spawn index as x, so the survivors show which ones were recycled: six
// spawns into a budget of 4 must leave 2, 3, 4 and 5.
TEST(DecalSystemTest, TheOldestMarkMakesRoomWhenTheBudgetIsFull) {
    RenderFixture f;
    f.Render().Settings().decalBudget = 4;
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(
            DecalSystem::Spawn({static_cast<float>(i), 0, 5}, {0, 0, -1}, 0.1f, DecalKind::BulletHole));
    EXPECT_EQ(Decals(f).Count(), 4);
    // Sorted before comparing, because a recycled slot may put a new mark ahead of older ones;
    // only the set of survivors matters here.
    std::vector<float> xs;
    for (int i = 0; i < Decals(f).Count(); ++i) xs.push_back(Decals(f).Decals()[i].centre.x);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{2, 3, 4, 5})) << "the first two were recycled";

    // A smaller budget keeps the newest; a larger one keeps them all and takes more.
    f.Render().Settings().decalBudget = 2;
    // The lower budget is checked after the next Spawn: 2, 3, 4, 5 plus the new 6, cut to two,
    // leaves 5 and 6.
    DecalSystem::Spawn({6, 0, 5}, {0, 0, -1}, 0.1f, DecalKind::Blood);
    xs.clear();
    for (int i = 0; i < Decals(f).Count(); ++i) xs.push_back(Decals(f).Decals()[i].centre.x);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{5, 6}));
    f.Render().Settings().decalBudget = 10;
    // Room for ten again: 5 and 6 stay, 7 joins them, and nothing that was dropped comes back.
    DecalSystem::Spawn({7, 0, 5}, {0, 0, -1}, 0.1f, DecalKind::Blood);
    EXPECT_EQ(Decals(f).Count(), 3);
}

TEST(DecalSystemTest, AMarkLiesFlatOnItsSurfaceJustOffIt) {
    RenderFixture f;
    // Straight up and straight down are the directions where a tangent taken from the world's up
    // would shrink to zero; {1, 1, 0} is not of unit length, so Spawn has to normalize it.
    const Vector3 normals[] = {{0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 1, 0}};
    for (const Vector3 given : normals) {
        DecalSystem::Spawn({1, 2, 3}, given, 0.5f, DecalKind::BulletHole);
        // Takes the last entry as the mark just spawned, which holds while the pool is still
        // filling and nothing has been recycled.
        const auto& d = Decals(f).Decals()[static_cast<size_t>(Decals(f).Count() - 1)];
        const Vector3 n = glm::normalize(given);
        const eng::Matrix4& m = d.model;
        // The model's columns are the mark's axes and place: 0 and 2 span the square, 1 is the
        // normal, 3 the centre. For normal {0, 1, 0} the centre must be {1, 2 + kLift, 3}.
        EXPECT_NEAR(glm::distance(Vector3(m[3]), Vector3(1, 2, 3) + n * DecalSystem::kLift), 0, 1e-5f);
        EXPECT_NEAR(glm::dot(glm::normalize(Vector3(m[1])), n), 1, 1e-5f) << "the plane's up is the normal";
        // The side axis is as long as the size passed in, 0.5, while column 1 is normalized before
        // its check and so is tested for direction alone.
        EXPECT_NEAR(glm::length(Vector3(m[0])), 0.5f, 1e-5f);
        EXPECT_NEAR(glm::dot(Vector3(m[0]), n), 0, 1e-5f) << "the square lies in the surface";
        EXPECT_NEAR(glm::dot(Vector3(m[2]), n), 0, 1e-5f);
        // A negative determinant would mean one axis is flipped, which turns the triangles'
        // winding round.
        EXPECT_GT(glm::determinant(glm::mat3(m)), 0) << "no mirror: the winding stays as made";
    }
}

// The kinds are spawned hole, blood, hole, so finding blood last in the pass proves that the frame
// groups them instead of keeping spawn order.
TEST(DecalSystemTest, VisibleMarksReachTheFrameLitAndGroupedAndASceneLoadWipesThem) {
    RenderFixture f;  // camera at the origin looking along +z
    f.AddLight(eng::LightType::Point, {0, 0, 4}, 5, 1);
    DecalSystem::Spawn({0, 0, 5}, {0, 0, -1}, 0.2f, DecalKind::BulletHole);
    DecalSystem::Spawn({0.5f, 0, 5}, {0, 0, -1}, 0.2f, DecalKind::Blood);
    DecalSystem::Spawn({0.2f, 0, 5}, {0, 0, -1}, 0.2f, DecalKind::BulletHole);
    // Its normal points at the camera, so it is left out for where it lies and not for facing
    // away.
    DecalSystem::Spawn({0, 0, -5}, {0, 0, 1}, 0.2f, DecalKind::Blood);  // behind the camera
    f.Frame();
    const auto& pass = f.Render().LastFrameData().passes[0];
    // Must be an ASSERT: the lines below index up to decals[2].
    ASSERT_EQ(pass.decals.size(), 3u);
    EXPECT_EQ(f.Render().LastFrame().decals, 3);
    EXPECT_EQ(pass.decals[0].material->blend, eng::BlendMode::Transparent);
    EXPECT_EQ(pass.decals[0].material->TextureName(), "bullet_hole");
    EXPECT_EQ(pass.decals[2].material->TextureName(), "blood_splat") << "holes first, then blood";
    for (const auto& d : pass.decals) EXPECT_EQ(d.lightCount, 1) << "lit like the wall under it";

    f.engine.Scenes().CreateEmpty("Next");
    // No frame is run after the scene change, so the marks have to go with the change itself.
    EXPECT_EQ(Decals(f).Count(), 0);
}

TEST(DecalSystemTest, BadCallsAndABudgetOfZeroPlaceNothing) {
    RenderFixture f;
    struct Case {
        const char* what;
        Vector3 position, normal;
        float size;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero normal has no direction to normalize. NaN fails every ordered comparison, so a plain
    // range check can let it through; place and normal each get their own NaN case.
    for (const Case& c :
         {Case{"zero normal", {0, 0, 5}, {0, 0, 0}, 0.1f}, Case{"size 0", {0, 0, 5}, {0, 0, -1}, 0},
          Case{"negative size", {0, 0, 5}, {0, 0, -1}, -1}, Case{"NaN place", {nan, 0, 5}, {0, 0, -1}, 0.1f},
          Case{"NaN normal", {0, 0, 5}, {nan, 0, -1}, 0.1f}})
        EXPECT_FALSE(DecalSystem::Spawn(c.position, c.normal, c.size, DecalKind::Blood)) << c.what;
    EXPECT_EQ(Decals(f).Count(), 0);

    eng::LogCapture log;
    f.Render().Settings().decalBudget = 0;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(DecalSystem::Spawn({0, 0, 5}, {0, 0, -1}, 0.1f, DecalKind::Blood));
    // Five refused calls but one warning, so a weapon firing with decals off does not flood the
    // log.
    EXPECT_EQ(log.Count("decal budget is 0"), 1);
    f.Frame();
    EXPECT_EQ(f.Render().LastFrame().decals, 0);

    // From a scene file: out of range is clamped, 0 is taken as off, each with one warning.
    ASSERT_TRUE(f.engine.Scenes().LoadFromText(
        R"({"name": "S", "settings": {"render": {"decalBudget": 100000}}, "objects": []})", "big.json"));
    // Too large a number becomes the highest allowed one, not the default.
    EXPECT_EQ(f.Render().Settings().decalBudget, DecalSystem::kMostDecals);
    EXPECT_EQ(log.Count("decalBudget = 100000 is out of range"), 1);
    ASSERT_TRUE(f.engine.Scenes().LoadFromText(
        R"({"name": "S", "settings": {"render": {"decalBudget": 0}}, "objects": []})", "none.json"));
    EXPECT_EQ(log.Count("decalBudget = 0"), 1);
}

TEST(DecalSystemTest, MarksAuthoredInASceneLandOnTheSurfaceInFrontOfThem) {
    RenderFixture f;
    eng::LogCapture log;
    // The wall is centred at z = 3 and 0.2 thick, so its near face is at 3 - 0.1 = 2.9. Smear at z
    // = 2.5 is 0.4 m away, within its reach of 1; TooFar at z = 0 is 2.9 m away, beyond the same
    // reach. Hole gives no reach and relies on the default covering 0.4 m.
    const char* json = R"({"name": "Marks", "objects": [
        {"name": "Wall", "position": [0, 1, 3], "components": [{"type": "eng::BoxCollider", "size": [6, 3, 0.2]}]},
        {"name": "Smear", "position": [0.5, 1, 2.5],
         "components": [{"type": "eng::DecalMark", "kind": "blood", "size": 0.6, "reach": 1}]},
        {"name": "TooFar", "position": [0, 1, 0], "components": [{"type": "eng::DecalMark", "reach": 1}]},
        {"name": "Hole", "position": [-0.5, 1.5, 2.5],
         "components": [{"type": "eng::DecalMark", "kind": "bullet_hole", "size": 0.1}]}]})";
    ASSERT_TRUE(f.engine.Scenes().LoadFromText(json, "marks.json"));
    f.Frame();
    ASSERT_EQ(Decals(f).Count(), 2);
    // The marks are expected in the order of their objects in the scene: Smear first, then Hole.
    const auto& smear = Decals(f).Decals()[0];
    EXPECT_NEAR(smear.centre.z, 2.9f, 1e-3f) << "on the wall's near face";
    EXPECT_NEAR(smear.centre.x, 0.5f, 1e-3f);
    // Material indices run in blocks of kVariants per kind, so integer division drops the variant
    // and leaves the kind; whichever variant was picked, the check holds.
    EXPECT_EQ(smear.material / DecalSystem::kVariants, static_cast<int>(DecalKind::Blood));
    EXPECT_EQ(Decals(f).Decals()[1].material / DecalSystem::kVariants,
              static_cast<int>(DecalKind::BulletHole));
    EXPECT_EQ(log.Count("DecalMark TooFar: no surface within 1 m"), 1);
}

TEST(DecalSystemTest, RayHitsMarkStaticSurfacesOnly) {
    RenderFixture f;
    eng::GameObject& wall = eng::CreateObject("Wall");
    wall.transform().SetPosition({0, 0, 5});
    wall.AddComponent<eng::BoxCollider>().size = {4, 4, 0.2f};
    eng::GameObject& crate = eng::CreateObject("Crate");
    crate.transform().SetPosition({3, 0, 5});
    crate.AddComponent<eng::BoxCollider>();
    // Kinematic on purpose: physics does not push such a body, but code can still move it, and a
    // mark fixed in the world would be left hanging in the air.
    crate.AddComponent<eng::RigidBody>().isKinematic = true;
    eng::RayHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_TRUE(DecalSystem::Spawn(hit, 0.1f, DecalKind::BulletHole));
    // The same hit is filled again, so a miss must end the test here; otherwise the next line
    // would not be about the crate.
    ASSERT_TRUE(eng::Physics::Raycast({3, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_FALSE(DecalSystem::Spawn(hit, 0.1f, DecalKind::BulletHole)) << "a body moves: no mark on it";
    EXPECT_FALSE(DecalSystem::Spawn(eng::RayHit{}, 0.1f, DecalKind::Blood)) << "a miss";
    // Only the wall's mark was added; the two refused calls left nothing in the pool.
    EXPECT_EQ(Decals(f).Count(), 1);
}

}  // namespace
