// What the particle system does besides plain emission: shapes, timed bursts, curves over the life,
// flipbooks, stretched sparks, drag, collisions, local space and the fixed pool.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleGeometry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTexturesEffects.h"

namespace {

using eng::Vector3;

// Returns a system on a still inactive object, so a test can set its fields and then call
// SetActive(true). With playOnAwake off, particles come only from an explicit Emit or Play. The
// lifetime of 10 seconds outlasts the runs below, so a count changes through age only where a test
// shortens it.
eng::ParticleSystem& Emitter(const char* name, Vector3 at = {0, 0, 5}) {
    eng::GameObject& o = eng::CreateObject(name);
    o.transform().SetPosition(at);
    o.SetActive(false);  // set up before it wakes
    auto& p = o.AddComponent<eng::ParticleSystem>();
    p.playOnAwake = false;
    p.startLifetime = 10;
    return p;
}

TEST(ParticleFeaturesTest, ShapesPlaceAndAimNewParticles) {
    RenderFixture f;
    // The test for being inside takes a position relative to the emitter. The emitters are not
    // rotated, so subtracting their position is enough.
    struct Case {
        const char* what;
        eng::ParticleShape shape;
        bool (*inside)(Vector3 local);
        bool backwards;  // some fly against the object's forward
    };
    const Case cases[] = {
        {"cone", eng::ParticleShape::Cone,
         [](Vector3 p) { return std::abs(p.z) < 1e-4f && std::hypot(p.x, p.y) <= 0.5f + 1e-4f; }, false},
        {"sphere", eng::ParticleShape::Sphere, [](Vector3 p) { return glm::length(p) <= 0.5f + 1e-4f; },
         true},
        {"box", eng::ParticleShape::Box,
         [](Vector3 p) { return std::abs(p.x) <= 1 && std::abs(p.y) <= 0.25f && std::abs(p.z) <= 0.5f; },
         false},
    };
    for (const Case& c : cases) {
        auto& p = Emitter(c.what);
        p.shape = c.shape;
        p.shapeRadius = 0.5f;
        // The box reaches half of this to each side, which gives the limits 1, 0.25 and 0.5 in its
        // case above.
        p.boxSize = {2, 0.5f, 1};
        // A cone this narrow keeps every direction close to +z: even at 20 degrees from the axis,
        // z is still about 0.94 of the speed.
        p.shapeAngle = 20;
        p.startSpeed = 1;
        p.gameObject().SetActive(true);
        // The particles are read straight after this call with no frame between, so positions and
        // velocities are those at birth.
        p.Emit(200);
        int back = 0;
        float spreadX = 0;
        for (const auto& q : p.Particles()) {
            const Vector3 local = q.position - Vector3(0, 0, 5);
            EXPECT_TRUE(c.inside(local)) << c.what << " at " << local.x << " " << local.y << " " << local.z;
            if (q.velocity.z < 0) ++back;
            spreadX = std::max(spreadX, std::abs(local.x));
            EXPECT_NEAR(glm::length(q.velocity), 1, 1e-3f) << c.what;
        }
        // The limit of 20 is a tenth of the particles. A sphere that aims evenly sends about 100
        // of them backwards, far enough from the limit that chance does not decide the result.
        EXPECT_EQ(back > 20, c.backwards) << c.what << ": " << back << " of 200 fly backwards";
        EXPECT_GT(spreadX, 0.2f) << c.what << ": starts are spread over the shape";
        eng::Destroy(&p.gameObject());
    }
}

TEST(ParticleFeaturesTest, TimedBurstsFireOncePerCycleAtTheirMoment) {
    RenderFixture f;
    auto& p = Emitter("Bursts");
    // With no steady emission, every particle counted below comes from a burst.
    p.emissionRate = 0;
    p.duration = 1;
    p.bursts = {{0.2f, 5}, {0.6f, 3}, {7, 2}};  // past the cycle: at its very end
    p.gameObject().SetActive(true);
    p.Play();
    struct Step {
        float run;
        int expected;
    };
    // The runs add up to 0.1, 0.3, 0.7, 1.05 and 1.35 seconds. The burst set at 7 fires at the end
    // of the first cycle, giving 5 + 3 + 2 = 10, and the second cycle fires its first burst at
    // 1.2, giving 15. The checks fall between bursts so that step rounding cannot move one across
    // a check.
    for (const Step s : {Step{0.1f, 0}, Step{0.2f, 5}, Step{0.4f, 8}, Step{0.35f, 10}, Step{0.3f, 15}}) {
        f.engine.Run(s.run, 0.02f);
        EXPECT_EQ(p.ParticleCount(), s.expected) << "after another " << s.run << " s";
    }
}

TEST(ParticleFeaturesTest, SizeAndColourFollowTheirKeysOverTheLife) {
    RenderFixture f;
    auto& p = Emitter("Curves");
    p.startColor = {1, 0.5f, 1, 1};
    p.fadeOut = false;
    EXPECT_FLOAT_EQ(p.SizeAt(0.5f), 1) << "no keys, end multiplier 1";
    p.endSizeMultiplier = 3;
    // Halfway from 1 to the end multiplier of 3.
    EXPECT_FLOAT_EQ(p.SizeAt(0.5f), 2);
    // Once there are keys they replace the end multiplier, which is still 3 here: at the end of
    // the life the size is 1.
    p.sizeOverLifetime = {0, 2, 1};
    struct Key {
        float t, size;
    };
    // Three keys sit at 0, 0.5 and 1 with straight lines between them, so 0.25 gives 1 and 0.75
    // gives 1.5. A time past the end holds the last key.
    for (const Key k : {Key{0, 0}, Key{0.25f, 1}, Key{0.5f, 2}, Key{0.75f, 1.5f}, Key{1, 1}, Key{2, 1}})
        EXPECT_NEAR(p.SizeAt(k.t), k.size, 1e-5f) << k.t;
    p.colorOverLifetime = {{1, 1, 1, 1}, {0, 1, 0, 0.5f}};
    eng::ParticleSystem::Particle q;
    q.color = p.startColor;
    // Halfway between the keys is (0.5, 1, 0.5, 0.75); times the start colour that makes green 1 *
    // 0.5 = 0.5.
    const eng::Color mid = p.ColorAt(q, 0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.g, 0.5f, 1e-5f) << "keys multiply the start colour";
    EXPECT_NEAR(mid.a, 0.75f, 1e-5f);
    p.fadeOut = true;
    // The fade halves alpha at mid-life: 0.75 * 0.5 = 0.375.
    EXPECT_NEAR(p.ColorAt(q, 0.5f).a, 0.375f, 1e-5f) << "the fade comes on top";
}

TEST(ParticleFeaturesTest, FlipbookFramesAdvanceByRateOrOverTheLife) {
    RenderFixture f;
    auto& p = Emitter("Fire");
    p.texture = eng::Texture::Procedural("fire");
    p.flipbookColumns = 4;
    p.flipbookRows = 4;
    eng::ParticleSystem::Particle q;
    q.lifetime = 2;
    // With no frame count set, the whole 4 by 4 grid is used.
    EXPECT_EQ(p.FlipbookFrameCount(), 16);
    // The frame is the lived share of the lifetime times 16, rounded down: 0.99 / 2 * 16 = 7.92
    // gives 7, and 1.99 gives 15, still inside the sheet.
    for (const auto& [age, frame] : {std::pair{0.0f, 0}, {0.99f, 7}, {1.0f, 8}, {1.99f, 15}}) {
        q.age = age;
        EXPECT_EQ(p.FrameOf(q), frame) << "over the life, age " << age;
    }
    p.flipbookFps = 10;
    p.flipbookFrames = 6;
    // With a rate set, the age times 10 is rounded down and wraps at 6 frames: 0.65 gives 6, which
    // is frame 0 again, and 1.15 gives 11, which is frame 5. Lifetime no longer matters.
    for (const auto& [age, frame] : {std::pair{0.05f, 0}, {0.25f, 2}, {0.55f, 5}, {0.65f, 0}, {1.15f, 5}}) {
        q.age = age;
        EXPECT_EQ(p.FrameOf(q), frame) << "at 10 frames a second, age " << age;
    }
    // Frame 0 is the top left of the sheet; rows of the texture run bottom to top.
    const eng::Vector4 r0 = eng::ParticleGeometry::FrameRect(0, 4, 4),
                       r5 = eng::ParticleGeometry::FrameRect(5, 4, 4);
    // A rectangle holds left, bottom, right and top. Frame 0 is in the top row, so v runs from
    // 0.75 to 1; frame 5 is column 1 of the second row, one quarter further right and one quarter
    // lower.
    EXPECT_EQ(r0, eng::Vector4(0, 0.75f, 0.25f, 1));
    EXPECT_EQ(r5, eng::Vector4(0.25f, 0.5f, 0.5f, 0.75f));

    // No texture to cut: one frame and one warning, however often it is asked.
    eng::LogCapture log;
    // The grid is still set to 4 by 4, so the single frame and single column below come from the
    // lack of a texture.
    p.texture.reset();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.FrameOf(q), 0);
    EXPECT_EQ(p.FlipbookColumns(), 1);
    EXPECT_EQ(log.Count("flipbook without a texture"), 1);
}

