// 10,000 live particles: ten systems of 1,000 (five of flipbook smoke turning and changing colour,
// five of stretched sparks under gravity), kept full by their emission. CPU: one simulation step,
// and building the frame's triangles, each against the least any particle system does (moving the
// same number of points by their velocity); one step of 1,000 particles that collide with the world
// by a ray each, against the same without collision. Heap allocations of a steady frame are counted
// (the goal is none). GL: whole frames of the particles at 1280x720 under a private Xvfb with Mesa's
// software GL, against the same camera with no particles, in the same run.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../tests/engine/render/XvfbDisplay.h"
#include "BenchReport.h"
#include "BenchWindow.h"
#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "support/CountingAllocator.h"

namespace {

// Fills a scene with particle systems, warms it up with whole engine steps until births and deaths
// balance, then times one part of a frame or all of it. Each benchmark that needs an engine makes
// its own, so no particles carry over. Two things are shared: g_Display, which main sets before
// the run for the GL benchmarks, and Figures, which carries the allocation count and GL medians
// back to main. The other printed numbers are looked up in the report by benchmark name.
constexpr int kSystems = 10, kPerSystem = 1000;
XvfbDisplay* g_Display = nullptr;
// A key exists only once its benchmark has stored a result, so main tests with count before it
// reads: operator[] would insert a zero for one that was filtered out.
std::map<std::string, double>& Figures() {
    static std::map<std::string, double> f;
    return f;
}

void Camera() {
    eng::GameObject& cam = eng::CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 2, -12});
    cam.AddComponent<eng::Camera>();
}

// Ten systems across the view, full once warmed up.
void Crowd(eng::Engine& engine, bool withParticles) {
    engine.Scenes().CreateEmpty("Particles");
    Camera();
    // The empty variant leaves before the warm-up too, as a scene with just a camera has nothing
    // to fill.
    if (!withParticles) return;
    auto smoke = eng::Texture::Procedural("smoke");
    auto spark = eng::Texture::Procedural("spark");
    for (int i = 0; i < kSystems; ++i) {
        eng::GameObject& o = eng::CreateObject("Effect");
        // Spreads the systems 2 m apart and evenly about the centre, from x = -9 to x = 9.
        o.transform().SetPosition({(static_cast<float>(i) - 4.5f) * 2.0f, 0.5f, 0});
        o.transform().SetEulerAngles({-80, 0, 0});  // upwards
        // Inactive while the component is added and its fields are set, so the system becomes
        // active with its final settings.
        o.SetActive(false);
        auto& p = o.AddComponent<eng::ParticleSystem>();
        p.maxParticles = kPerSystem;
        p.startLifetime = 2;
        // About 526 births a second over a life of 2 s would hold 1,053 particles, a little over
        // the limit of 1,000, so the limit decides and the system stays full.
        p.emissionRate = kPerSystem / 1.9f;
        p.startSize = 0.3f;
        p.shapeAngle = 30;
        // Even systems are smoke and odd ones sparks, five of each, so both render modes are in
        // every measured frame.
        if (i % 2 == 0) {
            p.texture = smoke;
            p.flipbookColumns = p.flipbookRows = 4;
            p.startSpeed = 1;
            p.randomRotation = true;
            p.rotationSpeed = 40;
            p.sizeOverLifetime = {0.5f, 1.5f, 2.5f};
            p.colorOverLifetime = {{1, 0.9f, 0.8f, 1}, {0.6f, 0.6f, 0.6f, 0.5f}};
        } else {
            p.texture = spark;
            p.renderMode = eng::ParticleRenderMode::Stretched;
            p.additive = true;
            p.startSpeed = 6;
            p.speedVariation = 0.4f;
            p.gravity = 1;
            // Replaces the 0.3 set above for both kinds.
            p.startSize = 0.04f;
        }
        o.SetActive(true);
    }
    // 150 steps are 2.5 s: the systems fill after about 1.9 s and the first particles die at 2 s,
    // so timing starts with births and deaths both going on.
    for (int i = 0; i < 150; ++i) engine.Step(1.0f / 60);
}

