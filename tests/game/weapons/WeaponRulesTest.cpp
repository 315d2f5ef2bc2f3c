/*
 * Pins down the number rules of guns, explosions, surfaces and thrown weapons at their edges: zero
 * ranges and rates, missing bodies, unknown surfaces, indices out of range. Pure formulas are
 * called directly; the rest runs in scenes which WeaponSceneTest loads from JSON text, with
 * GunTest adding a bare gun on top. Components under test are often added after loading and driven
 * by hand, so the steps run between the calls decide what has started and how much game time has
 * passed. Warnings are read through a LogCapture created before the code that logs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/items/ItemProperty.h"
#include "game/weapons/Explosion.h"
#include "game/weapons/Gun.h"
#include "game/weapons/GunSettings.h"
#include "game/weapons/ThrowingWeapon.h"
#include "game/world/GhostController.h"
#include "game/world/SurfaceIdentity.h"
#include "game/world/SurfaceManager.h"

namespace Tavrin {
namespace {

// The curve is read at distance / range, held between 0 and 1. For 120 of 150 that is 0.8, where
// the key gives 0.5, so 15 * 0.5 = 7.5.
TEST(HitscanImpactTest, DamageAndImpulseFallOffWithTheDistanceCurve) {
    const GunSettings::HitscanImpact impact;  // 15 and 15, keys (0, 1), (0.8, 0.5), (1, 0)
    struct Case {
        float distance, range, damage;
    } cases[] = {
        {0, 150, 15},      {120, 150, 7.5f}, {150, 150, 0},
        {300, 150, 0},     {-5, 150, 15},  // a distance below 0 counts as 0
        {120, -150, 7.5f},                 // the range is taken as it stands, sign dropped
        {10, 0, 0},                        // a range of 0 reaches nothing (and divides by nothing)
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(impact.GetDamageAtDistance(c.distance, c.range), c.damage, 1e-4f)
            << c.distance << " of " << c.range;
        // Damage and impulse share the default of 15 and the same curve, so one expected column
        // serves both. Changing one default would need a second column.
        EXPECT_NEAR(impact.GetImpulseAtDistance(c.distance, c.range), c.damage, 1e-4f);
    }
}

// Owns the engine and loads small scenes into it; GunTest builds on it.
class WeaponSceneTest : public ::testing::Test {
protected:
    // Expects the objects without the enclosing brackets. The step lets their components start;
    // whatever a test adds afterwards has not been stepped yet.
    void Load(const std::string& objects) {
        ASSERT_TRUE(
            engine.Scenes().LoadFromText(R"({"name": "Range", "objects": [)" + objects + "]}", "range.json"));
        engine.Step(0.02f);
    }
    eng::Engine engine;
};

TEST_F(WeaponSceneTest, ExplosionDamageFallsWithTheSquareOfTheDistance) {
    Explosion e;
    struct Case {
        float distance, delta;
    } cases[] = {{0, -100}, {7.5f, -75}, {15, 0}, {20, 0}, {15 * std::sqrt(0.5f), -50}};
    for (const Case& c : cases)
        EXPECT_NEAR(e.DamageAtDistanceSqr(c.distance * c.distance), c.delta, 1e-3f) << c.distance;
    // Distance 0 with radius 0 would be 0 / 0 without a check of its own.
    e.m_Radius = 0;
    EXPECT_EQ(e.DamageAtDistanceSqr(0), 0) << "a blast without reach hurts nobody, and makes no NaN";
}

TEST_F(WeaponSceneTest, AGhostCloserThanTheKillDistanceDiesAndOneDestroyedMeanwhileIsPassedOver) {
    // Near and Far stand either side of the limit, which is compared with the squared distance: 15
    // means a reach of about 3.87, between 3.5 and 4.
    Load(R"({ "name": "Blast", "position": [0, 0, 0] },
            { "name": "Near", "position": [3.5, 0, 0], "components": [ { "type": "GhostController" } ] },
            { "name": "Far", "position": [0, 0, 4], "components": [ { "type": "GhostController" } ] },
            { "name": "Gone", "position": [1, 0, 0], "components": [ { "type": "GhostController" } ] })");
    auto* near = eng::GameObject::Find("Near")->GetComponent<::GhostController>();
    auto* far = eng::GameObject::Find("Far")->GetComponent<::GhostController>();
    auto& explosion = eng::GameObject::Find("Blast")->AddComponent<Explosion>();
    // No step runs between Destroy and Explode, so the blast meets the ghost just after it was
    // given up. At distance 1 it would be well within reach.
    eng::Destroy(eng::GameObject::Find("Gone"));
    explosion.Explode(nullptr);
    EXPECT_TRUE(near->deathState) << "12.25 is below 15";
    EXPECT_FLOAT_EQ(near->distanceFromGrenade, 12.25f);
    EXPECT_FALSE(far->deathState) << "16 is not";
    EXPECT_FLOAT_EQ(far->distanceFromGrenade, 16);
}

// The part has a collider but no body of its own, so both colliders belong to the body of "Two". A
// push per collider would give it about double the speed, far outside the tolerance of 5 percent.
TEST_F(WeaponSceneTest, TwoCollidersOfOneBodyGiveItOneImpulse) {
    // Identical bodies, one with a single collider and one with two, inside the push's 2 m reach:
    // the same push.
    Load(R"({ "name": "Blast", "position": [0, 0, 0] },
            { "name": "One", "position": [1.5, 0, 0], "components": [
                { "type": "eng::RigidBody", "mass": 1, "useGravity": false },
                { "type": "eng::BoxCollider", "size": [0.2, 0.2, 0.2] } ] },
            { "name": "Two", "position": [0, 0, 1.5], "components": [
                { "type": "eng::RigidBody", "mass": 1, "useGravity": false },
                { "type": "eng::BoxCollider", "size": [0.2, 0.2, 0.2] } ],
              "children": [ { "name": "Part", "components": [ { "type": "eng::BoxCollider", "size": [0.2, 0.2, 0.2] } ] } ] })");
    auto& explosion = eng::GameObject::Find("Blast")->AddComponent<Explosion>();
    explosion.Explode(nullptr);
    // The step lets the physics turn the impulse into velocity.
    engine.Step(0.02f);
    // The bodies lie along different axes at the same distance, so speeds are compared and not the
    // vectors.
    const float one = glm::length(eng::GameObject::Find("One")->GetComponent<eng::RigidBody>()->velocity);
    const float two = glm::length(eng::GameObject::Find("Two")->GetComponent<eng::RigidBody>()->velocity);
    EXPECT_GT(one, 0);
    EXPECT_NEAR(two, one, one * 0.05f);
}

// Gives the tests a gun without model, item or owner, with its fire mode set by hand.
class GunTest : public WeaponSceneTest {
protected:
    // The selected mode goes to two places, the gun's SelectedFireMode and the item property
    // m_FireModes, which must agree from the start. Current and default value begin equal, so a
    // test can tell which of them a change writes. Each call loads the scene anew, so take the new
    // reference and drop the old one.
    Gun& MakeGun(FireMode offered, FireMode selected) {
        Load(R"({ "name": "Gun" })");
        Gun& gun = eng::GameObject::Find("Gun")->AddComponent<Gun>();
        gun.fireMode.Modes = offered;
        gun.m_FireModes = std::make_shared<ItemProperty::Value>(
            "FireMode", ItemProperty::Float{static_cast<float>(selected), static_cast<float>(selected)});
        gun.SelectedFireMode = selected;
        return gun;
    }
    // Rounds to the nearest count of steps, because the float quotient can fall just below a whole
    // number and a plain cast would then lose a step: 0.1 s has to be 5 steps.
    void Wait(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s / 0.02f)); ++i) engine.Step(0.02f);
    }
};

// The offered modes are a set of bits. 14 is 2 + 4 + 8 and leaves Safety out, so the step after
// FullAuto passes over it to SemiAuto. With a single mode on offer the search comes back to where
// it began, and the change is reported as refused.
TEST_F(GunTest, FireModesCycleThroughWhatTheGunOffers) {
    struct Case {
        FireMode offered, from;
        bool changes;
        FireMode to;
    } cases[] = {
        {FireMode::All, FireMode::SemiAuto, true, FireMode::Burst},
        {FireMode::All, FireMode::Burst, true, FireMode::FullAuto},
        {FireMode::All, FireMode::FullAuto, true, FireMode::Safety},
        {FireMode::All, FireMode::Safety, true, FireMode::SemiAuto},
        {static_cast<FireMode>(14), FireMode::FullAuto, true, FireMode::SemiAuto},  // no safety offered
        {FireMode::SemiAuto, FireMode::SemiAuto, false, FireMode::SemiAuto},
    };
    for (const Case& c : cases) {
        Gun& gun = MakeGun(c.offered, c.from);
        // The gun was added after Load's step, so it gets a few steps of its own before the first
        // change.
        Wait(0.1f);
        EXPECT_EQ(gun.ChangeFireMode(), c.changes) << static_cast<int>(c.from);
        EXPECT_EQ(gun.SelectedFireMode, c.to) << static_cast<int>(c.from);
        EXPECT_EQ(static_cast<int>(gun.m_FireModes->Val().Current()), static_cast<int>(c.to))
            << "the mode lives in the item";
        EXPECT_FLOAT_EQ(gun.m_FireModes->Val().m_Default, static_cast<float>(c.from)) << "its default stays";
    }
}

// 0.2 s after the accepted change is too soon, 0.4 s is enough. The last call also shows that a
// refused try does not start the wait again, as just 0.2 s have passed since that one.
TEST_F(GunTest, ASecondModeChangeWithinThreeTenthsOfASecondIsRefused) {
    Gun& gun = MakeGun(FireMode::All, FireMode::SemiAuto);
    Wait(0.1f);
    EXPECT_TRUE(gun.ChangeFireMode());
    Wait(0.2f);
    EXPECT_FALSE(gun.ChangeFireMode());
    Wait(0.2f);
    EXPECT_TRUE(gun.ChangeFireMode());
}

// Magazine size and rate are both divisors, of the used fraction and of the time between shots.
// Both are 0 here, and the results have to stay finite.
TEST_F(GunTest, AMagazineOfNoRoundsAndARateOfZeroWarnAndDivideByNothing) {
    eng::LogCapture log;
    Gun& gun = MakeGun(FireMode::FullAuto, FireMode::FullAuto);
    gun.m_Ammo.NeedAmmoToUse = true;
    gun.m_Ammo.Settings.MagazineSize = 0;
    gun.fireMode.RoundsPerMinute = 0;
    // Three uses make the numerator non-zero, so a division by the empty magazine would show as
    // infinity.
    gun.continuouslyUsedTimes = 3;
    // Called directly, since nothing equips this gun; the two warnings are expected from this
    // call.
    gun.OnWeaponStart();
    EXPECT_TRUE(log.Contains("RoundsPerMinute must be above 0")) << "the rate";
    EXPECT_TRUE(log.Contains("magazine size must be above 0")) << "the magazine";
    EXPECT_TRUE(std::isfinite(gun.m_UseThreshold));
    EXPECT_GT(gun.m_UseThreshold, 0);
    EXPECT_EQ(gun.UsedFraction(), 0);
    EXPECT_TRUE(std::isfinite(gun.GetTimeBetweenUses()));
    EXPECT_FALSE(gun.TryUseOnce(nullptr)) << "nothing to fire: a dry fire";
    EXPECT_FALSE(gun.TryUseContinuously(nullptr));
    EXPECT_FALSE(gun.TryStartReloading());
    // Checked after the refused tries, because an infinite time here would lock the gun for good.
    EXPECT_TRUE(std::isfinite(gun.m_NextTimeCanUse));
}

TEST_F(GunTest, AShotThatCouldNotBePaidForCastsNoRay) {
    // Without a magazine property the gun needs ammunition it cannot find: no shot, no ray, no message.
    Gun& gun = MakeGun(FireMode::SemiAuto, FireMode::SemiAuto);
    gun.m_Ammo.NeedAmmoToUse = true;
    gun.m_Ammo.Settings.MagazineSize = 12;
    int shots = 0;
    // The listener is named by object and method, so the same pair built again removes it. That
    // has to happen before the counter goes out of scope: the gun lives in the fixture's engine
    // and outlasts it.
    struct Counter {
        int* n;
        void On(eng::RayHit) { ++*n; }
    } counter{&shots};
    gun.WeaponShoot.AddListener(Message<eng::RayHit>::Callback(&counter, &Counter::On));
    // Shoot is called directly, and the event, which carries the ray's hit, is counted to show
    // whether a ray was cast.
    EXPECT_FALSE(gun.Shoot(nullptr));
    EXPECT_EQ(shots, 0);
    gun.m_Ammo.NeedAmmoToUse = false;
    EXPECT_TRUE(gun.Shoot(nullptr));
    EXPECT_EQ(shots, 1) << "a gun that needs no rounds always fires";
    gun.WeaponShoot.RemoveListener(Message<eng::RayHit>::Callback(&counter, &Counter::On));
}

// Each object drops one source further. "MarkedWood" has a marker that beats its metal texture;
// "marble" is no known surface, so that object falls back to its texture; "Plain" has a material
// without a texture and "Bare" has no renderer, so both end at the default.
TEST_F(WeaponSceneTest, SurfacesComeFromTheMarkerThenTheTextureThenTheDefault) {
    Load(R"({ "name": "Surfaces", "components": [ { "type": "Tavrin::PoolingManager" },
                { "type": "Tavrin::SurfaceManager", "m_DefaultSurface": "concrete" } ] },
            { "name": "MarkedWood", "components": [ { "type": "eng::BoxCollider" },
                { "type": "eng::MeshRenderer", "mesh": "box", "material": { "texture": "metal" } },
                { "type": "Tavrin::SurfaceIdentity", "m_Surface": "wood" } ] },
            { "name": "UnknownMark", "components": [ { "type": "eng::BoxCollider" },
                { "type": "eng::MeshRenderer", "mesh": "box", "material": { "texture": "metal" } },
                { "type": "Tavrin::SurfaceIdentity", "m_Surface": "marble" } ] },
            { "name": "Tiled", "components": [ { "type": "eng::BoxCollider" },
                { "type": "eng::MeshRenderer", "mesh": "box", "material": { "texture": "tiles" } } ] },
            { "name": "Plain", "components": [ { "type": "eng::BoxCollider" },
                { "type": "eng::MeshRenderer", "mesh": "box", "material": { "color": [1, 0, 0, 1] } } ] },
            { "name": "Bare", "components": [ { "type": "eng::BoxCollider" } ] })");
    struct Case {
        const char* object;
        const char* surface;
    } cases[] = {{"MarkedWood", "wood"},
                 {"UnknownMark", "metal"},
                 {"Tiled", "tiles"},
                 {"Plain", "concrete"},
                 {"Bare", "concrete"}};
    for (const Case& c : cases) {
        eng::RayHit hit;
        // The hit is built by hand: for these objects the collider alone is enough to find the
        // surface.
        hit.collider = eng::GameObject::Find(c.object)->GetComponent<eng::Collider>();
        const SurfaceInfo* s = SurfaceManager::GetSurfaceInfo(hit);
        ASSERT_NE(s, nullptr) << c.object;
        EXPECT_EQ(s->m_Name, c.surface) << c.object;
    }
    // Hit has no pool: asking for it plays nothing.
    SurfaceManager* manager = SurfaceManager::Instance();
    eng::RayHit hit;
    hit.collider = eng::GameObject::Find("Tiled")->GetComponent<eng::Collider>();
    // EffectsPlayed counts from the manager's start, so the checks compare with the value before.
    // BulletHit on the same hit proves that the silence of Hit comes from the effect and not from
    // the surface.
    const int before = manager->EffectsPlayed();
    SurfaceManager::SpawnEffect(hit, SurfaceEffects::Hit, 1);
    EXPECT_EQ(manager->EffectsPlayed(), before);
    SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1);
    EXPECT_EQ(manager->EffectsPlayed(), before + 1);
    EXPECT_EQ(manager->LastEffectSurface(), "tiles");
    // This overload takes a surface id directly; one too high and one below 0 cover both ends of
    // the range.
    SurfaceManager::SpawnEffect(99, SurfaceEffects::BulletHit, 1, eng::Vector3(0),
                                eng::Quaternion(1, 0, 0, 0));
    SurfaceManager::SpawnEffect(-1, SurfaceEffects::BulletHit, 1, eng::Vector3(0),
                                eng::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(manager->EffectsPlayed(), before + 1) << "surface ids out of range play nothing";
}

// The terrain is 10 by 10 with 2 by 2 weight cells, so a cell is 5 wide, listed along x first. The
// point (7.5, 2.5) falls in the second cell with weights 0 and 1: metal. At x = 10 the index would
// be 2 and is held at 1; at x = -3 it is held at 0.
TEST_F(WeaponSceneTest, MeshesAndTerrainsGiveTheSurfaceOfWhatWasStruckAndStayInRange) {
    Load(R"({ "name": "Surfaces", "components": [ { "type": "Tavrin::PoolingManager" },
                { "type": "Tavrin::SurfaceManager", "m_DefaultSurface": "concrete" } ] },
            { "name": "Ground", "components": [ { "type": "eng::TerrainCollider", "terrain": {
                "resolution": 2, "size": [10, 1, 10], "heights": [0, 0, 0, 0], "alphamapWidth": 2,
                "alphamapHeight": 2, "layers": ["wood", "metal"],
                "alphamaps": [0.5, 0.5,  0, 1,  0, 0,  0.2, 0.8] } } ] },
            { "name": "Shelf" })");
    // Two sub-meshes, one triangle each, drawn in wood and in metal.
    eng::GameObject* shelf = eng::GameObject::Find("Shelf");
    eng::TriangleMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
    // Triangle numbers run on across the sub-meshes: 0 is in the first and 1 in the second.
    mesh.subMeshes = {{0, 1, 2}, {3, 4, 5}};
    auto& meshCollider = shelf->AddComponent<eng::MeshCollider>();
    meshCollider.SetMesh(mesh);
    auto& renderer = shelf->AddComponent<eng::MeshRenderer>();
    // The order of the materials has to match the order of the sub-meshes. Each texture goes on a
    // clone, which leaves the shared default material as it was.
    for (const char* texture : {"wood", "metal"}) {
        auto m = eng::Material::Default()->Clone(texture);
        m->SetTexture(texture);
        renderer.sharedMaterials.push_back(m);
    }
    engine.Step(0.02f);
    struct Case {
        const char* what;
        // Null stands for the terrain's collider, filled in by the loop below.
        eng::Collider* collider;
        eng::Vector3 point;
        int triangle;
        const char* surface;
    } cases[] = {
        {"first sub-mesh", &meshCollider, {0, 0, 0}, 0, "wood"},
        {"second sub-mesh: its own material, not the first", &meshCollider, {0, 0, 0}, 1, "metal"},
        {"a triangle the mesh does not have", &meshCollider, {0, 0, 0}, 7, "concrete"},
        {"no triangle at all", &meshCollider, {0, 0, 0}, -1, "concrete"},
        {"terrain: two equal layers give the lower one", nullptr, {2.5f, 0, 2.5f}, -1, "wood"},
        {"terrain: the strongest layer", nullptr, {7.5f, 0, 2.5f}, -1, "metal"},
        {"terrain: no weight at all gives layer 0", nullptr, {2.5f, 0, 7.5f}, -1, "wood"},
        {"terrain: the far edge stays on the last cell", nullptr, {10, 0, 2.5f}, -1, "metal"},
        {"terrain: beyond the edge stays on the first cell", nullptr, {-3, 0, 2.5f}, -1, "wood"},
    };
    eng::Collider* ground = eng::GameObject::Find("Ground")->GetComponent<eng::Collider>();
    for (const Case& c : cases) {
        eng::RayHit hit;
        hit.collider = c.collider ? c.collider : ground;
        hit.point = c.point;
        hit.triangleIndex = c.triangle;
        const SurfaceInfo* s = SurfaceManager::GetSurfaceInfo(hit);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->m_Name, c.surface) << c.what;
    }
    // Triangle 1 gave metal above. With the convex flag set the triangle no longer picks the
    // sub-mesh, so the same hit gives wood.
    meshCollider.convex = true;
    eng::RayHit hit;
    hit.collider = &meshCollider;
    hit.triangleIndex = 1;
    EXPECT_EQ(SurfaceManager::GetSurfaceInfo(hit)->m_Name, "wood") << "a convex mesh uses its first material";
}

// Without the folder no surface is loaded, so even the named default cannot be found and
// GetSurfaceInfo returns null. Callers must expect that, as SpawnEffect does here by playing
// nothing.
TEST_F(WeaponSceneTest, AMissingSurfaceFolderWarnsAndEveryHitGoesOnWithoutAnEffect) {
    // Stands before Load, because the warning is logged while the scene comes up.
    eng::LogCapture log;
    Load(R"({ "name": "Surfaces", "components": [
                { "type": "Tavrin::SurfaceManager", "m_SurfacesPath": "no_such_surfaces/", "m_DefaultSurface": "concrete" } ] },
            { "name": "Wall", "components": [ { "type": "eng::BoxCollider" } ] })");
    EXPECT_TRUE(log.Contains("no surface folder"));
    eng::RayHit hit;
    hit.collider = eng::GameObject::Find("Wall")->GetComponent<eng::Collider>();
    EXPECT_EQ(SurfaceManager::GetSurfaceInfo(hit), nullptr);
    SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1);
    EXPECT_EQ(SurfaceManager::Instance()->EffectsPlayed(), 0);
}

// The throw is accepted at once and the projectile follows later, so the second try is refused
// although nothing has appeared yet. The 60 steps, 1.2 s, cover that delay.
TEST_F(WeaponSceneTest, AThrownProjectileWithoutABodyWarnsAndStaysWhereItAppears) {
    eng::LogCapture log;
    Load(R"({ "name": "Rock" }, { "name": "Hand", "position": [0, 1, 0] })");
    eng::GameObject* rock = eng::GameObject::Find("Rock");
    auto& thrower = eng::GameObject::Find("Hand")->AddComponent<ThrowingWeapon>();
    thrower.m_ThrowingWeaponSettings.Projectile = ObjectTemplate(rock);
    EXPECT_TRUE(thrower.TryUseOnce(nullptr));
    EXPECT_FALSE(thrower.TryUseOnce(nullptr)) << "already thrown";
    for (int i = 0; i < 60; ++i) engine.Step(0.02f);
    ASSERT_NE(thrower.LastProjectile(), nullptr);
    EXPECT_TRUE(log.Contains("has no rigid body"));
    // The rock's template lies at y = 0 and the hand at y = 1, so a height of 1 shows that the
    // copy appeared at the hand and has neither fallen nor flown.
    EXPECT_NEAR(thrower.LastProjectile()->transform().Position().y, 1, 1e-4f);
}

}  // namespace
}  // namespace Tavrin