TEST(ParticleFeaturesTest, FlipbookWhosePictureIsMissingWarnsOnceAndStillDraws) {
    RenderFixture f;
    auto& p = Emitter("Smoke");
    eng::LogCapture log;
    p.texture = eng::Texture::LoadAsset("images/no_such_smoke.png");
    EXPECT_FALSE(p.texture);
    p.flipbookColumns = 4;
    p.flipbookRows = 4;
    p.flipbookFps = 30;
    p.gameObject().SetActive(true);
    p.Emit(3);
    // Several frames are drawn because the warning must appear once for the system, not once per
    // frame.
    for (int i = 0; i < 5; ++i) f.Frame();
    EXPECT_EQ(f.Render().LastFrame().particles, 3);
    const auto& pass = f.Render().LastFrameData().passes[0];
    ASSERT_EQ(pass.dynamicBatches.size(), 1u);
    EXPECT_TRUE(pass.dynamicBatches[0].texture) << "the plain spot stands in";
    // Frame 0 cut from a 4 by 4 sheet would start at v = 0.75, so a corner at (0, 0) shows that
    // the picture was not cut.
    EXPECT_EQ(pass.dynamicVertices[0].uv, eng::Vector2(0, 0)) << "the whole picture, not a frame of it";
    EXPECT_EQ(log.Count("flipbook without a texture"), 1);
}

