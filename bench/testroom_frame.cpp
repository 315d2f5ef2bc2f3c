// Whole frames of the test room with its models (door, furniture, shelves, pick-ups, key) at
// 1280x720 under a private Xvfb with Mesa's software GL, the player turning on the spot at the
// spawn point so that every side of the west hall is drawn; the target is 60 frames per second.
// The peer is the same room as it was with built-in boxes only (bench/fixtures/TestRoomBoxes.json),
// measured the same way in the same run, the two taking turns. Beside it, the room without its spot
// light's shadow, without post effects, and drawn at 0.75 and 0.5 of the window's size (the player's
// render scale), and with the dynamic resolution on (the scale it settled at is printed), so that
// each one's cost is read off the same run. Beside the wall-clock time, the processor time of a frame
// over all threads: it moves less with the machine's load. Before the frames: the resident
// memory of the windowed game in the test room and the level. Mesa's llvmpipe draws with as many
// threads as LP_NUM_THREADS says; on a busy machine the figures move with the load.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../tests/engine/render/XvfbDisplay.h"
#include "BenchReport.h"
#include "BenchWindow.h"
#include "engine/app/DesktopBackend.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {

struct Figures {
    double medianMs = 0, p95Ms = 0, meanFps = 0;
    double cpuMs = 0;  // mean processor time a frame, all threads (the rasteriser's too)
    eng::RenderStats stats;
};
std::map<std::string, Figures>& Results() {
    static std::map<std::string, Figures> r;
    return r;
}

XvfbDisplay* g_Display = nullptr;

// Processor time of this process, every thread: on a shared machine it moves less with the load
// than the wall clock does, so it tells two forms of the frame apart in the same run.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
constexpr int kBlock = 60;  // frames of one scene before the other takes over
// Blocks of each scene: 6 make a full turn; GLOAMWICK_BENCH_BLOCKS=N runs fewer on a crowded machine.
int Blocks() {
    const char* env = std::getenv("GLOAMWICK_BENCH_BLOCKS");
    const int n = env ? std::atoi(env) : 6;
    return n >= 1 && n <= 60 ? n : 6;
}

// One form of the frame: the scene, whether its spot light's shadow and the post chain are on, and the
// player's render scale.
struct Room {
    const char* key;
    std::string scene;
    bool shadows = true, post = true;
    float scale = 1;
    bool dynamic = false;  // the scale follows the frame time ("dynamicResolution")
};

// The two rooms take turns in blocks of frames in one window, so that a machine whose load changes
// during the run weighs on both alike. The player turns a degree a frame, carrying on from block to
// block, so that each room is seen from every side.
void BM_GlFrames_TestRoom(benchmark::State& state) {
    auto backend = bench::OpenBenchWindow(state, g_Display);
    if (!backend) return;
    const Room rooms[] = {{"models", "TestRoom"},
                          {"boxes", std::string(GLOAMWICK_SOURCE_DIR) + "/bench/fixtures/TestRoomBoxes.json"},
                          {"models_noshadow", "TestRoom", false, true},
                          {"models_nopost", "TestRoom", true, false},
                          {"models_scale075", "TestRoom", true, true, 0.75f},
                          {"models_scale050", "TestRoom", true, true, 0.5f},
                          {"models_dynamic", "TestRoom", true, true, 1, true}};
    const int blocks = Blocks();
    std::map<std::string, std::vector<double>> ms;
    std::map<std::string, double> cpu;
    std::map<std::string, eng::RenderStats> stats;
    {
        eng::Engine engine;
        for (auto _ : state) {
            for (int block = 0; block < blocks; ++block)
                for (const Room& room : rooms) {
                    eng::Settings::SetFloat("renderScale", room.scale);
                    eng::Settings::SetInt("dynamicResolution", room.dynamic ? 1 : 0);
                    if (!engine.Scenes().Load(room.scene)) {
                        state.SkipWithError(("scene did not load: " + room.scene).c_str());
                        return;
                    }
                    eng::RenderSettings& look = engine.GetSubsystem<eng::RenderSystem>().Settings();
                    if (!room.shadows) look.maxShadowMaps = 0;
                    if (!room.post) {
                        look.antiAliasing = false;
                        look.vignette = 0;
                        look.filmGrain = 0;
                    }
                    eng::GameObject* player = eng::GameObject::Find("Player");
                    // Settled on the floor, every mesh and texture uploaded.
                    for (int i = 0; i < 30; ++i) {
                        backend->PumpEvents();
                        engine.Step(1.0f / 60);
                        backend->Present();
                    }
                    glFinish();
                    for (int i = 0; i < kBlock; ++i) {
                        const float yaw = static_cast<float>((block * kBlock + i) % 360);
                        if (player) player->transform().SetEulerAngles({0, yaw, 0});
                        const auto t0 = std::chrono::steady_clock::now();
                        const double c0 = ProcessCpuMs();
                        backend->PumpEvents();
                        engine.Step(1.0f / 60);
                        backend->Present();
                        glFinish();
                        cpu[room.key] += ProcessCpuMs() - c0;
                        ms[room.key].push_back(
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                                .count());
                    }
                    stats[room.key] = engine.GetSubsystem<eng::RenderSystem>().LastFrame();
                }
        }
    }
    eng::Settings::DeleteKey("renderScale");
    eng::Settings::DeleteKey("dynamicResolution");
    backend->Close();
    for (auto& [key, v] : ms) {
        double total = 0;
        for (double t : v) total += t;
        std::sort(v.begin(), v.end());
        Figures f;
        f.medianMs = v[v.size() / 2];
        f.p95Ms = v[std::min(v.size() - 1, v.size() * 95 / 100)];
        f.meanFps = total > 0 ? 1000.0 * static_cast<double>(v.size()) / total : 0;
        f.stats = stats[key];
        f.cpuMs = cpu[key] / static_cast<double>(v.size());
        Results()[key] = f;
        state.counters[key + "_median_ms"] = f.medianMs;
        state.counters[key + "_fps"] = f.meanFps;
    }
}

