// The light as it reaches the screen, under Xvfb: tone mapping, range, brightness and shadows,
// checked on pixels of small rooms built in code.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <filesystem>

#include "XvfbDisplay.h"
#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "support/WindowShot.h"

namespace {

// Keeps the GL driver loaded to the end so the leak checker can name (and suppress) its frames.
struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    float Luma(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    }
    float Mean(int cx, int cy, int r) const {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x, ++n) sum += Luma(x, y);
        return n ? static_cast<float>(sum / n) : 0;
    }
    int MaxChannel(int cx, int cy, int r) const {
        int m = 0;
        for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x)
                for (int c = 0; c < 3; ++c)
                    m = std::max<int>(m, px[(static_cast<size_t>(y) * w + x) * 4 + c]);
        return m;
    }
    float MeanAll() const { return Mean(w / 2, h / 2, std::max(w, h)); }
    // Spread of brightness between neighbouring pixels in a square: noise shows here.
    float Roughness(int cx, int cy, int r) const {
        double sum = 0;
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x < cx + r; ++x, ++n) sum += std::abs(Luma(x + 1, y) - Luma(x, y));
        return static_cast<float>(sum / n);
    }
    // Pixels along a band that are neither near black nor near the lit side: a smoothed edge has them.
    int Between(int x0, int y0, int x1, int y1, float lo, float hi) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Luma(x, y) > lo && Luma(x, y) < hi) ++n;
        return n;
    }
};

class LightingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_X.Ok()) GTEST_SKIP() << m_X.Reason();
        m_Backend = eng::CreateDesktopBackend();
        ASSERT_TRUE(m_Backend) << "no desktop backend registered";
        std::string error;
        ASSERT_TRUE(m_Backend->Open({}, &error)) << error;
        testsupport::PinGlDriver();
        engine.Scenes().CreateEmpty("Lighting");
        eng::GameObject& cam = eng::CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 1.5f, -4});
        camera = &cam.AddComponent<eng::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        Render().Settings() = eng::RenderSettings{};
        Render().Settings().ambientColor = {0.1f, 0.1f, 0.1f, 1};
        Render().Settings().filmGrain = 0;  // noise would blur the small differences measured here
    }
    void TearDown() override {
        eng::Settings::DeleteKey("brightness");
        eng::Settings::DeleteKey("quality");
        if (m_Backend) m_Backend->Close();
    }
    eng::RenderSystem& Render() { return engine.GetSubsystem<eng::RenderSystem>(); }
    eng::GameObject& Box(const char* name, eng::Vector3 at, eng::Vector3 size) {
        eng::GameObject& o = eng::CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
        auto& r = o.AddComponent<eng::MeshRenderer>();
        r.sharedMesh = eng::Mesh::Primitive("box");
        auto m = std::make_shared<eng::Material>();
        m->color = {0.8f, 0.8f, 0.8f, 1};
        r.SetSharedMaterial(m);
        return o;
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
    Shot Take(const char* name) {
        for (int i = 0; i < 2; ++i) {
            m_Backend->PumpEvents();
            engine.Step(1.0f / 60);
            m_Backend->Present();
        }
        Shot s;
        EXPECT_TRUE(testsupport::TakeWindowShot(*m_Backend, name, s.w, s.h, s.px));
        return s;
    }
    std::pair<int, int> At(eng::Vector3 world) const {
        const eng::Vector3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }

    XvfbDisplay m_X;
    eng::Engine engine;
    std::unique_ptr<eng::DesktopBackend> m_Backend;
    eng::Camera* camera = nullptr;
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