// Vertices of the one particle batch of the last frame.
std::vector<eng::DynamicVertex> ParticleQuad(RenderFixture& f) {
    const auto& pass = f.Render().LastFrameData().passes[0];
    // Stays empty when no particle batch was drawn, and holds the last one if there are several.
    // Callers check the size before indexing; each particle takes six vertices, two triangles.
    std::vector<eng::DynamicVertex> v;
    for (const auto& b : pass.dynamicBatches)
        if (b.kind == eng::DynamicBatch::Kind::Particles)
            v.assign(pass.dynamicVertices.begin() + b.first,
                     pass.dynamicVertices.begin() + b.first + b.count);
    return v;
}

TEST(ParticleFeaturesTest, StretchedSparksLieAlongTheirVelocity) {
    RenderFixture f;
    auto& p = Emitter("Sparks", {0, 0, 6});
    p.renderMode = eng::ParticleRenderMode::Stretched;
    // With no spread the particle flies exactly along the object's forward, so its length can be
    // measured on x and its width on y.
    p.shapeAngle = 0;
    p.startSize = 0.1f;
    p.velocityScale = 0.1f;
    p.gameObject().transform().LookAt({1, 0, 6});  // flying to the right, across the view
    p.gameObject().SetActive(true);
    float lastLength = 0;
    for (float speed : {2.0f, 8.0f}) {
        // Removes the slower particle, so the quad read below belongs to the new one.
        p.Clear();
        p.startSpeed = speed;
        p.Emit(1);
        f.Frame();
        const auto v = ParticleQuad(f);
        ASSERT_EQ(v.size(), 6u);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& q : v) {
            minX = std::min(minX, q.position.x), maxX = std::max(maxX, q.position.x);
            minY = std::min(minY, q.position.y), maxY = std::max(maxY, q.position.y);
        }
        const float length = maxX - minX;
        // Speed 2 gives 0.1 + 0.2 = 0.3, and speed 8 gives 0.1 + 0.8 = 0.9.
        EXPECT_NEAR(length, 0.1f + speed * 0.1f, 1e-3f) << "size plus speed times the scale";
        EXPECT_NEAR(maxY - minY, 0.1f, 1e-3f) << "as wide as the particle";
        // The quad's leading edge is at the particle, so the stretch trails behind it.
        EXPECT_NEAR(maxX, p.Particles()[0].position.x, 1e-3f) << "the head is at the particle";
        EXPECT_GT(length, lastLength);
        lastLength = length;
    }
}

