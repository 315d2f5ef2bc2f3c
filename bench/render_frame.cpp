// Frame cost of the renderer. Under a private Xvfb with Mesa's software GL: whole frames of the
// sandbox room at 1280x720 (median and 95th percentile), against an empty frame measured in the same
// run. Headless: the CPU cost of gathering 2,000 renderers into a frame, against just computing
// their world matrices (the least any renderer must do). Draw calls per frame are reported too.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../tests/engine/render/XvfbDisplay.h"
#include "BenchReport.h"
#include "BenchWindow.h"
#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {

// One benchmark's summary. Summarise fills it while the benchmarks run; Print and Ratio read it
// afterwards, when main writes the report.
struct Figures {
    double medianMs = 0, p95Ms = 0;
    int drawCalls = 0;
};
// Results by short key such as "gl_empty", built on first use. The keys in main must match those
// the benchmarks pass on: a key with no entry prints as "skipped" and is no build error.
std::map<std::string, Figures>& Results() {
    static std::map<std::string, Figures> r;
    return r;
}

XvfbDisplay* g_Display = nullptr;

// Turns raw frame times into figures, for the report and as counters on the benchmark's own line.
// Sorts the caller's vector in place, so the order of the frames is lost. With no samples it
// leaves no entry, and a second run under the same name overwrites the first.
void Summarise(benchmark::State& state, const std::string& name, std::vector<double>& ms, int drawCalls) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    Figures f;
    // Upper middle, with no averaging: 200 samples give index 100, the 101st smallest.
    f.medianMs = ms[ms.size() / 2];
    // Whole-number arithmetic: 200 samples give 200 * 95 / 100 = 190, the 191st smallest; the
    // crowd's 30 give 2850 / 100 = 28, the second slowest frame.
    f.p95Ms = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    f.drawCalls = drawCalls;
    Results()[name] = f;
    state.counters["median_ms"] = f.medianMs;
    state.counters["p95_ms"] = f.p95Ms;
    state.counters["draw_calls"] = drawCalls;
}

// 2,000 boxes on a grid in front of the camera, lit by eight lamps.
void BuildCrowd(int count) {
    eng::GameObject& cam = eng::CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 12, -30});
    cam.transform().SetEulerAngles({20, 0, 0});
    // The farthest box is about 97 units from the camera, so the far plane at 200 cuts none of the
    // 2,000 off.
    cam.AddComponent<eng::Camera>().farClipPlane = 200;
    auto mesh = eng::Mesh::Primitive("box");
    std::vector<std::shared_ptr<eng::Material>> mats;
    for (const char* t : {"wood", "plaster", "concrete", "metal"}) {
        auto m = std::make_shared<eng::Material>();
        m->SetTexture(t);
        mats.push_back(m);
    }
    // Boxes in a row; 2,000 of them make 40 rows.
    const int side = 50;
    for (int i = 0; i < count; ++i) {
        eng::GameObject& o = eng::CreateObject("Box");
        // Column from the remainder, row from the whole-number division, 1.5 apart. Box 73 is
        // column 23 of row 1: x = (23 - 25) * 1.5 = -3, z = 1.5. The columns run from x = -37.5 to
        // 36, the rows from z = 0 to 58.5.
        o.transform().SetPosition({(i % side - side / 2) * 1.5f, 0.5f, (i / side) * 1.5f});
        auto& r = o.AddComponent<eng::MeshRenderer>();
        // One mesh shared by the whole crowd; only the material and the transform differ from box
        // to box.
        r.sharedMesh = mesh;
        // The four materials take turns, 500 boxes each, so neighbours in a row always differ in
        // material.
        r.SetSharedMaterial(mats[i % mats.size()]);
    }
    for (int i = 0; i < 8; ++i) {
        eng::GameObject& o = eng::CreateObject("Lamp");
        // Two rows of four: x is -27, -9, 9 and 27, z is 10 for the first four lamps and 40 for
        // the rest. i / 4 must stay a whole-number division, or the rows would slant.
        o.transform().SetPosition({(i % 4 - 1.5f) * 18, 3, (i / 4) * 30.0f + 10});
        auto& l = o.AddComponent<eng::Light>();
        l.range = 15;
        l.intensity = 2;
    }
}

