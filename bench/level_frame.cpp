// A headless steady frame of the real level (physics, animation, the crowd, the props, the player,
// the interface's canvas and the game manager) with the ghost chasing a player who waits behind
// the shut office door, so that it keeps planning towards him without reaching him. The peer is the
// same frame with the ghost removed; more ghosts (copies of the level's own) give the cost per
// ghost. Heap allocations of the steady frames are counted. Goal: the whole frame under 1 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchReport.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/world/GhostController.h"
#include "support/CountingAllocator.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kGoalFrameMs = 1.0;
constexpr float kWarmUpSeconds = 4;  // the chase well under way
const eng::Vector3 kOffice(14.0f, 0.0f, 3.2f);  // behind the shut key door, next to the ghost's store

void BM_LevelFrame(benchmark::State& state) {
    const int ghosts = static_cast<int>(state.range(0));
    eng::Random::Seed(5);
    eng::Engine engine;
    eng::Screen::SetSize(1280, 720);
    eng::Audio::UseDevice(false);
    if (!engine.Scenes().Load("InGame_Gloamwick2")) {
        state.SkipWithError("the level did not load");
        return;
    }
    engine.Run(2, kDt);
    eng::GameObject* ghost = eng::GameObject::Find("GameObjectHatman");
    eng::GameObject* player = eng::GameObject::Find("Player");
    if (!ghost || !player) {
        state.SkipWithError("the level has no ghost or no player");
        return;
    }
    player->transform().SetPosition(kOffice);
    // Copies stand along the corridor and in the store, all within reach of the chase.
    for (int i = 1; i < ghosts; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(ghosts);
        const eng::Vector3 at =
            i % 2 ? eng::Vector3(3.0f + 17.0f * t, 0, 6.0f) : eng::Vector3(18.0f + t, 0, 1.0f + 2 * t);
        eng::Instantiate(*ghost, at, ghost->transform().Rotation(),
                         ghost->transform().Parent() ? &ghost->transform().Parent()->gameObject() : nullptr);
    }
    if (ghosts == 0) eng::Destroy(*ghost);
    engine.Run(kWarmUpSeconds, kDt);

    long frames = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        Tavrin::test::AllocationCounter counter;
        engine.Step(kDt);
        allocations += counter.Count();
        ++frames;
    }
    int chasing = 0;
    for (GhostController* g : eng::FindAll<GhostController>())
        chasing += g->Animator() && g->Animator()->GetCurrentStateName(0) == "run";
    state.counters["chasing"] = chasing;
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

BENCHMARK(BM_LevelFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gloamwick-bench-level-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("GLOAMWICK_DATA_DIR", dir.c_str(), 1);
    bench::BenchReport r("the same frame of the level with its ghost removed (BM_LevelFrame/0)");
    const bool ok = r.RunBenchmarks(argc, argv);
    if (ok) {
        const double peer = r.Ms("BM_LevelFrame/0");
        const double one = r.Ms("BM_LevelFrame/1");
        std::printf("\nlevel frame without the ghost: %.3f ms; with it chasing: %.3f ms (goal < %g ms) %s\n",
                    peer, one, kGoalFrameMs, bench::BenchReport::Verdict(one > 0 && one < kGoalFrameMs));
        for (int n : {1, 8, 64}) {
            const double frame = r.Ms("BM_LevelFrame/" + std::to_string(n));
            if (frame > 0)
                std::printf("%2d ghosts: frame %.3f ms, %.4f ms per ghost\n", n, frame, (frame - peer) / n);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? r.ExitCode() : 1;
}