// Blended particles must cover what lies behind them: their quads come far to near whatever order
// they were born in; additive ones add up in any order and keep theirs.
TEST(ParticleFeaturesTest, BlendedParticlesAreDrawnFarToNear) {
    struct Case {
        bool additive;
        std::vector<float> expected;  // the quads' distances along the view, in drawing order
    };
    // The births are at 5, 9, 3 and 7. Blended quads must be sorted to 9, 7, 5, 3, while additive
    // ones stay as born.
    for (const Case& c : {Case{false, {9, 7, 5, 3}}, Case{true, {5, 9, 3, 7}}}) {
        RenderFixture f;
        auto& p = Emitter("Smoke", {0, 0, 5});
        p.additive = c.additive;
        p.startSpeed = 0;
        p.gameObject().SetActive(true);
        // Particles live in world space here, so moving the emitter leaves the earlier ones where
        // they were born.
        for (float z : {5.0f, 9.0f, 3.0f, 7.0f}) {
            p.gameObject().transform().SetPosition({0, 0, z});
            p.Emit(1);
        }
        f.Frame();
        const auto v = ParticleQuad(f);
        ASSERT_EQ(v.size(), 6 * c.expected.size()) << c.additive;
        // Quad q starts at vertex q * 6, and the mean z of its vertices 0 and 2 is taken as its
        // distance.
        for (size_t q = 0; q < c.expected.size(); ++q)
            EXPECT_NEAR((v[q * 6].position.z + v[q * 6 + 2].position.z) / 2, c.expected[q], 1e-3f)
                << (c.additive ? "additive" : "blended") << ", quad " << q;
    }
}

TEST(ParticleFeaturesTest, LitParticlesShowOnlyWhereLightFalls) {
    RenderFixture f;
    // With black ambient light, whatever a lit particle shows comes from the lamp.
    f.Render().Settings().ambientColor = {0, 0, 0, 1};
    eng::Light& lamp = f.AddLight(eng::LightType::Spot, {0, 0, 0}, 8, 2);  // along +z from the camera
    lamp.spotAngle = 30;
    struct Case {
        const char* what;
        bool lit;
        Vector3 at;
        float least, most;  // of the drawn red
    };
    // The particle beside the beam is 45 degrees off the lamp's axis, outside a 30 degree spot.
    // The one at z = 9 is on the axis, so only distance can darken it.
    const Case cases[] = {
        {"unlit keeps its colour", false, {3, 0, 6}, 0.99f, 1},
        {"lit in the beam", true, {0, 0, 3}, 0.5f, 1},
        {"lit beside the beam", true, {3, 0, 3}, 0, 0.01f},
        {"lit past the range", true, {0, 0, 9}, 0, 0.01f},
    };
    for (const Case& c : cases) {
        auto& p = Emitter(c.what, c.at);
        p.lit = c.lit;
        p.startSpeed = 0;
        // Without this the alpha would fall with age, and the check for an alpha of 1 would fail.
        p.fadeOut = false;
        p.gameObject().SetActive(true);
        p.Emit(1);
        f.Frame();
        const auto v = ParticleQuad(f);
        ASSERT_EQ(v.size(), 6u) << c.what;
        EXPECT_GE(v[0].color.r, c.least) << c.what;
        EXPECT_LE(v[0].color.r, c.most) << c.what;
        EXPECT_EQ(v[0].color.a, 1) << c.what;
        eng::Destroy(&p.gameObject());
        // A frame after the destroy lets the old system leave the picture before the next case
        // reads its quad.
        f.Frame();
    }
}