// The timing shared by the GL benchmarks: open the window, let setup make the scene and its
// settings, warm up, then time whole frames. setup is a plain function pointer, so the lambdas
// passed in cannot capture anything. Without a window it returns before recording, and the report
// shows that key as skipped.
void GlFrames(benchmark::State& state, const std::string& name, void (*setup)(eng::Engine&)) {
    auto backend = bench::OpenBenchWindow(state, g_Display);
    if (!backend) return;
    {
        // Lives in a scope of its own so that it is destroyed before the window closes below.
        eng::Engine engine;
        setup(engine);
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);  // uploads happen here
        std::vector<double> ms;
        for (auto _ : state) {
            // Timed by hand because a median and a 95th percentile need the single frames, which
            // the library's own average over the iterations does not keep.
            const auto t0 = std::chrono::steady_clock::now();
            backend->PumpEvents();
            engine.Step(1.0f / 60);
            backend->Present();
            // GL may queue commands and return at once; waiting here puts the drawing into the
            // sample of the frame that asked for it, not a later one.
            glFinish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        // The draw calls are those of the last frame alone, not a sum or an average, and have to
        // be read while the engine still exists.
        Summarise(state, name, ms, engine.GetSubsystem<eng::RenderSystem>().LastFrame().drawCalls);
    }
    backend->Close();
}

// The baseline for the sandbox ratio: a camera with nothing to draw, through the same window,
// events, present and finish.
void BM_GlFrame_Empty(benchmark::State& state) {
    GlFrames(state, "gl_empty", [](eng::Engine& e) {
        e.Scenes().CreateEmpty("Empty");
        eng::CreateObject("Camera").AddComponent<eng::Camera>();
    });
}
void BM_GlFrame_Sandbox(benchmark::State& state) {
    GlFrames(state, "gl_sandbox", [](eng::Engine& e) { e.Scenes().Load("Sandbox"); });
}
// The game's test room as it ships (flashlight shadow, post chain at high quality), then without
// the shadow, then without the post chain: what each costs.
void BM_GlFrame_TestRoom(benchmark::State& state) {
    GlFrames(state, "gl_testroom", [](eng::Engine& e) { e.Scenes().Load("TestRoom"); });
}
void BM_GlFrame_TestRoomNoShadow(benchmark::State& state) {
    GlFrames(state, "gl_testroom_noshadow", [](eng::Engine& e) {
        e.Scenes().Load("TestRoom");
        // Set before the warm-up frames, so no frame of this run is stepped with the shipped
        // value.
        e.GetSubsystem<eng::RenderSystem>().Settings().maxShadowMaps = 0;
    });
}
void BM_GlFrame_TestRoomNoPost(benchmark::State& state) {
    GlFrames(state, "gl_testroom_nopost", [](eng::Engine& e) {
        e.Scenes().Load("TestRoom");
        auto& s = e.GetSubsystem<eng::RenderSystem>().Settings();
        s.antiAliasing = false;
        s.vignette = 0;
        s.filmGrain = 0;
    });
}
void BM_GlFrame_TestRoomNoAntiAliasing(benchmark::State& state) {
    GlFrames(state, "gl_testroom_noaa", [](eng::Engine& e) {
        e.Scenes().Load("TestRoom");
        e.GetSubsystem<eng::RenderSystem>().Settings().antiAliasing = false;
    });
}
void BM_GlFrame_Crowd2000(benchmark::State& state) {
    GlFrames(state, "gl_crowd", [](eng::Engine& e) {
        e.Scenes().CreateEmpty("Crowd");
        BuildCrowd(2000);
    });
}

