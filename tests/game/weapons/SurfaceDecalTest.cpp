/*
 * Checks which hits leave a decal: a bullet on a fixed wall does, a slash on the same spot or a
 * bullet on a loose body does not. Real raycasts supply the hits, SurfaceManager::SpawnEffect
 * handles them, and the decal system's count shows the outcome.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/DecalSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/world/SurfaceManager.h"

namespace {

// A concrete wall, a loose crate and the surfaces: where a shot lands decides the mark.
TEST(SurfaceDecalTest, AShotLeavesAHoleOnTheWallAndNothingOnALooseBody) {
    eng::Engine engine;
    ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "Marks", "objects": [
      {"name": "Surfaces", "components": [{"type": "Tavrin::PoolingManager"},
                                          {"type": "Tavrin::SurfaceManager", "m_DefaultSurface": "concrete"}]},
      {"name": "Wall", "static": true, "position": [0, 1, 5], "components": [{"type": "eng::BoxCollider", "size": [4, 2, 0.2]}]},
      {"name": "Crate", "position": [3, 1, 0], "components": [{"type": "eng::BoxCollider", "size": [0.5, 0.5, 0.5]},
                                                               {"type": "eng::RigidBody", "mass": 5, "useGravity": false}]}
    ]})",
                                             "marks.json"));
    // Lets the surface manager start and the colliders settle in the physics world before the rays
    // are cast.
    engine.Step(1.0f / 60);
    auto& decals = engine.GetSubsystem<eng::DecalSystem>();
    // The checks are relative to this count, so marks already present would not matter.
    const int before = decals.Count();

    eng::RayHit wall;
    ASSERT_TRUE(eng::Physics::Raycast({0, 1, 0}, {0, 0, 1}, &wall, 20));
    Tavrin::SurfaceManager::SpawnEffect(wall, Tavrin::SurfaceEffects::BulletHit, 1);
    EXPECT_EQ(decals.Count(), before + 1) << "a bullet hole on the wall";

    // Reuses the wall's hit, so the kind of effect is the one thing that differs.
    Tavrin::SurfaceManager::SpawnEffect(wall, Tavrin::SurfaceEffects::Slash, 1);
    EXPECT_EQ(decals.Count(), before + 1) << "a blow leaves no hole";

    eng::RayHit crate;
    // The crate has a RigidBody and the wall has none; that is what separates this bullet hit from
    // the first.
    ASSERT_TRUE(eng::Physics::Raycast({0, 1, 0}, {1, 0, 0}, &crate, 20));
    Tavrin::SurfaceManager::SpawnEffect(crate, Tavrin::SurfaceEffects::BulletHit, 1);
    EXPECT_EQ(decals.Count(), before + 1) << "a mark on a moving body would float";
}

}  // namespace