TEST(ParticleFeaturesTest, CollidingParticlesBounceOffTheWorldOrDie) {
    RenderFixture f;
    eng::GameObject& floor = eng::CreateObject("Floor");
    // The box is centred on the object at the origin, so half of its height of 1 lies above y = 0.
    floor.AddComponent<eng::BoxCollider>().size = {10, 1, 10};  // top at y = 0.5
    struct Case {
        const char* what;
        bool collision;
        float lifeLoss;
        int alive;
        bool above;
    };
    // The three cases tell collision from its cost: a loss of 0 keeps all 20 alive after the hit,
    // and a loss of 1 ends a particle at its first hit.
    for (const Case c : {Case{"no collision", false, 0, 20, false}, Case{"bounce", true, 0, 20, true},
                         Case{"die on hit", true, 1, 0, true}}) {
        auto& p = Emitter(c.what, {0, 2, 0});
        p.gameObject().transform().LookAt({0, -5, 0});  // straight down
        p.shapeAngle = 10;
        p.startSpeed = 4;
        p.gravity = 1;
        p.collision = c.collision;
        // Half the speed is meant to survive a hit, so particles may touch the floor again; the
        // lowest height is therefore followed over the whole run and not read once at the end.
        p.bounce = 0.5f;
        p.collisionLifeLoss = c.lifeLoss;
        p.gameObject().SetActive(true);
        p.Emit(20);
        float lowest = 1e9f;
        // One second in all. From y = 2 at speed 4 the floor's top is 1.5 away, less than 0.4
        // seconds, so every particle has time to arrive.
        for (int i = 0; i < 60; ++i) {
            f.engine.Step(1.0f / 60);
            for (const auto& q : p.Particles()) lowest = std::min(lowest, q.position.y);
        }
        EXPECT_EQ(p.ParticleCount(), c.alive) << c.what;
        // The lowest height is checked only when particles are expected to survive.
        if (c.alive > 0) EXPECT_EQ(lowest >= 0.5f, c.above) << c.what << ": lowest " << lowest;
        eng::Destroy(&p.gameObject());
        f.engine.Step(1.0f / 60);
    }
}

TEST(ParticleFeaturesTest, LocalSpaceParticlesRideWithTheObjectAndDragSlowsThem) {
    RenderFixture f;
    auto& world = Emitter("World");
    auto& local = Emitter("Local");
    local.worldSpace = false;
    // Both emit one resting particle at x = 0 and are then moved to x = 3, so only the choice of
    // space can separate them on screen.
    for (auto* p : {&world, &local}) {
        p->startSpeed = 0;
        p->gameObject().SetActive(true);
        p->Emit(1);
        p->gameObject().transform().SetPosition({3, 0, 5});
    }
    f.Frame();
    // Averages the six corners to get a quad's centre and tells the two systems apart by side: the
    // world particle is expected left of x = 1, the local one right of it. If neither batch fits,
    // -100 makes the check fail.
    auto drawnX = [&](const eng::ParticleSystem& which) {
        const auto& pass = f.Render().LastFrameData().passes[0];
        for (const auto& b : pass.dynamicBatches)
            if (b.texture && b.count == 6) {
                float x = 0;
                for (std::uint32_t i = 0; i < 6; ++i) x += pass.dynamicVertices[b.first + i].position.x / 6;
                if ((which.worldSpace && x < 1) || (!which.worldSpace && x > 1)) return x;
            }
        return -100.0f;
    };
    EXPECT_NEAR(drawnX(world), 0, 1e-3f) << "stays where it was emitted";
    EXPECT_NEAR(drawnX(local), 3, 1e-3f) << "moves with its object";

    auto& slowed = Emitter("Drag");
    slowed.startSpeed = 10;
    slowed.drag = 2;
    slowed.gameObject().SetActive(true);
    slowed.Emit(1);
    f.engine.Run(0.5f, 0.01f);
    // Exponential drag of 2 over 0.5 seconds leaves about e^-1, or 0.37, of the speed, around 3.7.
    // The limit of 4.5 leaves room for the step size.
    EXPECT_LT(glm::length(slowed.Particles()[0].velocity), 10 * 0.45f);
}

TEST(ParticleFeaturesTest, SystemsOutOfViewBuildNoTriangles) {
    RenderFixture f;  // the camera looks along +z from the origin
    struct Case {
        const char* what;
        Vector3 at;
        bool local;
        bool drawn;
    };
    // The last case is born behind the camera and drawn only because its object moves, so culling
    // has to use the object's present place and not the place of emission.
    const Case cases[] = {{"in front", {0, 0, 5}, false, true},
                          {"behind", {0, 0, -5}, false, false},
                          {"far off to the side", {60, 0, 5}, false, false},
                          {"local, moved into view", {0, 0, -5}, true, true}};
    for (const Case& c : cases) {
        auto& p = Emitter(c.what, c.at);
        p.worldSpace = !c.local;
        p.startSpeed = 0.5f;
        p.gameObject().SetActive(true);
        p.Emit(10);
        if (c.local) p.gameObject().transform().SetPosition({0, 0, 5});  // its particles go along
        f.Frame();
        Vector3 centre;
        float radius = 0;
        // The call fills centre and radius, and its result says whether there are bounds to use.
        ASSERT_TRUE(p.WorldBounds(centre, radius)) << c.what;
        for (const auto& q : p.Particles()) {
            // Local particles store positions relative to the object, which now stands at z = 5;
            // the bounds are in world space, so that offset is added before comparing.
            const Vector3 world = c.local ? q.position + Vector3(0, 0, 5) : q.position;
            EXPECT_LE(glm::distance(world, centre), radius) << c.what << ": every particle is inside";
        }
        // A system out of view must add no batch at all, not an empty one.
        EXPECT_EQ(f.Render().LastFrameData().passes[0].dynamicBatches.size(), c.drawn ? 1u : 0u) << c.what;
        eng::Destroy(&p.gameObject());
        // Clears the destroyed system from the picture, since the next case counts every batch in
        // the pass.
        f.Frame();
    }
}

