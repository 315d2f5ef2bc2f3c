// What the screen effects and the flashlight's shadow cost in the game's test room: whole frames at
// 1280x720 under a private Xvfb with Mesa's software GL, in one window and one run, the variants
// taking turns in blocks of frames while the player turns on the spot (a load that changes during
// the run weighs on all alike). "full" is the room as it ships at high quality with the aim blur
// and the damage tint showing as well; "no post" draws no post pass at all; "no shadow" is "full"
// without the flashlight's map.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "engine/render/PostEffects.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"

namespace {

struct Figures {
    double medianMs = 0, p95Ms = 0, meanFps = 0;
};
std::map<std::string, Figures>& Results() {
    static std::map<std::string, Figures> r;
    return r;
}

XvfbDisplay* g_Display = nullptr;
constexpr int kBlock = 40;
constexpr int kRounds = 6;

struct Variant {
    const char* key;
    bool post, shadow;
};
constexpr Variant kVariants[] = {{"full", true, true}, {"no post", false, true}, {"no shadow", true, false}};

void Apply(eng::Engine& engine, const eng::RenderSettings& shipped, const Variant& v) {
    eng::RenderSettings s = shipped;
    if (!v.post) {
        s.antiAliasing = false;
        s.vignette = 0;
        s.filmGrain = 0;
        s.aimBlur = 0;
        s.damageTint = 0;
    }
    if (!v.shadow) s.maxShadowMaps = 0;
    engine.GetSubsystem<eng::RenderSystem>().Settings() = s;
    auto& post = engine.GetSubsystem<eng::PostEffects>();
    post.SetAimBlur(v.post);
    post.SetDamage(v.post ? 0.5f : 0, 0);
}

void BM_GlFrames_PostAndShadow(benchmark::State& state) {
    auto backend = bench::OpenBenchWindow(state, g_Display);
    if (!backend) return;
    std::map<std::string, std::vector<double>> ms;
    {
        eng::Engine engine;
        if (!engine.Scenes().Load("TestRoom")) {
            state.SkipWithError("TestRoom did not load");
            return;
        }
        const eng::RenderSettings shipped = engine.GetSubsystem<eng::RenderSystem>().Settings();
        eng::GameObject* player = eng::GameObject::Find("Player");
        auto frame = [&] {
            backend->PumpEvents();
            engine.Step(1.0f / 60);
            backend->Present();
            glFinish();
        };
        for (int i = 0; i < 30; ++i) frame();  // settled, everything uploaded
        int turn = 0;
        for (auto _ : state)
            for (int round = 0; round < kRounds; ++round)
                for (const Variant& v : kVariants) {
                    Apply(engine, shipped, v);
                    for (int i = 0; i < 10; ++i) frame();  // the aim blur fades in
                    for (int i = 0; i < kBlock; ++i, ++turn) {
                        if (player)
                            player->transform().SetEulerAngles({0, static_cast<float>(turn % 360), 0});
                        const auto t0 = std::chrono::steady_clock::now();
                        frame();
                        ms[v.key].push_back(
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                                .count());
                    }
                }
    }
    backend->Close();
    for (auto& [key, v] : ms) {
        double total = 0;
        for (double t : v) total += t;
        std::sort(v.begin(), v.end());
        Figures f;
        f.medianMs = v[v.size() / 2];
        f.p95Ms = v[std::min(v.size() - 1, v.size() * 95 / 100)];
        f.meanFps = total > 0 ? 1000.0 * static_cast<double>(v.size()) / total : 0;
        Results()[key] = f;
        state.counters[key + std::string("_median_ms")] = f.medianMs;
    }
}

BENCHMARK(BM_GlFrames_PostAndShadow)->Iterations(1)->Unit(benchmark::kMillisecond);

void Print(const char* what, const char* key) {
    auto it = Results().find(key);
    if (it == Results().end()) {
        std::printf("%-36s skipped\n", what);
        return;
    }
    const Figures& f = it->second;
    std::printf("%-36s median %7.3f ms (%6.1f fps)   p95 %7.3f ms   mean %6.1f fps\n", what, f.medianMs,
                f.medianMs > 0 ? 1000.0 / f.medianMs : 0.0, f.p95Ms, f.meanFps);
}

void Ratio(const char* what, const char* a, const char* b) {
    auto x = Results().find(a), y = Results().find(b);
    if (x == Results().end() || y == Results().end() || y->second.medianMs <= 0) return;
    std::printf("%-36s %6.2fx   (%+.3f ms)\n", what, x->second.medianMs / y->second.medianMs,
                x->second.medianMs - y->second.medianMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::BenchReport::Init(argc, argv, eng::LogLevel::Error)) return 1;
    // The quality setting comes from the settings store: a private one, so "high" is what runs.
    const auto data = std::filesystem::temp_directory_path() / "gloamwick-bench-post";
    std::filesystem::remove_all(data);
    setenv("GLOAMWICK_DATA_DIR", data.c_str(), 1);
    eng::Audio::UseDevice(false);
    XvfbDisplay display;
    g_Display = &display;
    bench::BenchReport report(
        "the same room in the same run without the post pass, and without the flashlight's shadow");
    report.RunBenchmarks();
    std::printf("\nTest room frames, 1280x720, Xvfb + Mesa (this run, %d frames of each)\n",
                kBlock * kRounds);
    Print("full: shadow, all post effects", "full");
    Print("peer: no post pass", "no post");
    Print("peer: no flashlight shadow", "no shadow");
    Ratio("post chain: full / no post", "full", "no post");
    Ratio("shadow: full / no shadow", "full", "no shadow");
    g_Display = nullptr;
    std::filesystem::remove_all(data);
    return report.ExitCode();
}
