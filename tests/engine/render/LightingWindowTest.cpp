// The light as it reaches the screen, under Xvfb: tone mapping, range, brightness and shadows,
// checked on pixels of small rooms built in code.
#include "PostWindowFixture.h"
#include "engine/core/Log.h"

namespace {

using Shot = EffectShot;

class LightingWindowTest : public PostWindowFixture {
protected:
    void SetUp() override {
        PostWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A darker room than the effect tests, with the vignette these scenes are seen with.
        Render().Settings().ambientColor = {0.1f, 0.1f, 0.1f, 1};
        Render().Settings().vignette = eng::RenderSettings{}.vignette;
    }
    void TearDown() override {
        eng::Settings::DeleteKey("brightness");
        PostWindowFixture::TearDown();
    }
    eng::Light& AddLight(eng::LightType type, eng::Vector3 at, float range, float intensity) {
        eng::GameObject& o = eng::CreateObject("Light");
        o.transform().SetPosition(at);
        auto& l = o.AddComponent<eng::Light>();
        l.type = type;
        l.range = range;
        l.intensity = intensity;
        return l;
    }
    // The back wall, front face at z = 3.9, filling the view.
    void Wall() { Box("Wall", {0, 1.5f, 4}, {30, 20, 0.2f}); }
};

// Brighter light or more exposure always shows brighter, and a lamp at the intensities the scenes use
// does not burn out to flat white.
TEST_F(LightingWindowTest, ToneMappedWallRisesWithLightAndExposureWithoutClipping) {
    Wall();
    eng::Light& lamp = AddLight(eng::LightType::Point, {0, 1.5f, 2}, 6, 0.25f);
    auto [x, y] = At({0, 1.5f, 3.9f});
    struct Case {
        float intensity, exposure;
    };
    // Intensity with exposure 1, then exposure with intensity 1.
    const Case byIntensity[] = {{0.25f, 1}, {0.5f, 1}, {1, 1}, {2, 1}, {4, 1}};
    const Case byExposure[] = {{1, 0.5f}, {1, 1}, {1, 2}, {1, 4}};
    for (const auto& table : {std::vector<Case>(std::begin(byIntensity), std::end(byIntensity)),
                              std::vector<Case>(std::begin(byExposure), std::end(byExposure))}) {
        float last = -1;
        for (const Case& c : table) {
            lamp.intensity = c.intensity;
            Render().Settings().exposure = c.exposure;
            const Shot s = Take("gloamwick-tone.png");
            const float mean = s.Mean(x, y, 8);
            const std::string what =
                "intensity " + std::to_string(c.intensity) + " exposure " + std::to_string(c.exposure);
            EXPECT_GT(mean, last + 3) << what;
            EXPECT_LT(s.MaxChannel(x, y, 8), 250) << what << ": clipped";
            last = mean;
        }
    }
}

// Past its range a light adds nothing at all; just inside it adds a little. A light of range 0 is
// taken as a tiny one, with one warning, and the frame still draws.
TEST_F(LightingWindowTest, AttenuationEndsExactlyAtTheRange) {
    Wall();
    auto [x, y] = At({0, 1.5f, 3.9f});
    const float unlit = Take("gloamwick-range-unlit.png").Mean(x, y, 4);
    eng::Light& lamp = AddLight(eng::LightType::Point, {0, 1.5f, 1.9f}, 1.95f, 3);  // 2 m from the wall
    EXPECT_NEAR(Take("gloamwick-range-short.png").Mean(x, y, 4), unlit, 0.5f)
        << "range just short of the wall";
    lamp.range = 2.2f;
    EXPECT_GT(Take("gloamwick-range-reaches.png").Mean(x, y, 4), unlit + 2) << "range just past the wall";

    eng::LogCapture log;
    lamp.range = 0;
    EXPECT_NEAR(Take("gloamwick-range-zero.png").Mean(x, y, 4), unlit, 0.5f);
    Take("gloamwick-range-zero.png");
    EXPECT_EQ(log.Count("range 0 is too small"), 1);
}

// The player's brightness setting lifts the whole picture, read each frame from the settings store.
TEST_F(LightingWindowTest, BrightnessSettingChangesMeanLuminance) {
    Wall();
    AddLight(eng::LightType::Point, {0, 1.5f, 2}, 6, 1);
    float last = -1;
    for (float b : {0.6f, 1.0f, 1.6f}) {
        eng::Settings::SetFloat("brightness", b);
        const float mean = Take("gloamwick-brightness.png").MeanAll();
        EXPECT_GT(mean, last + 2) << "brightness " << b;
        last = mean;
    }
    eng::LogCapture log;
    eng::Settings::SetFloat("brightness", 50);
    EXPECT_GT(Take("gloamwick-brightness.png").MeanAll(), 0);
    EXPECT_EQ(log.Count("brightness 50 is outside"), 1);
}

// A ghost-sized box behind a shut door, the flashlight in front of the door: with shadows the ghost
// stays dark, without them the light goes through the door. The camera looks past the door's edge.
TEST_F(LightingWindowTest, ShutDoorShadowsTheGhostBehindIt) {
    Render().Settings().ambientColor = {0.02f, 0.02f, 0.02f, 1};
    camera->transform().SetPosition({3, 1, -1.5f});
    camera->transform().LookAt({0, 1, 1.2f});
    eng::GameObject& door = Box("Door", {0, 1.2f, 0}, {2, 2.4f, 0.08f});
    Box("Ghost", {0, 0.9f, 1.5f}, {0.6f, 1.8f, 0.6f});
    Box("Floor", {0, -0.05f, 0}, {10, 0.1f, 10});
    eng::Light& torch = AddLight(eng::LightType::Spot, {0, 1, -3}, 12, 4);
    torch.spotAngle = 30;
    auto [gx, gy] = At({0, 1.1f, 1.2f});  // the ghost's face towards the door and the light

    door.SetActive(false);
    torch.shadows = true;
    const float open = Take("gloamwick-door-open.png").Mean(gx, gy, 4);
    door.SetActive(true);
    torch.shadows = false;
    const float through = Take("gloamwick-door-no-shadows.png").Mean(gx, gy, 4);
    torch.shadows = true;
    const float shut = Take("gloamwick-door-shut.png").Mean(gx, gy, 4);
    EXPECT_GT(open, 60) << "the light reaches the ghost through the open door";
    EXPECT_GT(through, open * 0.8f) << "without shadows nothing blocks it";
    EXPECT_LT(shut, open * 0.25f) << "the shut door shadows the ghost";
    EXPECT_EQ(Render().LastFrameData().shadowCount, 1);
    // The atlas is laid out for the allowed count (one, a row of two, two by two): the map is found in each.
    for (int maps : {1, 4}) {
        Render().Settings().maxShadowMaps = maps;
        EXPECT_LT(Take("gloamwick-door-shut.png").Mean(gx, gy, 4), open * 0.25f) << maps << " maps allowed";
    }

    // With no shadow maps allowed the light goes through again.
    Render().Settings().maxShadowMaps = 0;
    EXPECT_GT(Take("gloamwick-door-no-maps.png").Mean(gx, gy, 4), open * 0.8f);
}

// Each post effect shows where it should and only when on; the quality setting picks the set. The
// picture: a flat lit wall with a tilted dark box in front, its edges stepped without smoothing.
TEST_F(LightingWindowTest, PostEffectsFollowTheirSwitchesAndTheQuality) {
    Render().Settings().ambientColor = {0.6f, 0.6f, 0.6f, 1};
    Wall();
    eng::GameObject& bar = Box("Bar", {0, 1.5f, 3}, {0.6f, 6, 0.2f});
    bar.transform().SetEulerAngles({0, 0, 25});
    bar.GetComponent<eng::MeshRenderer>()->SharedMaterial()->color = {0, 0, 0, 1};
    struct Case {
        const char* what;
        int quality;
        bool antiAliasing;
        float vignette, grain;
        bool smooth, darkCorners, grainy;
    };
    const Case cases[] = {
        {"all off", 2, false, 0, 0, false, false, false},
        {"high: everything", 2, true, 0.5f, 0.08f, true, true, true},
        {"anti-aliasing alone", 2, true, 0, 0, true, false, false},
        {"vignette alone", 2, false, 0.5f, 0, false, true, false},
        {"grain alone", 2, false, 0, 0.08f, false, false, true},
        {"medium: no anti-aliasing", 1, true, 0.5f, 0.08f, false, true, true},
        {"low: nothing", 0, true, 0.5f, 0.08f, false, false, false},
    };
    const Shot plain = [&] {
        Render().Settings().antiAliasing = false;
        Render().Settings().vignette = 0;
        Render().Settings().filmGrain = 0;
        return Take("gloamwick-post-plain.png");
    }();
    const int cx = plain.w / 2, cy = plain.h / 2;
    const float plainRough = plain.Roughness(cx + 300, cy, 20);
    // The bar's right edge crosses this band (x from the centre, at mid height).
    const int plainBetween =
        plain.Between(cx, cy - 40, cx + 200, cy + 40, 30, plain.Mean(cx + 300, cy, 4) - 30);
    for (const Case& c : cases) {
        eng::Settings::SetInt("quality", c.quality);
        Render().Settings().antiAliasing = c.antiAliasing;
        Render().Settings().vignette = c.vignette;
        Render().Settings().filmGrain = c.grain;
        const Shot s = Take("gloamwick-post.png");
        const float centre = s.Mean(cx + 300, cy, 4), corner = s.Mean(20, 20, 10);
        const float between = static_cast<float>(s.Between(cx, cy - 40, cx + 200, cy + 40, 30, centre - 30));
        const float rough = s.Roughness(cx + 300, cy, 20);
        if (c.darkCorners)
            EXPECT_LT(corner, centre * 0.8f) << c.what;
        else
            EXPECT_GT(corner, centre * 0.9f) << c.what;
        if (c.grainy)
            EXPECT_GT(rough, plainRough + 1) << c.what;
        else
            EXPECT_LT(rough, plainRough + 0.3f) << c.what;
        if (c.smooth)
            EXPECT_GT(between, plainBetween * 1.5f + 10) << c.what;
        else if (!c.grainy)
            EXPECT_LT(between, plainBetween * 1.2f + 5) << c.what;
    }
}

}  // namespace