TEST(ParticleFeaturesTest, ThePoolIsSizedOnceAndEmissionPastItIsDropped) {
    RenderFixture f;
    auto& p = Emitter("Pool");
    p.maxParticles = 50;
    // 400 a second living 0.2 seconds would keep about 80 alive, more than the 50 places, so the
    // pool stays under pressure for the whole run.
    p.emissionRate = 400;
    p.startLifetime = 0.2f;
    p.gameObject().SetActive(true);
    p.Play();
    EXPECT_EQ(p.PoolCapacity(), 50u);
    // The address is kept because a pool that grew or was allocated again would normally show up
    // as a different one after the run.
    const auto* storage = p.Particles().data();
    for (int i = 0; i < 60; ++i) {
        f.engine.Step(1.0f / 60);
        EXPECT_LE(p.ParticleCount(), 50);
    }
    EXPECT_EQ(p.Particles().data(), storage) << "the pool never moved";
    EXPECT_EQ(p.ParticleCount(), 50) << "full: the rest is dropped";

    p.maxParticles = 1 << 30;  // past any sensible budget: held at the most a system takes
    // The raised limit is taken up by this emission, and the capacity must stop at kMostParticles
    // instead of following the request.
    p.Emit(1);
    EXPECT_EQ(p.PoolCapacity(), static_cast<size_t>(eng::ParticleSystem::kMostParticles));
}

TEST(ParticleFeaturesTest, EffectTexturesAreSheetsOfDistinctFrames) {
    for (const char* name :
         {"muzzle_flash", "spark", "smoke", "dust", "blood", "water", "fire", "bullet_hole", "blood_splat"}) {
        auto t = eng::Texture::Procedural(name);
        ASSERT_TRUE(t) << name;
        int cols = 0, rows = 0;
        // Fills in the sheet's columns and rows, which the width check and the frame sizes below
        // depend on.
        eng::ProceduralEffectTextures::Grid(name, cols, rows);
        EXPECT_EQ(t->Width() % cols, 0) << name;
        const int fw = t->Width() / cols, fh = t->Height() / rows;
        // Every frame shows something, and nothing reaches its border (no bleeding between frames).
        std::vector<double> coverage;
        for (int fr = 0; fr < cols * rows; ++fr) {
            // Frames count from the top left while pixel rows run from the bottom up, so y0 is
            // measured down from the height. In a 4 by 4 sheet 256 pixels high, frame 5 starts at
            // y = 256 - 2 * 64 = 128.
            const int x0 = (fr % cols) * fw, y0 = t->Height() - (fr / cols + 1) * fh;
            double sum = 0, border = 0;
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) {
                    // Only alpha is read, the fourth byte of a pixel, so a frame counts as empty
                    // when it is transparent, whatever its colour.
                    const int a = t->Pixels()[(static_cast<size_t>(y0 + y) * t->Width() + x0 + x) * 4 + 3];
                    sum += a;
                    if (x == 0 || y == 0 || x == fw - 1 || y == fh - 1) border += a;
                }
            // The mean alpha must exceed 5 of 255, so a few faint pixels do not pass as a picture.
            EXPECT_GT(sum / (fw * fh), 5) << name << " frame " << fr << " is empty";
            // The sum is of whole numbers, so comparing with exactly 0 is sound: a single border
            // pixel with any alpha fails.
            EXPECT_EQ(border, 0) << name << " frame " << fr;
            coverage.push_back(sum);
        }
        // A sheet of one frame is left out, as its first and last entries are the same. For the
        // others the first and last frame are compared by total alpha.
        if (cols * rows > 1) EXPECT_NE(coverage.front(), coverage.back()) << name << ": frames differ";
    }
}

}  // namespace
