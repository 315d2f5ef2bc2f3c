// A key lamp's six-sided shadow map, under Xvfb: boxes beside a point lamp shadow the wall and the
// floor behind them (two different sides of the map), only while the lamp asks for shadows.
#include "PostWindowFixture.h"

namespace {

class PointLightShadowWindowTest : public PostWindowFixture {};

TEST_F(PointLightShadowWindowTest, BoxesShadowTheWallAndTheFloorAroundALamp) {
    Render().Settings().ambientColor = {0.02f, 0.02f, 0.02f, 1};
    Box("Wall", {0, 1.5f, 4}, {30, 20, 0.2f});     // front face at z = 3.9
    Box("Floor", {0, -0.05f, 0}, {30, 0.1f, 30});  // top at y = 0
    Box("BlockerWall", {0, 1.5f, 3.3f}, {0.4f, 0.4f, 0.4f});
    Box("BlockerFloor", {-1.5f, 0.8f, 1.0f}, {0.3f, 0.3f, 0.3f});
    eng::GameObject& o = eng::CreateObject("Lamp");
    o.transform().SetPosition({-1, 1.5f, 2});
    auto& lamp = o.AddComponent<eng::Light>();
    lamp.type = eng::LightType::Point;
    lamp.range = 9;
    lamp.intensity = 3;
    struct Spot {
        const char* what;
        eng::Vector3 at;
    };
    // Where the boxes' shadows fall: along the lamp's rays past each box.
    const Spot spots[] = {{"wall, the lamp's +z side", {0.55f, 1.5f, 3.9f}},
                          {"floor, the lamp's -y side", {-2.07f, 0.0f, -0.14f}}};
    const EffectShot lit = Take("gloamwick-point-noshadow.png");
    lamp.shadows = true;
    const EffectShot shadowed = Take("gloamwick-point-shadow.png");
    EXPECT_EQ(Render().LastFrameData().pointShadow.light, 0);
    for (const Spot& s : spots) {
        auto [x, y] = At(s.at);
        EXPECT_GT(lit.Mean(x, y, 3), 40) << s.what << ": lit without shadows";
        EXPECT_LT(shadowed.Mean(x, y, 3), lit.Mean(x, y, 3) * 0.35f) << s.what;
    }
    // Lit spots away from both boxes stay as they were.
    for (const eng::Vector3 open : {eng::Vector3(-2, 1.5f, 3.9f), eng::Vector3(0.5f, 0, 1)}) {
        auto [x, y] = At(open);
        EXPECT_GT(shadowed.Mean(x, y, 3), lit.Mean(x, y, 3) * 0.85f)
            << open.x << " " << open.y << " " << open.z;
    }
    // Switched off by the scene's settings: the light goes through again.
    Render().Settings().pointShadows = false;
    auto [x, y] = At(spots[0].at);
    EXPECT_GT(Take("gloamwick-point-off.png").Mean(x, y, 3), lit.Mean(x, y, 3) * 0.85f);
}

}  // namespace
