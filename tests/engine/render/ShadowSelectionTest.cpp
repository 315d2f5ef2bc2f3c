#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowSelection.h"
#include "engine/scene/SceneManager.h"

namespace {

eng::FrameLight Spot(eng::Vector3 at, float intensity, bool shadows = true) {
    eng::FrameLight l;
    l.type = 0;
    l.position = at;
    l.color = eng::Vector3(intensity);
    l.range = 10;
    l.cosOuter = std::cos(0.3f);
    l.castsShadows = shadows;
    return l;
}

// Maps go to the lights that ask, the brighter and nearer first, no more than allowed; each light
// knows its map and each map its light.
TEST(ShadowSelectionTest, MostImportantAskingSpotLightsGetMaps) {
    struct Case {
        const char* what;
        int maxMaps;
        std::vector<int> expected;  // light indices, most important first
    };
    // 0: the flashlight at the viewer; 1: a bright lamp far off; 2: a dim lamp near; 3: near but not
    // asking; 4: a point light asking (no spot maps for it).
    const Case cases[] = {
        {"one map: the flashlight", 1, {0}},
        {"two maps", 2, {0, 2}},
        {"more maps than askers", 4, {0, 2, 1}},
        {"none allowed", 0, {}},
        {"too many asked for: clamped", 99, {0, 2, 1}},
    };
    for (const Case& c : cases) {
        eng::FrameData frame;
        frame.lights = {Spot({0.1f, 0, 0}, 2), Spot({0, 0, 30}, 3), Spot({2, 0, 2}, 1),
                        Spot({0, 0, 1}, 5, false), Spot({1, 0, 0}, 5)};
        frame.lights[4].type = 2;
        eng::SelectShadows(frame, {0, 0, 0}, c.maxMaps, 1024);
        ASSERT_EQ(frame.shadowCount, static_cast<int>(c.expected.size())) << c.what;
        for (int s = 0; s < frame.shadowCount; ++s) {
            EXPECT_EQ(frame.shadows[s].light, c.expected[s]) << c.what << " map " << s;
            EXPECT_EQ(frame.lights[c.expected[s]].shadow, s) << c.what;
        }
        for (int i : {3, 4}) EXPECT_EQ(frame.lights[i].shadow, -1) << c.what;
    }
}

// A point in front of the light lands inside its map, one behind it does not.
TEST(ShadowSelectionTest, MapLooksAlongTheLight) {
    eng::FrameData frame;
    frame.lights = {Spot({0, 1, 0}, 1)};
    frame.lights[0].direction = {1, 0, 0};
    eng::SelectShadows(frame, {0, 0, 0}, 1, 512);
    ASSERT_EQ(frame.shadowCount, 1);
    const eng::Matrix4& m = frame.shadows[0].viewProj;
    const eng::Vector4 ahead = m * eng::Vector4(5, 1, 0.5f, 1);
    const eng::Vector4 behind = m * eng::Vector4(-5, 1, 0, 1);
    EXPECT_GT(ahead.w, 0);
    EXPECT_LT(std::abs(ahead.x / ahead.w), 1);
    EXPECT_LT(std::abs(ahead.z / ahead.w), 1);
    EXPECT_LT(behind.w, 0);
    EXPECT_NEAR(frame.shadows[0].texelPerMetre, 2 * std::tan(0.3f) / 512, 1e-5f);
}

// Shadow and tone settings a GPU cannot honour are brought into range with one warning each.
TEST(ShadowSelectionTest, OutOfRangeSettingsAreClampedWithOneWarning) {
    struct Case {
        const char* json;
        int resolution, maps;
        float exposure;
        int warnings;
    };
    const Case cases[] = {
        {R"("shadowResolution": 0)", 128, 2, 1, 1},
        {R"("shadowResolution": 65536)", 1024, 2, 1, 1},
        {R"("shadowResolution": 512, "maxShadowMaps": 9)", 512, eng::kMaxShadowMaps, 1, 1},
        {R"("maxShadowMaps": -1, "exposure": 0)", 1024, 0, 0.01f, 2},
        {R"("shadowResolution": 256, "exposure": 3)", 256, 2, 3, 0},
    };
    for (const Case& c : cases) {
        eng::Engine engine;
        eng::LogCapture log;
        const std::string text =
            std::string(R"({"name": "S", "settings": {"render": {)") + c.json + R"(}}, "objects": []})";
        ASSERT_TRUE(engine.Scenes().LoadFromText(text, "shadows.json"));
        const auto& s = engine.GetSubsystem<eng::RenderSystem>().Settings();
        EXPECT_EQ(s.shadowResolution, c.resolution) << c.json;
        EXPECT_EQ(s.maxShadowMaps, c.maps) << c.json;
        EXPECT_FLOAT_EQ(s.exposure, c.exposure) << c.json;
        EXPECT_EQ(log.Count("is out of range"), c.warnings) << c.json;
    }
}

}  // namespace
