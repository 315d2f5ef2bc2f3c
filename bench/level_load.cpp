// Loading the level to its first playable frame, blocking against in the background. The blocking
// load (the peer) does everything in one frame; the background load reads and parses the scene and
// its templates on a worker and builds a few objects per frame (a root, or one child of a root), so
// the game thread keeps drawing (the loading screen's bar). The report gives the time to the first
// playable frame for both, and for the background load the frames it took and the longest
// game-thread frame of the load. Goal: no background-load frame over 50 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kGoalStallMs = 50;
constexpr const char* kLevel = "InGame_Gloamwick2";
using Clock = std::chrono::steady_clock;

// Of the last background run, for the summary.
double g_Longest = 0, g_Activation = 0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_Blocking(benchmark::State& state) {
    for (auto _ : state) {
        eng::Engine engine;
        if (!engine.Scenes().Load(kLevel)) {
            state.SkipWithError("the level did not load");
            return;
        }
        engine.Step(kDt);  // the starts: the first playable frame
    }
}

void BM_Background(benchmark::State& state) {
    double longest = 0, loadFrames = 0, activation = 0;
    for (auto _ : state) {
        eng::Engine engine;
        auto op = engine.Scenes().LoadAsync(kLevel);
        long frames = 0;
        while (!op->IsDone()) {
            const auto t0 = Clock::now();
            engine.Step(kDt);
            const double ms = Ms(Clock::now() - t0);
            if (op->IsDone())
                activation = std::max(activation, ms);
            else
                longest = std::max(longest, ms);
            ++frames;
        }
        if (op->Failed()) {
            state.SkipWithError("the level did not load");
            return;
        }
        engine.Step(kDt);
        loadFrames = static_cast<double>(frames);
    }
    g_Longest = longest;
    g_Activation = activation;
    state.counters["longest_build_frame_ms"] = longest;
    state.counters["activation_frame_ms"] = activation;
    state.counters["frames"] = loadFrames;
}

BENCHMARK(BM_Blocking)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Background)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gloamwick-bench-level-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("GLOAMWICK_DATA_DIR", dir.c_str(), 1);
    if (!std::getenv("GLOAMWICK_CONTENT_DIR"))
        ::setenv("GLOAMWICK_CONTENT_DIR", (std::string(GLOAMWICK_SOURCE_DIR) + "/content").c_str(), 1);
    bench::BenchReport r("the blocking load of the same level (BM_Blocking)");
    const bool ok = r.RunBenchmarks(argc, argv);
    if (ok) {
        const double blocking = r.Ms("BM_Blocking"), background = r.Ms("BM_Background");
        std::printf("\nblocking load to the first playable frame: %.1f ms (all of it one frame)\n", blocking);
        std::printf("background load to the first playable frame: %.1f ms (%.2fx the blocking load)\n",
                    background, blocking > 0 ? background / blocking : 0);
        const double longest = g_Longest, activation = g_Activation;
        std::printf("longest game-thread frame while loading: %.1f ms (goal < %g ms) %s\n", longest,
                    kGoalStallMs, bench::BenchReport::Verdict(longest < kGoalStallMs));
        std::printf("activation frame (starts, nav mesh, physics): %.1f ms (goal < %g ms) %s\n", activation,
                    kGoalStallMs, bench::BenchReport::Verdict(activation < kGoalStallMs));
    }
    fs::remove_all(dir);
    return r.ExitCode();
}
