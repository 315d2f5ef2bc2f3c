/*
 * Opens real windows on a private X display, draws scenes through the desktop backend and judges
 * the result from screenshots read back as pixels. The WindowTest fixture owns the display, the
 * engine and the backend; its tests load or build a scene, run frames as pump, step, present, then
 * take a shot and compare brightness or colour in small areas. Further tests manage their own
 * backend or context, to cover a missing display, shader compilation and the choice of graphics
 * API. Where a private display is needed but cannot start, the test is skipped.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <epoxy/gl.h>

#include "XvfbDisplay.h"
#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlDesktopBackend.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "support/WindowShot.h"

// Mesa and D-Bus keep a few allocations for the whole process. The GL driver is unloaded before the
// leak check runs, so it is pinned once loaded (PinGlDriver) to let its frames be recognised.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its C name. Each line is a pattern matched against the
    // frames of a leak's stack, so a leak is ignored if one of these libraries appears in it.
    return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libGLX_mesa.so\n";
}

namespace {

// Call this after a GL context exists, since creating the context is what loads the driver.
void PinGlDriver() {
    testsupport::PinGlDriver();
}

// Holds four bytes a pixel, red first, in rows counted from the bottom. In an image 1280 wide,
// pixel (2, 1) starts at byte (1 * 1280 + 2) * 4 = 5128.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // The weights add up to 1, so white gives 255 and pure red 76.5. There is no bounds check: x
    // and y must lie inside the image, which the loops below ensure by clamping.
    float Luma(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    }
    // Mean brightness of a square of half-size r around (x, y), pixels from the bottom-left.
    float Mean(int cx, int cy, int r) const {
        // The square is cut off at the image's edges and only the pixels left are averaged. With r
        // = 10 an uncut square has 21 * 21 = 441 pixels; one wholly outside has none and gives 0
        // instead of dividing by zero.
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x, ++n) sum += Luma(x, y);
        return n ? static_cast<float>(sum / n) : 0;
    }
    // Mean colour of a square of half-size r around (x, y).
    std::array<float, 3> MeanColor(int cx, int cy, int r) const {
        // Channels are summed apart so that a test can tell which one leads; alpha is left out.
        std::array<double, 3> sum{};
        int n = 0;
        for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += px[(static_cast<size_t>(y) * w + x) * 4 + c];
        std::array<float, 3> out{};
        for (int c = 0; c < 3; ++c) out[c] = n ? static_cast<float>(sum[c] / n) : 0;
        return out;
    }
    // Both corners belong to the area, and a pixel exactly at the threshold does not count.
    int CountBrighter(int x0, int y0, int x1, int y1, float threshold) const {
        int n = 0;
        for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x)
                if (Luma(x, y) > threshold) ++n;
        return n;
    }
};

// Keeps each focus callback in order of arrival, so a test can check both how many came and what
// they said.
class FocusProbe : public eng::Component {
public:
    std::vector<bool> seen;
    void OnFocusChanged(bool focused) override { seen.push_back(focused); }
};
ENG_REGISTER_TYPE(FocusProbe, "test::FocusProbe");

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown is still called. The
        // backend is then null, hence the check there.
        if (!m_X.Ok()) GTEST_SKIP() << m_X.Reason();
        m_Backend = eng::CreateDesktopBackend();
        ASSERT_TRUE(m_Backend) << "no desktop backend registered";
        std::string error;
        ASSERT_TRUE(m_Backend->Open({}, &error)) << error;
        PinGlDriver();
    }
    void TearDown() override {
        if (m_Backend) m_Backend->Close();
    }
    // Events are pumped before the step so that a resize or key press is known to the frame that
    // follows, and Present comes last to show what the step drew.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_Backend->PumpEvents();
            engine.Step(1.0f / 60);
            m_Backend->Present();
        }
    }
    // A failed shot is reported without ending the test, since a fatal check cannot be used in a
    // function that returns a value. Callers check the size before they index pixels directly or
    // rely on the content.
    Image Shot(const std::string& name) {
        Image img;
        EXPECT_TRUE(testsupport::TakeWindowShot(*m_Backend, name, img.w, img.h, img.px));
        return img;
    }
    // The order of these members matters. The display is made first, so DISPLAY is set before a
    // window is opened, and it is destroyed last, after the backend and the engine that use it.
    XvfbDisplay m_X;
    eng::Engine engine;
    std::unique_ptr<eng::DesktopBackend> m_Backend;
};

TEST_F(WindowTest, DarkRoomShowsLampSpotAndNumber) {
    ASSERT_TRUE(engine.Scenes().Load("RenderSandbox"));
    Frames(3);
    Image img = Shot("gloamwick-render-sandbox.png");
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    eng::Camera* cam = eng::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // Screen points count from the bottom-left like the image's rows, so they serve as pixel
    // coordinates once the fraction is cut off.
    auto at = [&](eng::Vector3 world) {
        const eng::Vector3 s = cam->WorldToScreenPoint(world);
        return std::pair<int, int>{static_cast<int>(s.x), static_cast<int>(s.y)};
    };
    // The back wall (front face at z = 4): beside the lamp, in the spot's cone, and where neither reaches.
    auto [lx, ly] = at({-2.5f, 1.5f, 4});
    auto [sx, sy] = at({2.5f, 1.5f, 4});
    auto [ox, oy] = at({2.5f, 0.3f, 4});
    auto [dx, dy] = at({1.0f, 2.6f, 4});
    const float lamp = img.Mean(lx, ly, 10), spot = img.Mean(sx, sy, 10);
    const float outside = img.Mean(ox, oy, 6), dark = img.Mean(dx, dy, 10);
    EXPECT_GT(lamp, 80) << "lamp-lit wall";
    EXPECT_LT(dark, 30) << "unlit wall";
    // The ratio adds to the fixed limits: with a dark wall at 29 the lamp's patch must exceed 87,
    // not just 80. It catches a picture that is merely brighter all over.
    EXPECT_GT(lamp, dark * 3);
    EXPECT_GT(spot, 60) << "spot centre";
    EXPECT_GT(spot, outside * 3) << "inside the cone against just below it";

    // The chest's number: white glyph pixels around the text's position.
    eng::TextMesh* number = eng::FindFirst<eng::TextMesh>();
    ASSERT_NE(number, nullptr);
    auto [tx, ty] = at(number->transform().Position());
    // The area is 61 * 61 = 3721 pixels, of which more than 40 must be nearly white. That shows
    // that glyphs were drawn without depending on their exact shape.
    EXPECT_GT(img.CountBrighter(tx - 30, ty - 30, tx + 30, ty + 30, 200), 40);

    const auto& stats = engine.GetSubsystem<eng::RenderSystem>().LastFrame();
    EXPECT_EQ(stats.glDrawCalls, stats.drawCalls) << "recorded and issued draw calls agree";
}

// The sandbox's picture holds the lit room and every interface element in its colour.
TEST_F(WindowTest, SandboxShowsTheRoomAndEveryInterfaceElement) {
    ASSERT_TRUE(engine.Scenes().Load("Sandbox"));
    Frames(3);
    Image img = Shot("gloamwick-sandbox.png");
    ASSERT_EQ(img.w, 1280);
    // A missing element is reported by its path and yields an empty rectangle, so the remaining
    // elements are still checked. An element that is found must carry a UiRect.
    auto rect = [&](const char* path) {
        eng::GameObject* o = engine.Scenes().Active()->FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<eng::UiRect>()->ScreenRect() : eng::Rect{};
    };
    // Where in an element to look: a fraction across and up its rectangle.
    auto colourAt = [&](const char* name, float fx, float fy, int r) {
        const eng::Rect re = rect(name);
        return img.MeanColor(static_cast<int>(re.x + fx * re.width), static_cast<int>(re.y + fy * re.height),
                             r);
    };
    struct Case {
        const char* name;
        float fx, fy;
        int channel;  // the one that must lead (0 red, 1 green, 2 blue), or -1 for near white
    };
    const Case cases[] = {
        {"/Hud/HealthBar", 0.3f, 0.5f, 0},  // the filled part
        {"/Hud/Volume/Fill", 0.5f, 0.5f, 1}, {"/Hud/Volume/Handle", 0.5f, 0.5f, -1},
        {"/Hud/Button", 0.1f, 0.5f, 2},      {"/Hud/Dial", 0.25f, 0.5f, 0},  // amber: red leads, blue is low
    };
    for (const Case& c : cases) {
        const auto col = colourAt(c.name, c.fx, c.fy, 3);
        const std::string what = std::string(c.name) + " " + std::to_string(col[0]) + "," +
                                 std::to_string(col[1]) + "," + std::to_string(col[2]);
        // A near-white element has no leading channel, so its weakest channel must be bright
        // instead.
        if (c.channel < 0) {
            EXPECT_GT(std::min({col[0], col[1], col[2]}), 200) << what;
            continue;
        }
        // The leading channel must beat each other one by more than 60. The dial is excused from
        // the comparison with green, because amber holds much green as well as red; its red must
        // still beat blue.
        for (int other = 0; other < 3; ++other)
            if (other != c.channel && !(c.channel == 0 && other == 1 && std::string(c.name) == "/Hud/Dial"))
                EXPECT_GT(col[c.channel], col[other] + 60) << what;
    }
    // The bar is filled to 70 %: its right end shows the dark back.
    const auto empty = colourAt("/Hud/HealthBar", 0.9f, 0.5f, 3);
    EXPECT_LT(empty[0], 60) << "unfilled end of the bar";
    const eng::Rect title = rect("/Hud/Title");
    EXPECT_GT(img.CountBrighter(static_cast<int>(title.x), static_cast<int>(title.y),
                                static_cast<int>(title.x + title.width),
                                static_cast<int>(title.y + title.height), 180),
              200)
        << "title text";
    // The room: the bulb glows, the lamp lights the ceiling around it, the back wall stays dark.
    eng::Camera* cam = eng::Camera::Main();
    ASSERT_NE(cam, nullptr);
    auto at = [&](eng::Vector3 world) {
        const eng::Vector3 p = cam->WorldToScreenPoint(world);
        return std::pair<int, int>{static_cast<int>(p.x), static_cast<int>(p.y)};
    };
    auto [bx, by] = at(eng::GameObject::Find("Bulb")->transform().Position());
    auto [cx, cy] = at({0, 3, -0.8f});
    auto [wx, wy] = at({0, 1.2f, 4});
    EXPECT_GT(img.Mean(bx, by, 2), 200) << "bulb";
    EXPECT_GT(img.Mean(cx, cy, 10), 60) << "lit ceiling";
    EXPECT_LT(img.Mean(wx, wy, 10), 45) << "dark back wall";
}

TEST_F(WindowTest, OverlayDrawsOverTheSceneWithClipAndText) {
    engine.Scenes().CreateEmpty("Blank");
    auto& rs = engine.GetSubsystem<eng::RenderSystem>();
    Frames(1);
    // The commands are recorded between two frames, and the single step below draws them. Another
    // step in between would use the list up before the shot.
    eng::DrawList2D& dl = rs.Overlay();
    dl.AddRect({100, 100, 200, 100}, {1, 0, 0, 1});
    // The clip covers x 400 to 450 and y 100 to 150, while the green rectangle reaches to 600 and
    // 300. Of the points tested below, (420, 120) is inside both, and (500, 250) is inside the
    // rectangle but outside the clip.
    dl.PushClip({400, 100, 50, 50});
    dl.AddRect({400, 100, 200, 200}, {0, 1, 0, 1});  // only its clipped corner shows
    // The text starts at x = 700, outside the clip, so it would not show if the clip were still in
    // force.
    dl.PopClip();
    auto font = eng::Font::Get(48);
    ASSERT_TRUE(font->Valid());
    font->AddText(dl, {700, 300}, "Door Key", {1, 1, 1, 1});
    engine.Step(1.0f / 60);
    m_Backend->Present();
    Image img = Shot("gloamwick-overlay.png");
    auto red = [&](int x, int y) { return img.px[(static_cast<size_t>(y) * img.w + x) * 4]; };
    auto green = [&](int x, int y) { return img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 1]; };
    EXPECT_GT(red(200, 150), 240);
    EXPECT_LT(red(50, 50), 10);
    EXPECT_GT(green(420, 120), 240);
    EXPECT_LT(green(500, 250), 10) << "outside the clip";
    EXPECT_GT(img.CountBrighter(700, 290, 950, 350, 200), 100) << "text pixels";
}

TEST_F(WindowTest, FocusChangesReachLiveComponents) {
    engine.Scenes().CreateEmpty("Blank");
    eng::GameObject& o = eng::CreateObject("Probe");
    auto& probe = o.AddComponent<FocusProbe>();
    eng::GameObject& off = eng::CreateObject("Asleep");
    auto& asleep = off.AddComponent<FocusProbe>();
    // An inactive object must get no focus callbacks, which the empty list below confirms.
    off.SetActive(false);
    // All three events wait in the queue and one PumpEvents call handles them. The first loss
    // gives false, the second changes nothing and is dropped, and the gain gives true.
    for (Uint8 ev : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = ev;
        SDL_PushEvent(&e);
    }
    EXPECT_TRUE(m_Backend->PumpEvents());
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true})) << "a repeated loss is delivered once";
    EXPECT_TRUE(asleep.seen.empty());

    // The result of PumpEvents tells the main loop whether to go on: it was true for the focus
    // events and turns false once a quit event is seen.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(m_Backend->PumpEvents());
}

TEST_F(WindowTest, ResizeAndFullScreenToggleFollowTheWindow) {
    ASSERT_TRUE(engine.Scenes().Load("RenderSandbox"));
    // The window handle and the full-screen state belong to the SDL backend, not to what the
    // fixture's base pointer offers.
    auto* sdl = dynamic_cast<eng::SdlDesktopBackend*>(m_Backend.get());
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl->NativeWindow(), 640, 360);
    // The new size arrives as a window event, so frames must be pumped before the screen size, the
    // camera's aspect and the shot can follow it.
    Frames(2);
    EXPECT_EQ(engine.GetSubsystem<eng::RenderSystem>().ScreenSize(), eng::Vector2(640, 360));
    EXPECT_NEAR(eng::Camera::Main()->Aspect(), 16.0f / 9, 1e-3f);
    Image small = Shot("gloamwick-small.png");
    EXPECT_EQ(small.w, 640);
    EXPECT_EQ(small.h, 360);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    m_Backend->PumpEvents();
    EXPECT_TRUE(sdl->IsFullscreen());
    // SDL copies an event when it is pushed, so the same one can be sent again. The second key
    // press has to undo the first.
    SDL_PushEvent(&f11);
    m_Backend->PumpEvents();
    EXPECT_FALSE(sdl->IsFullscreen());
}

// The render scale draws the scene smaller and stretches it: the picture keeps the window's size and
// shows the same room, the targets shrink, and a scale out of range is clamped.
TEST_F(WindowTest, RenderScaleKeepsTheWindowSizeAndTheRoom) {
    ASSERT_TRUE(engine.Scenes().Load("RenderSandbox"));
    auto& render = engine.GetSubsystem<eng::RenderSystem>();
    struct Case {
        float scale;
        const char* what;
    };
    // The statistics are stored by value next to their picture, because the render system goes on
    // to draw further frames.
    std::vector<std::pair<Image, eng::RenderStats>> shots;
    for (const Case c : {Case{1, "full"}, Case{0.5f, "half"}, Case{7, "out of range"}}) {
        eng::Settings::SetFloat("renderScale", c.scale);
        Frames(3);
        shots.emplace_back(Shot("gloamwick-render-scale.png"), render.LastFrame());
        const Image& img = shots.back().first;
        EXPECT_EQ(img.w, 1280) << c.what;
        EXPECT_EQ(img.h, 720) << c.what;
    }
    // Removes the stored scale so that it does not outlast this test. The loop above uses only
    // non-fatal checks, so a failure there does not skip this line.
    eng::Settings::DeleteKey("renderScale");
    const auto& [full, fullStats] = shots[0];
    const auto& [half, halfStats] = shots[1];
    const auto& [clamped, clampedStats] = shots[2];
    EXPECT_GT(fullStats.textureBytes, 0);
    EXPECT_GT(fullStats.meshBytes, 0);
    // Scene colour at a quarter of the pixels: 3 of its 4 bytes a pixel gone.
    EXPECT_EQ(fullStats.targetBytes - halfStats.targetBytes, 1280LL * 720 * 3);
    EXPECT_EQ(clampedStats.targetBytes, fullStats.targetBytes) << "clamped to 1";
    EXPECT_EQ(halfStats.drawCalls, fullStats.drawCalls);
    // The squares span 601 pixels each way and fit inside the picture. The tolerance is a tenth of
    // the full-size mean plus 1, so a mean of 50 allows a difference of 6; the added 1 leaves room
    // for rounding in a dark picture.
    const float a = full.Mean(640, 360, 300), b = half.Mean(640, 360, 300);
    EXPECT_NEAR(b, a, a * 0.1f + 1) << "the same room, a little softer";
}

TEST(WindowOpenTest, WithoutADisplayOpenSaysWhy) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The values are copied before the variables are removed, since the pointers from getenv need
    // not stay valid after that. Later the pointers are only tested for null, to tell an unset
    // variable from an empty one.
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    auto backend = eng::CreateDesktopBackend();
    ASSERT_TRUE(backend);
    std::string error;
    EXPECT_FALSE(backend->Open({}, &error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    // A backend that failed to open must still accept these calls: pumping reports that there is
    // nothing to go on with, a screenshot fails and presenting returns.
    EXPECT_FALSE(backend->PumpEvents());
    EXPECT_FALSE(backend->Screenshot("/tmp/never.png"));
    backend->Present();  // harmless
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

// Phones run the same shaders as GLSL ES 3.00; Mesa compiles them under an ES 3.0 context.
TEST(ShaderTest, ShadersCompileAsGlslEs300) {
    XvfbDisplay x;
    if (!x.Ok()) GTEST_SKIP() << x.Reason();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    // A driver without ES 3.0 is no failure of the shaders, so the window and the video subsystem
    // are released and the test is skipped.
    if (!ctx) {
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no GLES 3.0 context here: " << SDL_GetError();
    }
    PinGlDriver();
    std::string error;
    // Creating the context also made it current on this thread, which compiling shaders depends
    // on.
    EXPECT_TRUE(eng::GlRenderer::CompileCheck(true, &error)) << error;
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    // The attributes are global to SDL. Without the reset, a later window in this process could
    // still ask for an ES context.
    SDL_GL_ResetAttributes();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The same room through a GL 3.3 core context and an OpenGL ES 3.0 one (the phone's API): each
// backend gets the context it asked for, draws without a GL error, and the two pictures agree.
TEST(WindowApiTest, EachApiGetsItsContextAndDrawsTheSameRoom) {
    XvfbDisplay x;
    if (!x.Ok()) GTEST_SKIP() << x.Reason();
    struct Case {
        eng::GraphicsApi api;
        bool es;
    };
    std::vector<Image> shots;
    for (const Case c : {Case{eng::GraphicsApi::Gl33, false}, Case{eng::GraphicsApi::Gles30, true}}) {
        // Each API gets a new engine and backend, so no GL object from one context is carried into
        // the other. The backend is declared second and therefore destroyed first.
        eng::Engine engine;
        auto backend = std::make_unique<eng::SdlDesktopBackend>();
        eng::WindowOptions options;
        options.api = c.api;
        std::string error;
        ASSERT_TRUE(backend->Open(options, &error)) << error;
        PinGlDriver();
        EXPECT_EQ(backend->IsGles(), c.es);
        // Epoxy asks the current context itself, which checks the backend's own answer
        // independently.
        EXPECT_EQ(epoxy_is_desktop_gl(), !c.es);
        ASSERT_TRUE(engine.Scenes().Load("RenderSandbox"));
        for (int i = 0; i < 3; ++i) {
            backend->PumpEvents();
            engine.Step(1.0f / 60);
            backend->Present();
        }
        // Errors must be read while the context is still current, so this comes before Close. GL
        // keeps an error until it is asked for, so one check covers all the frames.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << (c.es ? "GLES" : "GL");
        const std::string path = (std::filesystem::temp_directory_path() / "gloamwick-api.png").string();
        Image img;
        EXPECT_TRUE(backend->Screenshot(path));
        EXPECT_TRUE(eng::PngFile::Read(path, img.w, img.h, img.px));
        std::filesystem::remove(path);
        backend->Close();
        ASSERT_EQ(img.w, 1280);
        shots.push_back(std::move(img));
    }
    ASSERT_EQ(shots.size(), 2u);
    // The loop below indexes both pictures by the size of the first, so unequal sizes must end the
    // test.
    ASSERT_EQ(shots[0].px.size(), shots[1].px.size());
    double diff = 0, sum = 0;
    for (size_t i = 0; i < shots[0].px.size(); ++i) {
        // Absolute differences are added so that brighter and darker bytes cannot cancel out. The
        // average runs over all four channels of each pixel.
        diff += std::abs(static_cast<int>(shots[0].px[i]) - static_cast<int>(shots[1].px[i]));
        sum += shots[0].px[i];
    }
    const double n = static_cast<double>(shots[0].px.size());
    EXPECT_GT(sum / n, 5) << "the room is drawn at all";
    EXPECT_LT(diff / n, 2.0) << "GL and GLES pictures differ on average by more than 2 of 255";
}

// Without an asked-for API the backend follows GLOAMWICK_GL, so the window tests run on both.
TEST(WindowApiTest, DefaultApiFollowsTheEnvironment) {
    XvfbDisplay x;
    if (!x.Ok()) GTEST_SKIP() << x.Reason();
    const char* env = std::getenv("GLOAMWICK_GL");
    // Only the exact value "gles" selects ES; an unset variable or another value means desktop GL
    // is expected.
    const bool es = env && std::string(env) == "gles";
    eng::SdlDesktopBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Open({}, &error)) << error;
    PinGlDriver();
    EXPECT_EQ(backend.IsGles(), es);
    EXPECT_EQ(epoxy_is_desktop_gl(), !es);
    backend.Close();
}

}  // namespace
