/*
 * Checks how blows become leaks in a water barrel, and how the leaks drain it, lighten it and stop
 * once it is dry. BarrelScene writes the scene as JSON, LevelFixture loads it and runs the clock,
 * and Shot makes a blow that carries a hit point. The steps of the first test build on each other,
 * so an expected amount depends on the leaks and seconds before it.
 */
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/HealthEventData.h"
#include "game/world/WaterBarrel.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

// Doubled braces are fmt's escape for a literal brace; the single pair after m_WaterQuantity takes
// the water amount.
std::string BarrelScene(float water) {
    return fmt::format(R"({{"name": "Barrels", "objects": [
  {{"name": "Leak", "active": false, "components": [{{"type": "eng::ParticleSystem"}}]}},
  {{"name": "Barrel", "position": [0, 0.5, 0],
   "components": [{{"type": "eng::BoxCollider"}}, {{"type": "eng::RigidBody", "mass": 45, "isKinematic": true}},
                  {{"type": "eng::AudioSource", "loop": true, "clip": {{"asset": "sounds/water_barrel_leak.wav"}}}},
                  {{"type": "Tavrin::WaterBarrel", "m_WaterQuantity": {},
                    "m_Rigidbody": {{"ref": "/Barrel"}}, "m_AudioSource": {{"ref": "/Barrel"}},
                    "m_WaterFX": {{"ref": "/Leak"}}}}]}}
]}})",
                       water);
}

Tavrin::HealthEventData Shot(eng::Vector3 point) {
    return Tavrin::HealthEventData(-10, point, eng::Vector3(0, 0, 1), 5, eng::Vector3(0, 0, -1), nullptr);
}

TEST_F(LevelTest, EachShotIsALeakAndLeaksDrainTheBarrelTogether) {
    Load(BarrelScene(10));
    auto* barrel = eng::FindFirst<Tavrin::WaterBarrel>();
    auto* body = barrel->gameObject().GetComponent<eng::RigidBody>();
    auto* sound = barrel->gameObject().GetComponent<eng::AudioSource>();
    EXPECT_EQ(barrel->GetEntity(), nullptr);

    // This blow takes the constructor without a point, so the barrel has no place for a hole.
    barrel->TakeDamage(Tavrin::HealthEventData(-10, nullptr));
    EXPECT_TRUE(barrel->m_WaterLeaks.empty()) << "a blow without a hit point makes no hole";
    barrel->TakeDamage(Shot({0, 0.6f, -0.3f}));
    EXPECT_EQ(barrel->m_WaterLeaks.size(), 1u);
    EXPECT_TRUE(sound->IsPlaying());
    Seconds(1);
    // One leak for one second takes 1 of the 10 units.
    EXPECT_NEAR(barrel->m_CurrentWaterQuantity, 9, 0.05f);
    barrel->TakeDamage(Shot({0.2f, 0.4f, -0.3f}));
    ASSERT_EQ(barrel->m_WaterLeaks.size(), 2u);
    eng::ParticleSystem* leak = barrel->m_WaterLeaks[1].get();
    EXPECT_EQ(leak->gameObject().Parent(), &barrel->gameObject());
    EXPECT_TRUE(leak->gameObject().ActiveSelf());
    Seconds(1);
    // Two leaks take 2 more in the next second: 9 - 2 = 7, which is 0.7 of the full barrel.
    EXPECT_NEAR(barrel->m_CurrentWaterQuantity, 7, 0.05f) << "two leaks drain twice as fast";
    EXPECT_NEAR(leak->startSpeedMultiplier, 0.7f * 2, 0.02f);
    // 15 is the empty mass and 30 the share that follows the water: 15 + 0.7 * 30 = 36, against 45
    // when full.
    EXPECT_NEAR(body->mass, 15 + 0.7f * 30, 0.2f);

    // At 2 units a second the remaining 7 last 3.5 seconds, so 4 seconds run past empty and test
    // the lower bound.
    Seconds(4);
    EXPECT_EQ(barrel->m_CurrentWaterQuantity, 0) << "empty, never below";
    EXPECT_NEAR(body->mass, 15, 1e-4f);
    EXPECT_FALSE(leak->IsPlaying());
    EXPECT_FALSE(sound->IsPlaying());
    barrel->TakeDamage(Shot({0, 0.2f, -0.3f}));
    EXPECT_EQ(barrel->m_WaterLeaks.size(), 2u) << "an empty barrel makes no leak";
}

TEST_F(LevelTest, ABarrelWithoutWaterNeverLeaks) {
    Load(BarrelScene(0));
    auto* barrel = eng::FindFirst<Tavrin::WaterBarrel>();
    barrel->TakeDamage(Shot({0, 0.6f, -0.3f}));
    Seconds(0.5f);
    EXPECT_TRUE(barrel->m_WaterLeaks.empty());
    // Compared exactly, because the mass must still be the 45 the scene gave it.
    EXPECT_EQ(barrel->gameObject().GetComponent<eng::RigidBody>()->mass, 45);
}

}  // namespace
}  // namespace level_test
