/*
 * Measures how a lingering fire burns the dummies in its trigger sphere, fades and stops, and how
 * it drops a target destroyed inside. The fixture loads a small scene and steps it until the
 * trigger has its dummies; the tests then compare health lost over counted steps of 0.02 s. The
 * expected losses are rate times time, so they hold only with that step: 50 steps are one second.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/LivingEntity.h"
#include "game/weapons/LingeringFire.h"

namespace Tavrin {
namespace {

// A fire of 20 a second for 1 s, fading over 1 s, with two dummies standing in it and one beside it.
class LingeringFireTest : public ::testing::Test {
protected:
    // Regeneration is off and resistance is 0, so the health a dummy loses is the damage dealt.
    static std::string Dummy(const char* name, float x) {
        return std::string(R"({ "name": ")") + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, 0], "components": [
            { "type": "eng::RigidBody", "isKinematic": true },
            { "type": "eng::CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.3 },
            { "type": "Tavrin::LivingEntity" },
            { "type": "Tavrin::GenericVitals", "m_MaxHealth": 100, "m_HealthRegeneration": { "m_Enabled": false },
              "m_DamageResistance": { "m_GenericResistance": 0 } } ] })";
    }
    void SetUp() override {
        ASSERT_TRUE(engine.Scenes().LoadFromText(
            R"({"name": "Yard", "objects": [
              { "name": "Fire", "position": [0, 0.5, 0], "components": [
                { "type": "eng::SphereCollider", "radius": 1.5, "isTrigger": true },
                { "type": "Tavrin::LingeringFire", "m_LingeringTime": 1, "m_StopDuration": 1 } ] },)" +
                Dummy("In", 0.5f) + "," + Dummy("AlsoIn", -0.5f) + "," + Dummy("Out", 4) + "]}",
            "yard.json"));
        // The trigger must report the dummies before a test reads m_AffectedEntities.
        Steps(5);
        fire = eng::GameObject::Find("Fire")->GetComponent<LingeringFire>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }
    // A missing dummy gives -1, which fails the comparisons with 100 instead of following a null
    // pointer.
    static float Health(const char* name) {
        eng::GameObject* o = eng::GameObject::Find(name);
        return o ? o->GetComponent<LivingEntity>()->Health.Get() : -1;
    }
    eng::Engine engine;
    LingeringFire* fire = nullptr;
};

TEST_F(LingeringFireTest, ItBurnsWhatStandsInItThenFadesAndStops) {
    ASSERT_EQ(fire->m_AffectedEntities.size(), 2u) << "the two inside, not the one beside";
    Steps(25);
    EXPECT_EQ(Health("In"), 100) << "nothing burns before the fire is started";
    fire->StartFire();
    // Each staying collider reports every step, and each report burns everyone inside: two dummies,
    // twice the rate.
    struct Phase {
        const char* what;
        int steps;
        // The fade falls evenly from 40 a second to 0: a mean of 30 over the first half second
        // loses 15, a mean of 10 over the next loses 5. With the 40 burnt before, a dummy ends at
        // 40 health, still alive.
        float lost;  // by each dummy inside
    } phases[] = {
        {"burning", 50, 2 * 20.0f},
        {"first half of the fade", 25, 2 * 20 * 0.5f * (1 + 0.5f) / 2},
        {"second half", 25, 2 * 20 * 0.5f * 0.5f / 2},
        {"out", 50, 0},
    };
    for (const Phase& p : phases) {
        const float before = Health("In");
        Steps(p.steps);
        // One step costs 40 * 0.02 = 0.8, so 1.2 lets a phase shift by a step.
        EXPECT_NEAR(before - Health("In"), p.lost, 1.2f) << p.what;
        EXPECT_FLOAT_EQ(Health("In"), Health("AlsoIn")) << p.what;
    }
    EXPECT_FALSE(fire->m_CanDamage);
    EXPECT_EQ(Health("Out"), 100) << "beside the fire";
}

TEST_F(LingeringFireTest, ATargetDestroyedInsideIsDroppedAndTheRestStillBurn) {
    fire->StartFire();
    Steps(10);
    eng::Destroy(eng::GameObject::Find("AlsoIn"));
    Steps(2);
    EXPECT_EQ(fire->m_AffectedEntities.size(), 1u);
    const float before = Health("In");
    // The test spans 22 steps, 0.44 s, so the fire has not begun to fade and the full rate
    // applies.
    Steps(10);
    // Alone now: its own reports only, 20 a second.
    EXPECT_NEAR(before - Health("In"), 20 * 0.2f, 0.5f);
}

}  // namespace
}  // namespace Tavrin
