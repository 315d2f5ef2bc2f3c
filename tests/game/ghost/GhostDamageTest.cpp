#include "GhostFixture.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"
#include "game/player/GenericVitals.h"
#include "game/world/HitBoxEnemy.h"
#include "game/world/Hitbox.h"

namespace {

using ghosttest::GhostFixture;
using Tavrin::HealthEventData;
using Tavrin::HitBoxEnemy;

void PlayerFarAway(nlohmann::json& doc) {
    for (auto& o : doc["objects"])
        if (o.value("name", "") == "Player") o["position"] = {14, 0, 4};
}

// What a gun sees of the ghost: a ray at head height across its face hits the head's box, which
// rides on the animated bone, and one at chest height the chest's.
TEST_F(GhostFixture, RaysFindTheHitBoxesOnTheAnimatedBones) {
    ASSERT_TRUE(Load(PlayerFarAway));
    RunFor(0.5f);
    const eng::Vector3 g = GhostPosition();
    const eng::Vector3 front = Ghost()->transform().Forward();
    auto partAt = [&](float height) -> std::string {
        eng::RayHit hit;
        if (!eng::Physics::Raycast(g + front * 3.0f + eng::Vector3(0, height, 0), -front, &hit, 6, 1 << 9))
            return "";
        return hit.collider->gameObject().GetComponent<HitBoxEnemy>() ? hit.collider->gameObject().Name()
                                                                      : "?";
    };
    EXPECT_EQ(partAt(1.85f), "Head");
    EXPECT_EQ(partAt(1.5f), "Chest");
    EXPECT_EQ(partAt(2.3f), "");
    // The parts follow their bones: at the blow the striking forearm is far from where it hung.
    eng::GameObject* arm = eng::GameObject::Find("GameObjectHatman")->FindDeepChild("Forearm_R");
    const eng::Vector3 rest = arm->transform().Position();
    Ghost()->SetEnabled(false);  // or it would call the ghost back to idle
    Ghost()->Animator()->Play("attack");
    RunFor(0.9f);
    EXPECT_GT(glm::length(arm->transform().Position() - rest), 0.2f);
    eng::RayHit hit;
    const eng::Vector3 at = arm->GetComponent<eng::Collider>()->WorldBounds().center;
    ASSERT_TRUE(eng::Physics::Raycast(at + eng::Vector3(0, 2, 0), {0, -1, 0}, &hit, 4, 1 << 9));
    EXPECT_TRUE(hit.collider->gameObject().GetComponent<HitBoxEnemy>());
}

// Every hit costs the ghost exactly the part's multiplier, whatever the damage: 50 head hits (x2) or
// 100 body hits (x1) kill it. Death stops it in its death state and removes it 5 s later.
TEST_F(GhostFixture, HitsCostTheMultiplierAndTheLastOneKillsAndRemovesIt) {
    struct Case {
        const char* part;
        float damage;
        int hitsToKill;
    };
    for (const Case c : {Case{"Head", -1000, 50}, Case{"Chest", -1, 100}, Case{"Leg_L", -35, 200}}) {
        SCOPED_TRACE(c.part);
        ASSERT_TRUE(Load(PlayerFarAway));
        GhostController* ghost = Ghost();
        HitBoxEnemy* part =
            eng::GameObject::Find("GameObjectHatman")->FindDeepChild(c.part)->GetComponent<HitBoxEnemy>();
        ASSERT_TRUE(part);
        EXPECT_EQ(part->ghostController.get(), ghost);
        int hurt = 0;
        part->m_OnDamageEventSimple.AddListener([&](float delta) { hurt += delta == c.damage; });
        const HealthEventData hit(c.damage, Tavrin::DamageType::Bullet, {0, 1.8f, 0}, {1, 0, 0}, 10, nullptr);
        for (int i = 1; i < c.hitsToKill; ++i) part->TakeDamage(hit);
        EXPECT_GT(ghost->health, 0);
        EXPECT_FALSE(ghost->deathState);
        part->TakeDamage(hit);
        EXPECT_LE(ghost->health, 0);
        EXPECT_TRUE(ghost->deathState);
        EXPECT_EQ(hurt, c.hitsToKill);
        EXPECT_TRUE(ghost->agent->isStopped);
        RunFor(0.1f);
        EXPECT_EQ(State(), "death");
        part->TakeDamage(hit);  // a hit on the dying ghost changes nothing but its health
        RunFor(4.7f);
        ASSERT_TRUE(Ghost());
        EXPECT_EQ(State(), "death");
        RunFor(0.3f);
        EXPECT_FALSE(Ghost());
        EXPECT_FALSE(eng::GameObject::Find("GameObjectHatman Position"));
    }
}

// A disabled part takes nothing.
TEST_F(GhostFixture, ADisabledHitBoxTakesNoHit) {
    ASSERT_TRUE(Load(PlayerFarAway));
    HitBoxEnemy* head =
        eng::GameObject::Find("GameObjectHatman")->FindDeepChild("Head")->GetComponent<HitBoxEnemy>();
    head->SetEnabled(false);
    head->TakeDamage(HealthEventData(-50, nullptr));
    EXPECT_EQ(Ghost()->health, 100);
}

// A blast whose squared distance is 15 or less kills the ghost, which stays in the scene in its death
// pose; a farther one does nothing.
TEST_F(GhostFixture, AGrenadeWithinSquaredDistanceFifteenKillsWithoutRemoving) {
    struct Case {
        float squaredDistance;
        bool dies;
    };
    for (const Case c : {Case{15.0f, true}, Case{12.25f, true}, Case{15.01f, false}, Case{16.0f, false}}) {
        SCOPED_TRACE(c.squaredDistance);
        ASSERT_TRUE(Load(PlayerFarAway));
        GhostController* ghost = Ghost();
        ghost->distanceFromGrenade = c.squaredDistance;
        ghost->GrenadeDeath();
        EXPECT_EQ(ghost->deathState, c.dies);
        RunFor(6);
        ASSERT_EQ(Ghost(), ghost);
        EXPECT_EQ(State(), c.dies ? "death" : "idle");
    }
}

// The framework's hit box passes the hit on to its entity's health, scaled, while the entity lives; a
// part that falls plays its ground impact once until the entity respawns.
TEST(HitboxTest, ScalesTheHitIntoTheEntitysHealthWhileItLives) {
    eng::Engine engine;
    engine.Scenes().CreateEmpty("Hitboxes");
    eng::GameObject& body = eng::CreateObject("Creature");
    auto& entity = body.AddComponent<Tavrin::LivingEntity>();
    auto& vitals = body.AddComponent<Tavrin::GenericVitals>();
    vitals.m_DamageResistance.m_BulletResistance = 0;
    eng::GameObject& headObject = eng::CreateObject("Head", &body);
    headObject.AddComponent<eng::SphereCollider>();
    auto& head = headObject.AddComponent<Tavrin::Hitbox>();
    head.m_DamageMultiplier = 2.5f;
    engine.Step(ghosttest::kDt);
    ASSERT_EQ(head.GetEntity(), &entity);
    ASSERT_EQ(entity.Hitboxes.size(), 1u);
    float told = 0;
    head.m_OnDamageEventSimple.AddListener([&](float d) { told += d; });

    head.TakeDamage(HealthEventData(-10, Tavrin::DamageType::Bullet, nullptr));
    EXPECT_FLOAT_EQ(entity.Health.Get(), 75);
    EXPECT_FLOAT_EQ(told, -10);
    head.TakeDamage(HealthEventData(-100, Tavrin::DamageType::Bullet, nullptr));
    EXPECT_FLOAT_EQ(entity.Health.Get(), 0);
    head.TakeDamage(HealthEventData(-10, Tavrin::DamageType::Bullet, nullptr));  // dead: told, not hurt
    EXPECT_FLOAT_EQ(told, -120);
    head.SetEnabled(false);
    head.TakeDamage(HealthEventData(-10, nullptr));
    EXPECT_FLOAT_EQ(told, -120);

    head.m_HitboxImpact = true;
    entity.Respawn.Send();
    EXPECT_FALSE(head.m_HitboxImpact);

    // A copy of the creature answers its own respawn, not the original's.
    eng::GameObject* twin = eng::Instantiate(body);
    engine.Step(ghosttest::kDt);
    auto* twinHead = twin->FindChild("Head")->GetComponent<Tavrin::Hitbox>();
    auto* twinEntity = twin->GetComponent<Tavrin::LivingEntity>();
    ASSERT_EQ(twinHead->GetEntity(), twinEntity);
    twinHead->m_HitboxImpact = head.m_HitboxImpact = true;
    twinEntity->Respawn.Send();
    EXPECT_FALSE(twinHead->m_HitboxImpact);
    EXPECT_TRUE(head.m_HitboxImpact);
}

// Bad data: a ghost without a player, without a nav mesh, without "Weapons", and a hit box with no
// ghost above it each say what is missing and the rest goes on.
TEST_F(GhostFixture, MissingPiecesAreNamedInTheLogAndNothingBreaks) {
    eng::LogCapture log;
    ASSERT_TRUE(Load([](nlohmann::json& doc) {
        auto& objects = doc["objects"];
        for (size_t i = objects.size(); i-- > 0;)
            if (objects[i].value("name", "") == "Player" || objects[i].value("name", "") == "Building")
                objects.erase(i);
        objects.push_back({{"name", "StrayPart"}, {"components", {{{"type", "Tavrin::HitBoxEnemy"}}}}});
    }));
    RunFor(1);
    EXPECT_TRUE(log.Contains("no object tagged Player")) << "no player";
    EXPECT_TRUE(log.Contains("no nav mesh")) << "no mesh";
    EXPECT_TRUE(log.Contains("StrayPart: HitBoxEnemy: no GhostController"));
    GhostController* ghost = Ghost();
    ASSERT_TRUE(ghost);
    EXPECT_EQ(State(), "idle");
    ghost->KillPlayer();
    EXPECT_TRUE(log.Contains("no player to kill"));
    EXPECT_TRUE(log.Contains("no \"Weapons\""));
    RunFor(3.5f);  // the warp home happens without a mesh too
    eng::GameObject::Find("StrayPart")->GetComponent<HitBoxEnemy>()->TakeDamage(HealthEventData(-5, nullptr));
    EXPECT_EQ(ghost->health, 100);
}

}  // namespace
