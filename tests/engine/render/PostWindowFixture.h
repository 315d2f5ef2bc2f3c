/*
 * Opens an engine window on a virtual display, with a camera and plain render settings, and turns
 * what the window shows into pixels a test can measure. A test builds its scene with Box, calls
 * Take to step and present the engine and read the window back, finds the pixel of a world point
 * with At, and hands it to the measuring methods of EffectShot. SetUp puts the render settings in
 * a known state before each test, so a test may change them freely; the stored quality setting is
 * cleared by TearDown.
 */
#pragma once
// A window under a private Xvfb with a small scene built in code, for the tests that check pixels:
// light, shadows, particles, decals and the post chain.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <filesystem>

#include "XvfbDisplay.h"
#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "support/WindowShot.h"

struct EffectShot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // The caller keeps x and y inside the image; Mean and the two maximum methods do so by
    // clamping their squares.
    const std::uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    float Luma(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    }
    // Mean of one channel (0 r, 1 g, 2 b; 3 luma) over a square.
    float Mean(int cx, int cy, int r, int channel = 3) const {
        double sum = 0;
        int n = 0;
        // Clamped to the image, so a square at the border averages fewer pixels: cx = 2 with r = 6
        // covers columns 0 to 8, nine instead of 13.
        for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x, ++n)
                sum += channel == 3 ? Luma(x, y) : At(x, y)[channel];
        return n ? static_cast<float>(sum / n) : 0;
    }
    float MaxLuma(int cx, int cy, int r) const {
        float m = 0;
        for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x) m = std::max(m, Luma(x, y));
        return m;
    }
    // Shows strong colour that luma hides: pure blue at 255 has a luma of only about 28.
    int MaxChannel(int cx, int cy, int r) const {
        int m = 0;
        for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x)
                for (int c = 0; c < 3; ++c) m = std::max<int>(m, At(x, y)[c]);
        return m;
    }
    float MeanAll() const { return Mean(w / 2, h / 2, std::max(w, h)); }
    // Mean brightness step between horizontal neighbours: sharp detail and noise show here.
    float Roughness(int cx, int cy, int r) const {
        double sum = 0;
        int n = 0;
        // This square is not clamped: it needs r of at least 1 and a place fully inside the image.
        // x stops one short of the right edge because its right-hand neighbour is read too.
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

class PostWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns before the backend is made, which is why TearDown tests m_Backend.
        if (!m_X.Ok()) GTEST_SKIP() << m_X.Reason();
        m_Backend = eng::CreateDesktopBackend();
        ASSERT_TRUE(m_Backend) << "no desktop backend registered";
        std::string error;
        ASSERT_TRUE(m_Backend->Open({}, &error)) << error;
        testsupport::PinGlDriver();
        engine.Scenes().CreateEmpty("Effects");
        eng::GameObject& cam = eng::CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 1.5f, -4});
        camera = &cam.AddComponent<eng::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        // The defaults go in first, since assigning them later would wipe the values set below.
        Render().Settings() = eng::RenderSettings{};
        Render().Settings().ambientColor = {0.3f, 0.3f, 0.3f, 1};
        Render().Settings().filmGrain = 0;  // noise would blur the differences measured here
        Render().Settings().vignette = 0;
    }
    void TearDown() override {
        eng::Settings::DeleteKey("quality");
        if (m_Backend) m_Backend->Close();
    }
    eng::RenderSystem& Render() { return engine.GetSubsystem<eng::RenderSystem>(); }
    eng::GameObject& Box(const char* name, eng::Vector3 at, eng::Vector3 size,
                         eng::Color color = {0.8f, 0.8f, 0.8f, 1}) {
        eng::GameObject& o = eng::CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
        auto& r = o.AddComponent<eng::MeshRenderer>();
        r.sharedMesh = eng::Mesh::Primitive("box");
        // A material for each box, so a test can recolour or retexture one without changing the
        // others.
        auto m = std::make_shared<eng::Material>();
        m->color = color;
        r.SetSharedMaterial(m);
        return o;
    }
    EffectShot Take(const char* name) {
        // Moves the scene on by 1/30 s in all, so timed effects advance with each shot.
        for (int i = 0; i < 2; ++i) {
            m_Backend->PumpEvents();
            engine.Step(1.0f / 60);
            m_Backend->Present();
        }
        EffectShot s;
        EXPECT_TRUE(testsupport::TakeWindowShot(*m_Backend, name, s.w, s.h, s.px));
        return s;
    }
    std::pair<int, int> At(eng::Vector3 world) const {
        const eng::Vector3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }

    // Members are destroyed in reverse order: the backend goes first, then the engine, and the
    // display outlives both.
    XvfbDisplay m_X;
    eng::Engine engine;
    std::unique_ptr<eng::DesktopBackend> m_Backend;
    eng::Camera* camera = nullptr;
};