// Goes into the counters so that a reader can see whether the timed load really was the intended
// number.
int LiveParticles(eng::Engine& engine) {
    int n = 0;
    for (auto* p : engine.GetSubsystem<eng::RenderSystem>().ParticleSystems()) n += p->ParticleCount();
    return n;
}

void BM_Simulate_10000(benchmark::State& state) {
    eng::Engine engine;
    Crowd(engine, true);
    auto& rs = engine.GetSubsystem<eng::RenderSystem>();
    // Calls the render system alone, which leaves the rest of an engine step out of the figure.
    for (auto _ : state) rs.Animate(1.0f / 60);
    state.counters["particles"] = LiveParticles(engine);
}

void BM_BuildFrame_10000(benchmark::State& state) {
    eng::Engine engine;
    Crowd(engine, true);
    auto& rs = engine.GetSubsystem<eng::RenderSystem>();
    // One build ahead of the loop keeps first-time work out of the timing.
    rs.BuildFrame();
    for (auto _ : state) {
        rs.BuildFrame();
        benchmark::DoNotOptimize(rs.LastFrameData().passes[0].dynamicVertices.data());
    }
    state.counters["particles"] = rs.LastFrame().particles;
    state.counters["vertices"] = static_cast<double>(rs.LastFrameData().passes[0].dynamicVertices.size());
}

// The peer: the same number of points moved by their velocity, nothing else.
void BM_Peer_MovePoints_10000(benchmark::State& state) {
    struct P {
        eng::Vector3 p, v;
        float age;
    };
    // The same 10 * 1,000 count as Crowd, in one contiguous array. Nothing is born, dies or is
    // drawn, which makes this a lower bound and not a rival system.
    std::vector<P> points(kSystems * kPerSystem, P{{0, 0, 0}, {0.1f, 1, 0.2f}, 0});
    for (auto _ : state) {
        for (P& q : points) {
            q.age += 1.0f / 60;
            q.p += q.v * (1.0f / 60);
        }
        benchmark::DoNotOptimize(points.data());
    }
}

// 1,000 falling particles with and without a ray each per step, over a floor.
void Rain(eng::Engine& engine, bool collide) {
    engine.Scenes().CreateEmpty("Rain");
    Camera();
    eng::GameObject& floor = eng::CreateObject("Floor");
    // Half the floor's height down, so its top is at y = 0, 3 m below the emitter.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<eng::BoxCollider>().size = {40, 1, 40};
    eng::GameObject& o = eng::CreateObject("Rain");
    o.transform().SetPosition({0, 3, 0});
    o.transform().SetEulerAngles({90, 0, 0});  // downwards
    o.SetActive(false);
    auto& p = o.AddComponent<eng::ParticleSystem>();
    p.maxParticles = 1000;
    p.startLifetime = 1.5f;
    // About 714 births a second over 1.5 s would hold 1,071, so here too the limit of 1,000 keeps
    // the system full.
    p.emissionRate = 1000 / 1.4f;
    p.shapeAngle = 40;
    // Straight down at 3 m/s the floor is 1 s away even before gravity helps, inside the life of
    // 1.5 s, so particles do live to reach it.
    p.startSpeed = 3;
    p.gravity = 1;
    // The one setting that differs between the two runs, so their difference is the cost of
    // collision.
    p.collision = collide;
    p.bounce = 0.3f;
    o.SetActive(true);
    // 2 s of steps, longer than one particle's life.
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
}

void BM_Simulate_1000(benchmark::State& state) {
    eng::Engine engine;
    // The argument, 0 or 1, also becomes the end of the benchmark's name, which main uses to tell
    // the two results apart.
    Rain(engine, state.range(0) != 0);
    auto& rs = engine.GetSubsystem<eng::RenderSystem>();
    for (auto _ : state) rs.Animate(1.0f / 60);
    state.counters["particles"] = LiveParticles(engine);
}

