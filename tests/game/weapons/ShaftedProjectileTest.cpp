/*
 * Fires bolts at bodies and walls in small scenes and checks damage, sticking, the launch rules
 * and the launcher's complaints. The fixture loads a scene from JSON text, gives the bolt its
 * velocity and then launches it; stepping the engine carries it to the impact. On impact the bolt
 * deals damage by its speed, turns kinematic and becomes a child of what it struck or of an
 * unstretched parent, so its later motion comes from that parent. The launcher test goes one stage
 * earlier, to the delayed spawning of the projectile.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"
#include "game/core/LivingEntity.h"
#include "game/items/ItemPickup.h"
#include "game/weapons/LauncherWeapon.h"
#include "game/weapons/ShaftedProjectile.h"

namespace Tavrin {
namespace {

// A bolt as the crossbow's template has it: body, collider, pick-up, all on one object, pointing +x.
constexpr const char* kBolt = R"({ "name": "Bolt", "position": [0, 1, 0], "rotation": [0, 90, 0],
    "components": [
      { "type": "eng::RigidBody", "mass": 0.05, "useGravity": false, "continuousCollision": true },
      { "type": "eng::BoxCollider", "size": [0.03, 0.03, 0.45] },
      { "type": "Tavrin::ShaftedProjectile", "m_PenetrationOffset": 0.1 },
      { "type": "Tavrin::ItemPickup" } ] })";

class ShaftedProjectileTest : public ::testing::Test {
protected:
    // Takes the inside of the JSON array, so several objects are joined with commas. The step
    // afterwards lets the loaded components start before a test touches them.
    void Load(const std::string& objects) {
        ASSERT_TRUE(
            engine.Scenes().LoadFromText(R"({"name": "Range", "objects": [)" + objects + "]}", "range.json"));
        engine.Step(0.02f);
    }
    // Looks the bolt up by name at each call, which also finds it after it has become a child of
    // its target. The scene must hold a "Bolt", as the result is not checked for null.
    ShaftedProjectile& Bolt() { return *eng::GameObject::Find("Bolt")->GetComponent<ShaftedProjectile>(); }
    // Sends the bolt off along +x at `speed`.
    void Shoot(float speed, LivingEntity* launcher = nullptr) {
        // The velocity is in world space, along +x to agree with the bolt's rotation of 90 degrees
        // about y. It is in place before Launch, so the bolt is already moving when it counts as
        // launched.
        Bolt().gameObject().GetComponent<eng::RigidBody>()->velocity = {speed, 0, 0};
        Bolt().Launch(launcher);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }
    eng::Engine engine;
};

TEST_F(ShaftedProjectileTest, DamageFallsWithTheSpeedBelowTheFullDamageSpeed) {
    Load(kBolt);
    // The curve is read at 1 - speed / 50 and scales the 100. At 10 m/s that is 0.8, which gives
    // 0.5 and so 50 damage; at 80 m/s the share is held at full speed instead of going past the
    // curve's start.
    const ShaftedProjectile& bolt = Bolt();  // 100 at 50 m/s and more, curve (0, 1), (0.8, 0.5), (1, 0)
    struct Case {
        float speed, low, high;
    } cases[] = {
        {50, 100, 100}, {80, 100, 100},  // at or past the full damage speed
        {10, 50, 100},                   // 1 - 10/50 = 0.8 on the curve's middle key
        {15, 50, 100},                   // 0.7: between the first two keys
        {0, 0, 0},                       // a bolt at rest hurts nobody
    };
    // The ranges are wide because the curve's shape between its keys is not fixed here; the checks
    // after the loop pin the middle key and the rising order.
    for (const Case& c : cases) {
        EXPECT_GE(bolt.DamageAtSpeed(c.speed), c.low) << c.speed << " m/s";
        EXPECT_LE(bolt.DamageAtSpeed(c.speed), c.high) << c.speed << " m/s";
    }
    EXPECT_NEAR(bolt.DamageAtSpeed(10), 50, 1e-3f);
    EXPECT_GT(bolt.DamageAtSpeed(15), bolt.DamageAtSpeed(10)) << "faster never hurts less";
    EXPECT_GT(bolt.DamageAtSpeed(40), bolt.DamageAtSpeed(15));
    ShaftedProjectile still;
    // With 0 as the divisor the share of speed would be no usable number, so this case has to be
    // settled before the division.
    still.m_MaxDamageSpeed = 0;
    EXPECT_EQ(still.DamageAtSpeed(3), 100) << "no full damage speed: every strike is the fastest, and no NaN";
}

TEST_F(ShaftedProjectileTest, ASecondLaunchWarnsAndKeepsTheFirstLauncher) {
    eng::LogCapture log;
    Load(std::string(kBolt) + R"(, { "name": "First", "components": [ { "type": "Tavrin::LivingEntity" } ] },
                                  { "name": "Second", "components": [ { "type": "Tavrin::LivingEntity" } ] })");
    auto* first = eng::GameObject::Find("First")->GetComponent<LivingEntity>();
    auto* second = eng::GameObject::Find("Second")->GetComponent<LivingEntity>();
    int launches = 0;
    // Counts the event as well as the launcher, since a refused second launch must neither replace
    // the launcher nor tell the listeners again.
    Bolt().Launched.AddListener([&launches] { ++launches; });
    Bolt().Launch(first);
    EXPECT_FALSE(Bolt().gameObject().GetComponent<ItemPickup>()->InteractionEnabled())
        << "no pick-up while it flies";
    Bolt().Launch(second);
    EXPECT_EQ(log.Count("Already launched this projectile!"), 1);
    EXPECT_EQ(Bolt().Launcher(), first);
    EXPECT_EQ(launches, 1);
}

TEST_F(ShaftedProjectileTest, AFastBoltHurtsWithFullDamageSticksInAMovingBodyAndRidesAlong) {
    Load(std::string(kBolt) + R"(,
        { "name": "Shooter", "components": [ { "type": "Tavrin::LivingEntity" } ] },
        { "name": "Target", "position": [6, 1, 0], "components": [
            { "type": "eng::RigidBody", "mass": 20, "useGravity": false },
            { "type": "eng::BoxCollider", "size": [0.4, 2, 2] },
            { "type": "Tavrin::LivingEntity" },
            { "type": "Tavrin::GenericVitals", "m_MaxHealth": 200,
              "m_HealthRegeneration": { "m_Enabled": false } },
            { "type": "Tavrin::Hitbox" } ] })");
    eng::GameObject* target = eng::GameObject::Find("Target");
    auto* entity = target->GetComponent<LivingEntity>();
    // Starts the health at the raised maximum of 200, so that a full hit of 100 leaves the target
    // alive and the loss can be read exactly.
    entity->Health.Set(200);
    Shoot(60, eng::GameObject::Find("Shooter")->GetComponent<LivingEntity>());
    // The bolt covers 1.2 m a step, three times the target's thickness of 0.4, so it could jump
    // over it without continuous collision. The face at 5.8 is reached in about five steps; 20
    // leave a margin.
    Steps(20);
    ASSERT_TRUE(Bolt().Done());
    EXPECT_NEAR(entity->Health.Get(), 100, 1e-3f) << "60 m/s is past the full damage speed";
    EXPECT_EQ(Bolt().gameObject().Parent(), target);
    EXPECT_TRUE(Bolt().gameObject().GetComponent<eng::RigidBody>()->isKinematic);
    EXPECT_TRUE(Bolt().gameObject().GetComponent<ItemPickup>()->InteractionEnabled()) << "a pick-up again";
    // Point first into the face at x = 5.8, by the penetration offset.
    const float sunk = Bolt().transform().Position().x - target->transform().Position().x;
    // Measured from the target's centre, because the target is already moving: its face lies at
    // -0.2, and the bolt's position ends 0.1 behind it, at -0.1.
    EXPECT_NEAR(sunk, -0.2f + 0.1f, 0.02f);
    const float pushed = target->GetComponent<eng::RigidBody>()->velocity.x;
    EXPECT_GT(pushed, 0) << "the impact pushes what it struck";
    // Another half second of drift; the target has to move visibly, or an unchanged offset would
    // prove nothing.
    Steps(25);
    const float sunkLater = Bolt().transform().Position().x - target->transform().Position().x;
    EXPECT_GT(target->transform().Position().x, 6.01f);
    EXPECT_NEAR(sunkLater, sunk, 1e-3f) << "it moves with what it is stuck in";
}

TEST_F(ShaftedProjectileTest, ABoltInAStretchedWallKeepsItsShape) {
    // Riding on the stretched wall itself would shear the bolt; it rides on the unstretched range.
    Load(std::string(kBolt) + R"(,
        { "name": "Range", "children": [
            { "name": "Wall", "position": [5, 1, 0], "scale": [0.3, 2.5, 4], "components": [
                { "type": "eng::BoxCollider" } ] } ] })");
    Shoot(40);
    Steps(20);
    ASSERT_TRUE(Bolt().Done());
    // Find looks for the object named "Range", the wall's parent, not for the scene of the same
    // name.
    EXPECT_EQ(Bolt().gameObject().Parent(), eng::GameObject::Find("Range"));
    const eng::Vector3 scale = Bolt().transform().LossyScale();
    EXPECT_NEAR(scale.x, 1, 1e-4f);
    EXPECT_NEAR(scale.y, 1, 1e-4f);
    EXPECT_NEAR(scale.z, 1, 1e-4f);
    // The wall is 0.3 thick around x = 5, so its near face is at 4.85. The depth of 0.1 is in
    // world units and is not multiplied by the wall's scale.
    EXPECT_NEAR(Bolt().transform().Position().x, 4.85f + 0.1f, 0.02f);
}

TEST_F(ShaftedProjectileTest, ALauncherWithoutAProjectileOrWithOneWithoutABodySaysSo) {
    struct Case {
        const char* projectile;  // an object of the scene, or none
        const char* message;
    } cases[] = {
        {nullptr, "No Projectile prefab assigned in the inspector! Please assign one."},
        {"Stick", "has no rigid body"},
    };
    for (const Case& c : cases) {
        // A fresh capture and a fresh scene for each case, so a message from the first cannot
        // satisfy the second.
        eng::LogCapture log;
        Load(R"({ "name": "Crossbow" },
                { "name": "Stick", "components": [ { "type": "Tavrin::ShaftedProjectile" } ] })");
        auto& launcher = eng::GameObject::Find("Crossbow")->AddComponent<LauncherWeapon>();
        // There is no magazine in this scene; without this the shot would be refused before it got
        // as far as the projectile.
        launcher.m_Ammo.NeedAmmoToUse = false;
        if (c.projectile)
            launcher.m_Projectile.Projectile = ObjectTemplate(eng::GameObject::Find(c.projectile));
        // Called by hand, as no equipment handler is there to start the weapon.
        launcher.OnWeaponStart();
        // The trigger pull succeeds even with nothing to launch; the fault comes out when the
        // delayed launch runs, within the 20 steps (0.4 s) below.
        EXPECT_TRUE(launcher.Shoot(nullptr));
        EXPECT_FALSE(log.Contains(c.message)) << "the projectile leaves a moment after the trigger";
        Steps(20);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        if (c.projectile) {
            ASSERT_NE(launcher.LastProjectile(), nullptr);
            // A missing body costs the projectile its flight, not its existence: it is still
            // spawned and marked as launched.
            EXPECT_TRUE(launcher.LastProjectile()->GetComponent<ShaftedProjectile>()->IsLaunched());
        }
    }
}

}  // namespace
}  // namespace Tavrin