// Resident memory of this process (VmRSS and its peak VmHWM, kB in /proc/self/status).
long StatusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb;
}

struct Memory {
    std::string scene;
    long rssKb = -1, peakKb = -1;
    eng::RenderStats stats;
};
std::vector<Memory>& MemoryResults() {
    static std::vector<Memory> m;
    return m;
}

// The window's game in the test room and in the level: resident memory after a few seconds of
// frames, beside what the renderer says it holds in textures, meshes and targets. Goal: < 200 MB.
void BM_ResidentMemory(benchmark::State& state) {
    auto backend = bench::OpenBenchWindow(state, g_Display);
    if (!backend) return;
    {
        eng::Engine engine;
        for (auto _ : state)
            for (const char* scene : {"TestRoom", "InGame_Gloamwick2"}) {
                if (!engine.Scenes().Load(scene)) {
                    state.SkipWithError((std::string("scene did not load: ") + scene).c_str());
                    return;
                }
                for (int i = 0; i < 120; ++i) {
                    backend->PumpEvents();
                    engine.Step(1.0f / 60);
                    backend->Present();
                }
                glFinish();
                Memory m;
                m.scene = scene;
                m.rssKb = StatusKb("VmRSS");
                m.peakKb = StatusKb("VmHWM");
                m.stats = engine.GetSubsystem<eng::RenderSystem>().LastFrame();
                MemoryResults().push_back(m);
                state.counters[std::string(scene) + "_rss_MB"] = static_cast<double>(m.rssKb) / 1024.0;
            }
    }
    backend->Close();
}

// Where the fixed cost of a frame goes: a scene with a camera and nothing else, timed in three parts
// (the engine's step with the GL calls queued, the rasteriser finishing them, and the copy to the
// window with the swap), with the post chain at the default quality and with the quality at low.
struct Parts {
    double stepMs = 0, drawMs = 0, presentMs = 0;
};
std::map<std::string, Parts>& PartResults() {
    static std::map<std::string, Parts> r;
    return r;
}

void BM_EmptyFrameParts(benchmark::State& state) {
    auto backend = bench::OpenBenchWindow(state, g_Display);
    if (!backend) return;
    {
        eng::Engine engine;
        engine.Scenes().CreateEmpty("Empty");
        eng::GameObject& cam = eng::CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<eng::Camera>();
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        for (auto _ : state)
            for (const char* form : {"post", "medium", "low", "scaled"}) {
                const std::string f = form;
                if (f == "post" || f == "scaled")
                    eng::Settings::DeleteKey("quality");
                else
                    eng::Settings::SetInt("quality", f == "low" ? 0 : 1);
                eng::Settings::SetFloat("renderScale", f == "scaled" ? 0.75f : 1.0f);
                std::vector<double> step, draw, present;
                for (int i = 0; i < 90; ++i) {
                    backend->PumpEvents();
                    const auto t0 = Clock::now();
                    engine.Step(1.0f / 60);
                    const auto t1 = Clock::now();
                    glFinish();
                    const auto t2 = Clock::now();
                    backend->Present();
                    glFinish();
                    const auto t3 = Clock::now();
                    if (i < 30) continue;  // settled
                    step.push_back(ms(t0, t1));
                    draw.push_back(ms(t1, t2));
                    present.push_back(ms(t2, t3));
                }
                auto median = [](std::vector<double>& v) {
                    std::sort(v.begin(), v.end());
                    return v[v.size() / 2];
                };
                PartResults()[form] = {median(step), median(draw), median(present)};
            }
        eng::Settings::DeleteKey("quality");
        eng::Settings::DeleteKey("renderScale");
    }
    backend->Close();
}