// No window and no Step: only BuildFrame is timed, over the same crowd that the GL benchmark
// draws.
void BM_Submit_Crowd2000(benchmark::State& state) {
    eng::Engine engine;
    engine.Scenes().CreateEmpty("Crowd");
    BuildCrowd(2000);
    auto& rs = engine.GetSubsystem<eng::RenderSystem>();
    // One build outside the timing, so that first-time work such as growing buffers stays out of
    // the samples.
    rs.BuildFrame();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rs.BuildFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(rs.LastFrame().drawCalls);
    }
    Summarise(state, "submit", ms, rs.LastFrame().drawCalls);
    state.counters["renderers"] = rs.LastFrame().renderers;
}

// The peer: only the world matrices of the same renderers.
void BM_Matrices_Crowd2000(benchmark::State& state) {
    eng::Engine engine;
    engine.Scenes().CreateEmpty("Crowd");
    BuildCrowd(2000);
    const auto& renderers = engine.GetSubsystem<eng::RenderSystem>().Renderers();
    // Sized once up front, so the timed loop allocates nothing and writes one matrix per renderer.
    std::vector<eng::Matrix4> out(renderers.size());
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < renderers.size(); ++i) out[i] = renderers[i]->transform().LocalToWorld();
        // Nothing reads the matrices, so without this the compiler could drop the work being
        // timed.
        benchmark::DoNotOptimize(out.data());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Nothing is drawn here, hence 0 draw calls.
    Summarise(state, "matrices", ms, 0);
}

// Fixed counts keep the library from choosing its own, so the percentiles rest on the same number
// of samples in every run. The crowd gets only 30 frames.
BENCHMARK(BM_GlFrame_Empty)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlFrame_Sandbox)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlFrame_TestRoom)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlFrame_TestRoomNoShadow)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlFrame_TestRoomNoPost)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlFrame_TestRoomNoAntiAliasing)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlFrame_Crowd2000)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit_Crowd2000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Matrices_Crowd2000)->Iterations(300)->Unit(benchmark::kMillisecond);

void Print(const char* what, const char* key) {
    auto it = Results().find(key);
    if (it == Results().end()) {
        std::printf("%-40s skipped\n", what);
        return;
    }
    std::printf("%-40s median %8.3f ms   p95 %8.3f ms   draw calls %d\n", what, it->second.medianMs,
                it->second.p95Ms, it->second.drawCalls);
}

// Median of a over median of b: 12 ms against 3 ms prints 4.00x. Prints nothing if either is
// missing; the test on b's median also keeps the division from zero.
void Ratio(const char* what, const char* a, const char* b) {
    auto x = Results().find(a), y = Results().find(b);
    if (x == Results().end() || y == Results().end() || y->second.medianMs <= 0) return;
    std::printf("%-40s %6.2fx\n", what, x->second.medianMs / y->second.medianMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::BenchReport::Init(argc, argv, eng::LogLevel::Warning)) return 1;
    XvfbDisplay display;
    // Has to be set before RunBenchmarks, as GlFrames opens its window through this pointer. The
    // display itself belongs to main, so the pointer is cleared again before main returns.
    g_Display = &display;
    bench::BenchReport report(
        "an empty frame at the same size (GL), and computing the same renderers' world matrices (CPU)");
    report.RunBenchmarks();
    std::printf("\nRenderer figures (this run)\n");
    Print("GL frame, empty, 1280x720", "gl_empty");
    Print("GL frame, sandbox room, 1280x720", "gl_sandbox");
    Print("GL frame, test room, 1280x720", "gl_testroom");
    Print("  without the flashlight's shadow", "gl_testroom_noshadow");
    Print("  without the post chain", "gl_testroom_nopost");
    Print("  without anti-aliasing (medium quality)", "gl_testroom_noaa");
    Print("GL frame, 2,000 renderers, 1280x720", "gl_crowd");
    Print("CPU frame build, 2,000 renderers", "submit");
    Print("CPU world matrices only, 2,000", "matrices");
    Ratio("sandbox frame / empty frame", "gl_sandbox", "gl_empty");
    Ratio("frame build / world matrices", "submit", "matrices");
    Ratio("test room / without shadow", "gl_testroom", "gl_testroom_noshadow");
    Ratio("test room / without post chain", "gl_testroom", "gl_testroom_nopost");
    g_Display = nullptr;
    return report.ExitCode();
}
