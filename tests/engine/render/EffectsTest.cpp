/*
 * Checks particles, trails and world text by running a fixture's engine for short spans of game
 * time, then comparing the component's own state with the counters of the last frame. The fixture
 * comes first in each test, since objects are created without naming an engine. Emitter hands back
 * a particle system on an inactive object: the test sets its fields, then activates it, and
 * playOnAwake decides whether it starts by itself. Run and Step move time on, while Emit and
 * Simulate act on one system directly.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace {

using eng::Vector3;

// The caller must activate the object, and a child needs its own SetActive(true) besides its
// parent's. The place, z = 5, is in front of the fixture's camera, so that the system counts as
// drawn.
eng::ParticleSystem& Emitter(const char* name, bool playOnAwake = true, eng::GameObject* parent = nullptr) {
    eng::GameObject& o = eng::CreateObject(name, parent);
    o.transform().SetPosition({0, 0, 5});
    o.SetActive(false);  // set up before it wakes
    auto& p = o.AddComponent<eng::ParticleSystem>();
    p.playOnAwake = playOnAwake;
    return p;
}

TEST(ParticleSystemTest, EmitsAtItsRateAndBurstsEachCycle) {
    RenderFixture f;
    auto& p = Emitter("Smoke");
    p.emissionRate = 10;
    p.burstCount = 5;
    p.duration = 1;
    // Longer than the whole test, so no particle dies and the count equals the number emitted.
    p.startLifetime = 10;
    p.gameObject().SetActive(true);
    f.engine.Run(0.5f, 0.05f);
    // Burst of 5 plus 10 a second for 0.5 s; the leeway of 1 covers an emission that falls on the
    // edge of a step.
    EXPECT_NEAR(p.ParticleCount(), 5 + 5, 1);
    f.engine.Run(0.55f, 0.05f);  // into the second cycle: another burst
    // At 1.05 s the rate has given about 10 and the bursts at 0 and 1 s another 10.
    EXPECT_NEAR(p.ParticleCount(), 5 + 10 + 5, 1);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(f.Render().LastFrame().particles, p.ParticleCount());
    EXPECT_EQ(f.Render().LastFrame().particleSystems, 1);
}

// Emission ends at 0.5 s and the last particle, born just before, dies by about 0.8 s. The checks
// at 0.3, 0.6 and 1.0 s fall in the three phases: playing, stopped but alive, and gone.
TEST(ParticleSystemTest, OneShotEndsAfterItsDurationAndParticlesAfterTheirLife) {
    RenderFixture f;
    auto& p = Emitter("Spark");
    p.loop = false;
    p.duration = 0.5f;
    p.startLifetime = 0.3f;
    p.emissionRate = 20;
    p.gameObject().SetActive(true);
    f.engine.Run(0.3f, 0.02f);
    EXPECT_TRUE(p.IsPlaying());
    f.engine.Run(0.3f, 0.02f);
    EXPECT_FALSE(p.IsPlaying()) << "past the duration";
    EXPECT_TRUE(p.IsAlive()) << "the last particles still live";
    f.engine.Run(0.4f, 0.02f);
    EXPECT_FALSE(p.IsAlive());
    EXPECT_EQ(f.Frame().particleSystems, 0);
}

TEST(ParticleSystemTest, PlayStopAndClearWithChildren) {
    RenderFixture f;
    auto& parent = Emitter("Fire", false);
    auto& child = Emitter("Embers", false, &parent.gameObject());
    child.gameObject().SetActive(true);
    parent.gameObject().SetActive(true);
    f.engine.Run(0.2f, 0.05f);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_EQ(child.ParticleCount(), 0);
    parent.Play();
    EXPECT_TRUE(child.IsPlaying()) << "children play along";
    f.engine.Run(0.5f, 0.05f);
    EXPECT_GT(child.ParticleCount(), 0);
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
    // With emission stopped the count can only fall, so one step later it must not exceed this.
    const int left = child.ParticleCount();
    f.engine.Step(0.05f);
    EXPECT_LE(child.ParticleCount(), left) << "stopped: no new particles";
    EXPECT_GT(child.ParticleCount(), 0) << "the live ones finish their lives";
    // The second argument also removes the live particles, and the first takes the children along.
    parent.Stop(true, true);
    EXPECT_EQ(child.ParticleCount(), 0);
    parent.Play(false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
}

TEST(ParticleSystemTest, SpeedMultiplierGravityAndCap) {
    RenderFixture f;
    auto& p = Emitter("Leak", false);
    p.gameObject().SetActive(true);
    // Closes the cone, so each particle leaves straight along the forward axis and its velocity
    // can be predicted.
    p.shapeAngle = 0;
    p.startSpeed = 2;
    p.startSpeedMultiplier = 0.5f;
    p.gravity = 1;
    p.maxParticles = 3;
    // Emit works without Play; 10 are asked for and the cap lets 3 through.
    p.Emit(10);
    ASSERT_EQ(p.ParticleCount(), 3) << "never more than maxParticles";
    // Speed 2 times multiplier 0.5.
    EXPECT_NEAR(glm::length(p.Particles()[0].velocity), 1, 1e-5f);
    EXPECT_NEAR(p.Particles()[0].velocity.z, 1, 1e-5f) << "along the object's forward";
    p.Simulate(0.5f);
    // Gravity is a multiple of 9.81 m/s²; the start velocity has no y, so half a second gives
    // -4.905.
    EXPECT_NEAR(p.Particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
}

// The first value after seed 42 must still be the next one once particles have been emitted. A
// single draw by the effect from the shared generator would shift it, and a seeded game would then
// play out differently with effects on.
TEST(ParticleSystemTest, EffectsLeaveTheGameRandomSequenceAlone) {
    RenderFixture f;
    eng::Random::Seed(42);
    const float expected = eng::Random::Value();
    eng::Random::Seed(42);
    auto& p = Emitter("Dust");
    p.gameObject().SetActive(true);
    p.Emit(50);
    f.engine.Run(0.5f, 0.05f);
    EXPECT_EQ(eng::Random::Value(), expected);
}

TEST(ParticleSystemTest, CopiesTakeSettingsNotParticlesAndDeactivationClears) {
    RenderFixture f;
    auto& p = Emitter("Blood", false);
    p.startColor = {1, 0, 0, 1};
    p.gameObject().SetActive(true);
    p.Play();
    p.Emit(4);
    // Copied while playing with four live particles, so that an empty, stopped copy proves the
    // running state was left behind.
    auto* copy = eng::InstantiateComponent(p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->startColor, p.startColor);
    EXPECT_EQ(copy->ParticleCount(), 0);
    EXPECT_FALSE(copy->IsPlaying());
    p.gameObject().SetActive(false);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsPlaying());
}

TEST(TrailRendererTest, DropsPointsWhileMovingAndForgetsOldOnes) {
    RenderFixture f;
    eng::GameObject& bolt = eng::CreateObject("Bolt");
    bolt.transform().SetPosition({0, 0, 5});
    auto& trail = bolt.AddComponent<eng::TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    // Each step moves 0.2, over the minimum of 0.1, so each drops a point; the 20 steps take 0.4
    // s, less than the trail's 0.5 s, so none has expired yet.
    for (int i = 0; i < 20; ++i) {
        bolt.transform().SetPosition({i * 0.2f, 0, 5});
        f.engine.Step(0.02f);
    }
    EXPECT_EQ(trail.Points().size(), 20u);
    EXPECT_EQ(f.Render().LastFrame().trails, 1);
    // Standing still adds nothing new; the old points expire.
    f.engine.Run(0.6f, 0.02f);
    // 0.6 s outlasts the points of the movement, but a trail still emitting may keep a point or
    // two at the object.
    EXPECT_LE(trail.Points().size(), 2u);
    trail.emitting = false;
    f.engine.Run(0.6f, 0.02f);
    EXPECT_TRUE(trail.Points().empty());
    EXPECT_EQ(f.Render().LastFrame().trails, 0);
}

TEST(TextMeshTest, AnchorsPlaceTheTextAroundTheObject) {
    RenderFixture f;
    auto& t = eng::CreateObject("Number").AddComponent<eng::TextMesh>();
    ASSERT_TRUE(t.GetFont()->Valid());
    t.text = "42";
    t.characterSize = 0.5f;
    // Starts from an inside-out box, so the first glyph sets both corners. Glyphs() is read on
    // each call, which picks up a changed anchor.
    auto extent = [&] {
        eng::Vector2 lo(1e9f), hi(-1e9f);
        for (const auto& g : t.Glyphs()) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        return std::pair{lo, hi};
    };
    auto [lo, hi] = extent();
    EXPECT_EQ(t.Glyphs().size(), 2u);
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 0, 0.02f) << "middle centre";
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 0, 0.1f);
    EXPECT_LT(hi.y - lo.y, 0.5f) << "digits are shorter than a line";
    EXPECT_GT(hi.y - lo.y, 0.25f);
    t.anchor = eng::TextAnchor::UpperLeft;
    std::tie(lo, hi) = extent();
    // Anchored by its upper left corner, the text runs right of and below the object: x from 0 up,
    // y from 0 down.
    EXPECT_GE(lo.x, -0.01f);
    EXPECT_LE(hi.y, 0.01f);
    t.anchor = eng::TextAnchor::LowerRight;
    std::tie(lo, hi) = extent();
    EXPECT_LE(hi.x, 0.01f);
    EXPECT_GE(lo.y, -0.2f);
    t.text = "4\n2";
    // The line break makes no glyph of its own.
    EXPECT_EQ(t.Glyphs().size(), 2u);
    EXPECT_EQ(f.Frame().textMeshes, 1);
    t.text.clear();
    EXPECT_EQ(f.Frame().textMeshes, 0);
}

}  // namespace
