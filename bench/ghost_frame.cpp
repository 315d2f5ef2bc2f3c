// What the ghosts cost a frame: a headless steady frame (physics, animation with skinned poses, the
// crowd, the player) of a 40 m hall in which 1, 8 or 64 ghosts chase a player who is shut in a small
// room in its middle, so that they keep chasing without ever reaching him (the crowd's worst case: partial
// paths that it keeps planning again). The peer is the same frame
// without ghosts; the report gives the cost per ghost and the heap allocations of a steady frame.
// Goal: under 0.1 ms per chasing ghost.
#include <benchmark/benchmark.h>
#include <unistd.h>

// The counting operator new below is malloc underneath, so its free is the matching release; GCC
// cannot see that once it inlines them into this file's containers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "BenchReport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/world/GhostController.h"

namespace {

std::atomic<long> g_Allocations{0};

constexpr float kDt = 1.0f / 60.0f;
constexpr double kGoalPerGhostMs = 0.1;

nlohmann::json Box(const char* name, float x, float y, float z, float sx, float sy, float sz) {
    return {{"name", name},
            {"static", true},
            {"position", {x, y, z}},
            {"scale", {sx, sy, sz}},
            {"components", {{{"type", "eng::BoxCollider"}}}}};
}

// The hall, the closed room round the player and `ghosts` ghosts on a ring 8 m from him.
std::string Scene(int ghosts) {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(Box("Floor", 0, -0.1f, 0, 40, 0.2f, 40));
    objects.push_back(Box("RoomN", 0, 1.25f, 2.1f, 4.4f, 2.5f, 0.2f));
    objects.push_back(Box("RoomS", 0, 1.25f, -2.1f, 4.4f, 2.5f, 0.2f));
    objects.push_back(Box("RoomE", 2.1f, 1.25f, 0, 0.2f, 2.5f, 4.4f));
    objects.push_back(Box("RoomW", -2.1f, 1.25f, 0, 0.2f, 2.5f, 4.4f));
    objects.push_back({{"template", "templates/player.json"}, {"name", "Player"}, {"position", {0, 0, 0}}});
    for (int i = 0; i < ghosts; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(ghosts);
        const float r = 8.0f + 0.7f * static_cast<float>(i % 3);
        objects.push_back({{"template", "templates/ghost.json"},
                           {"name", "Ghost" + std::to_string(i)},
                           {"position", {r * std::cos(a), 0, r * std::sin(a)}}});
    }
    return nlohmann::json{{"name", "GhostFrame"}, {"objects", objects}}.dump();
}

void BM_Frame(benchmark::State& state) {
    const int ghosts = static_cast<int>(state.range(0));
    eng::Engine engine;
    if (!engine.Scenes().LoadFromText(Scene(ghosts), "ghost_frame.json")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    engine.Run(3, kDt);  // all of them well into the chase, pressed against the room's walls
    int chasing = 0;
    for (GhostController* g : eng::FindAll<GhostController>())
        chasing += g->Animator() && g->Animator()->GetCurrentStateName(0) == "run";
    const long before = g_Allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Step(kDt);
        ++frames;
    }
    state.counters["chasing"] = chasing;
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(g_Allocations.load() - before) / static_cast<double>(frames) : 0;
}

BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

}  // namespace

// Every heap allocation of the program is counted.
void* operator new(std::size_t n) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gloamwick-bench-ghost-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("GLOAMWICK_DATA_DIR", dir.c_str(), 1);
    bench::BenchReport r("the same frame with no ghosts (BM_Frame/0)");
    const bool ok = r.RunBenchmarks(argc, argv);
    if (ok) {
        const double peer = r.Ms("BM_Frame/0");
        std::printf("\nframe without ghosts: %.3f ms\n", peer);
        for (int n : {1, 8, 64}) {
            const double frame = r.Ms("BM_Frame/" + std::to_string(n));
            if (frame <= 0) continue;
            const double each = (frame - peer) / n;
            std::printf("%2d chasing ghosts: frame %.3f ms, %.4f ms per ghost (goal < %g ms) %s\n", n, frame,
                        each, kGoalPerGhostMs, bench::BenchReport::Verdict(each < kGoalPerGhostMs));
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? r.ExitCode() : 1;
}
