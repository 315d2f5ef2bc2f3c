// Decals on screen: a mark shows where a ray hit the wall, seen square on and at a slant.
#include "PostWindowFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DecalSystem.h"

namespace {

class DecalWindowTest : public PostWindowFixture {};

TEST_F(DecalWindowTest, ADecalAppearsWhereARayHit) {
    eng::GameObject& wall = Box("Wall", {0, 1.5f, 4}, {30, 20, 0.2f});  // front face at z = 3.9
    wall.AddComponent<eng::BoxCollider>();
    eng::GameObject& lamp = eng::CreateObject("Lamp");
    lamp.transform().SetPosition({0, 1.5f, 1});
    auto& l = lamp.AddComponent<eng::Light>();
    l.type = eng::LightType::Point;
    l.range = 12;
    l.intensity = 2;

    struct Shot {
        const char* what;
        eng::Vector3 target;
        eng::DecalKind kind;
    };
    const Shot shots[] = {{"hole", {-0.8f, 1.2f, 3.9f}, eng::DecalKind::BulletHole},
                          {"blood", {0.9f, 1.8f, 3.9f}, eng::DecalKind::Blood}};
    const EffectShot before = Take("gloamwick-decal-before.png");
    for (const Shot& s : shots) {
        const eng::Vector3 from = camera->transform().Position();
        eng::RayHit hit;
        ASSERT_TRUE(eng::Physics::Raycast(from, glm::normalize(s.target - from), &hit, 50)) << s.what;
        EXPECT_NEAR(hit.point.z, 3.9f, 1e-3f);
        ASSERT_TRUE(eng::DecalSystem::Spawn(hit.point, hit.normal, 0.5f, s.kind)) << s.what;
    }
    const EffectShot after = Take("gloamwick-decal-after.png");
    auto [hx, hy] = At(shots[0].target);
    auto [bx, by] = At(shots[1].target);
    auto [ex, ey] = At({0, 0.2f, 3.9f});  // bare wall
    EXPECT_LT(after.Mean(hx, hy, 3), before.Mean(hx, hy, 3) * 0.3f) << "the hole's dark middle";
    EXPECT_GT(after.Mean(bx, by, 3, 0), after.Mean(bx, by, 3, 1) * 2.5f) << "blood is red";
    EXPECT_LT(after.Mean(bx, by, 3, 1), before.Mean(bx, by, 3, 1) * 0.5f);
    EXPECT_NEAR(after.Mean(ex, ey, 6), before.Mean(ex, ey, 6), 1.0f) << "the rest of the wall is as it was";

    // Far off and at a slant the mark still wins against the wall everywhere in its middle: no
    // speckles of wall showing through.
    camera->transform().SetPosition({-9, 1.5f, -6});
    camera->transform().LookAt(shots[0].target);
    const EffectShot slant = Take("gloamwick-decal-slant.png");
    auto [sx, sy] = At(shots[0].target);
    const float wallNear = slant.Mean(sx, sy + 30, 3);
    EXPECT_GT(wallNear, 20) << "the wall is lit there";
    EXPECT_LT(slant.MaxLuma(sx, sy, 1), wallNear * 0.4f) << "the hole at a slant";
}

}  // namespace