// Memory first, while the process has seen nothing but the window.
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyFrameParts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlFrames_TestRoom)->Iterations(1)->Unit(benchmark::kMillisecond);

void Print(const char* what, const char* key) {
    auto it = Results().find(key);
    if (it == Results().end()) {
        std::printf("%-34s skipped\n", what);
        return;
    }
    const Figures& f = it->second;
    std::printf(
        "%-34s %6.1f fps (mean)   median %7.3f ms (%6.1f fps)   p95 %7.3f ms   cpu %7.1f ms   scale %.2f   "
        "last frame: %d draw calls, %d triangles\n",
        what, f.meanFps, f.medianMs, f.medianMs > 0 ? 1000.0 / f.medianMs : 0.0, f.p95Ms, f.cpuMs,
        static_cast<double>(f.stats.renderScale), f.stats.drawCalls, f.stats.triangles);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::BenchReport::Init(argc, argv, eng::LogLevel::Error)) return 1;
    eng::Audio::UseDevice(false);
    // The render scale is a player setting: keep the player's own store out of it.
    namespace fs = std::filesystem;
    const fs::path data =
        fs::temp_directory_path() / ("gloamwick-bench-testroom-" + std::to_string(::getpid()));
    fs::create_directories(data);
    ::setenv("GLOAMWICK_DATA_DIR", data.c_str(), 1);
    XvfbDisplay display;
    g_Display = &display;
    bench::BenchReport report(
        "the same room built of the built-in boxes only (bench/fixtures/TestRoomBoxes.json)");
    report.RunBenchmarks();
    std::printf("\nTest room frames, 1280x720, Xvfb + Mesa (this run, %d frames of each room)\n",
                kBlock * Blocks());
    Print("with its models", "models");
    Print("peer: built-in boxes only", "boxes");
    Print("models, no spot light shadow", "models_noshadow");
    Print("models, no post effects", "models_nopost");
    Print("models, render scale 0.75", "models_scale075");
    Print("models, render scale 0.5", "models_scale050");
    Print("models, dynamic resolution", "models_dynamic");
    auto ratio = [](const char* what, const char* a, const char* b) {
        auto x = Results().find(a), y = Results().find(b);
        if (x != Results().end() && y != Results().end() && y->second.medianMs > 0)
            std::printf("%-34s %+7.3f ms a frame (%.2fx)\n", what, x->second.medianMs - y->second.medianMs,
                        x->second.medianMs / y->second.medianMs);
    };
    ratio("the shadow's cost", "models", "models_noshadow");
    ratio("the post chain's cost", "models", "models_nopost");
    auto m = Results().find("models"), b = Results().find("boxes");
    if (m != Results().end() && b != Results().end() && b->second.medianMs > 0)
        std::printf("%-34s %6.2fx\n", "models / boxes, median frame",
                    m->second.medianMs / b->second.medianMs);
    if (m != Results().end())
        std::printf("%-34s %s (mean %.1f fps, median %.1f fps)\n", "target 60 fps with models",
                    bench::BenchReport::Verdict(m->second.meanFps >= 60 && m->second.medianMs <= 1000.0 / 60),
                    m->second.meanFps, 1000.0 / m->second.medianMs);
    if (!PartResults().empty())
        std::printf("\nAn empty frame's parts, median ms (step / rasterise / copy and swap)\n");
    for (const auto& [form, p] : PartResults())
        std::printf("%-34s %7.3f / %7.3f / %7.3f\n",
                    form == "post"     ? "post chain at the default quality"
                    : form == "medium" ? "quality medium (no edge smoothing)"
                    : form == "low"    ? "quality low (no post)"
                                       : "default quality, render scale 0.75",
                    p.stepMs, p.drawMs, p.presentMs);
    constexpr double kGoalMb = 200;
    if (!MemoryResults().empty())
        std::printf("\nResident memory of the windowed game (goal < %.0f MB)\n", kGoalMb);
    for (const Memory& m : MemoryResults()) {
        const double mb = static_cast<double>(m.rssKb) / 1024.0;
        std::printf(
            "%-18s resident %6.1f MB (peak %6.1f MB): textures %.1f MB, meshes %.1f MB, targets %.1f MB  "
            "%s\n",
            m.scene.c_str(), mb, static_cast<double>(m.peakKb) / 1024.0,
            static_cast<double>(m.stats.textureBytes) / 1048576.0,
            static_cast<double>(m.stats.meshBytes) / 1048576.0,
            static_cast<double>(m.stats.targetBytes) / 1048576.0,
            bench::BenchReport::Verdict(m.rssKb > 0 && mb < kGoalMb));
    }
    g_Display = nullptr;
    std::error_code ec;
    fs::remove_all(data, ec);
    return report.ExitCode();
}