void BM_SteadyFrameAllocations(benchmark::State& state) {
    eng::Engine engine;
    Crowd(engine, true);
    std::size_t most = 0;
    for (auto _ : state) {
        // Made anew in each iteration so that it covers a single step.
        Tavrin::test::AllocationCounter counter;
        engine.Step(1.0f / 60);
        // Keeps the worst frame, not the mean: one allocation in 120 frames would almost vanish in
        // an average, but it breaks the goal of none.
        most = std::max(most, counter.Count());
    }
    Figures()["allocations"] = static_cast<double>(most);
    state.counters["most_allocations_per_frame"] = static_cast<double>(most);
}

void GlFrames(benchmark::State& state, bool withParticles) {
    auto backend = bench::OpenBenchWindow(state, g_Display);
    if (!backend) return;
    {
        // The inner scope destroys the engine, with whatever it holds on the GL side, before the
        // window is closed below.
        eng::Engine engine;
        Crowd(engine, withParticles);
        std::vector<double> ms;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            backend->PumpEvents();
            engine.Step(1.0f / 60);
            backend->Present();
            // GL may only queue commands, so without this wait the clock could stop before the
            // frame has been drawn.
            glFinish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        // The median, ms[60] of 120 sorted frames, is hardly moved by a few slow ones. The check
        // covers a loop that never ran, where there is no element to read.
        if (!ms.empty()) Figures()[withParticles ? "gl" : "gl_empty"] = ms[ms.size() / 2];
        state.counters["particles"] = LiveParticles(engine);
    }
    backend->Close();
}
void BM_GlFrame_10000(benchmark::State& state) {
    GlFrames(state, true);
}
void BM_GlFrame_NoParticles(benchmark::State& state) {
    GlFrames(state, false);
}

BENCHMARK(BM_Simulate_10000)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_BuildFrame_10000)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_Peer_MovePoints_10000)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_Simulate_1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
// A fixed 120 frames are 2 s, one whole particle life, so the count covers births and deaths
// throughout a full cycle.
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(120);
BENCHMARK(BM_GlFrame_10000)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlFrame_NoParticles)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Comes before the display, so a run refused for its arguments ends without starting an X
    // server.
    if (!bench::BenchReport::Init(argc, argv, eng::LogLevel::Warning)) return 1;
    XvfbDisplay display;
    // The display is local to main and outlives the run of the benchmarks; the pointer is cleared
    // again before main returns.
    g_Display = &display;
    bench::BenchReport r(
        "moving the same 10,000 points by their velocity (CPU), the same 1,000 particles without "
        "collision, and the same camera with no particles (GL)");
    r.RunBenchmarks();
    const double peer = r.Us("BM_Peer_MovePoints_10000");
    std::printf("\n10,000 particles (this run)\n");
    std::printf("%-44s %9.1f us\n", "simulation step", r.Us("BM_Simulate_10000"));
    std::printf("%-44s %9.1f us\n", "frame build (triangles of every particle)", r.Us("BM_BuildFrame_10000"));
    std::printf("%-44s %9.1f us\n", "peer: moving 10,000 points", peer);
    // The peer is zero or less when a filter left it out, and the ratios would then mean nothing.
    if (peer > 0) {
        std::printf("%-44s %9.2fx\n", "simulation / peer", r.Us("BM_Simulate_10000") / peer);
        std::printf("%-44s %9.2fx\n", "frame build / peer", r.Us("BM_BuildFrame_10000") / peer);
    }
    const double plain = r.Us("BM_Simulate_1000/0"), rays = r.Us("BM_Simulate_1000/1");
    std::printf("%-44s %9.1f us against %.1f us without (%.2fx)\n", "1,000 colliding particles, a ray each",
                rays, plain, plain > 0 ? rays / plain : 0.0);
    if (Figures().count("allocations"))
        std::printf("%-44s %9.0f   goal 0: %s\n", "heap allocations, worst steady frame",
                    Figures()["allocations"], bench::BenchReport::Verdict(Figures()["allocations"] == 0));
    // Needs both medians, since the line prints their ratio.
    if (Figures().count("gl") && Figures().count("gl_empty"))
        std::printf("%-44s %9.3f ms against %.3f ms with none (%.2fx)\n", "GL frame 1280x720, median",
                    Figures()["gl"], Figures()["gl_empty"], Figures()["gl"] / Figures()["gl_empty"]);
    g_Display = nullptr;
    return r.ExitCode();
}
