// The headless frame of a 5,000-object scene: 250 props of 20 objects each (a root with a box
// collider, four parts of three pieces, a lamp arm three deep), 13 boxes drawn per prop, ten point
// lights, a camera; ten props turn every frame, the rest stand still. Three forms of the same frame:
//   peer: world poses walked up the parent chain on every query and the frame's draw list built
//         every frame, as the engine did before it kept poses and left headless drawing out;
//   cached poses, draw list still built every frame (what a windowed frame pays before the GL);
//   cached poses, headless (the draw list built only when someone reads it): the goal, under 0.3 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kGoalMs = 0.3;
constexpr int kProps = 250, kTurning = 10;

nlohmann::json Drawn(const std::string& name, float x, float y, float z, float s) {
    return {{"name", name},
            {"position", {x, y, z}},
            {"scale", {s, s, s}},
            {"components", {{{"type", "eng::MeshRenderer"}, {"mesh", "box"}}}}};
}

nlohmann::json Prop(int i) {
    nlohmann::json parts = nlohmann::json::array();
    for (int p = 0; p < 4; ++p) {
        nlohmann::json pieces = nlohmann::json::array();
        for (int k = 0; k < 3; ++k)
            pieces.push_back(Drawn("Piece" + std::to_string(k), 0.2f * static_cast<float>(k), 0.3f, 0, 0.2f));
        parts.push_back({{"name", "Part" + std::to_string(p)},
                         {"position", {p % 2 ? 0.4f : -0.4f, 0.5f, p / 2 ? 0.4f : -0.4f}},
                         {"rotation", {0, 20.0f * static_cast<float>(p), 0}},
                         {"children", pieces}});
    }
    parts.push_back({{"name", "Lamp"},
                     {"position", {0, 1, 0}},
                     {"children",
                      {{{"name", "Arm"},
                        {"position", {0, 0.5f, 0.2f}},
                        {"rotation", {30, 0, 0}},
                        {"children", {Drawn("Bulb", 0, 0.3f, 0, 0.1f)}}}}}});
    const float x = static_cast<float>(i % 16) * 3.0f - 24, z = static_cast<float>(i / 16) * 3.0f + 2;
    return {{"name", "Prop" + std::to_string(i)},
            {"position", {x, 0, z}},
            {"components", {{{"type", "eng::BoxCollider"}}}},
            {"children", parts}};
}

std::string Scene() {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 1.6f, 0}},
                       {"components", {{{"type", "eng::Camera"}}}}});
    for (int l = 0; l < 10; ++l)
        objects.push_back(
            {{"name", "Light" + std::to_string(l)},
             {"position",
              {static_cast<float>(l % 5) * 10.0f - 20, 2.5f, static_cast<float>(l / 5) * 20.0f + 10}},
             {"components", {{{"type", "eng::Light"}, {"lightType", "point"}, {"range", 8}}}}});
    for (int i = 0; i < kProps; ++i) objects.push_back(Prop(i));
    return nlohmann::json{{"name", "TransformCache"}, {"objects", objects}}.dump();
}

int CountObjects(const eng::GameObject& o) {
    int n = 1;
    for (auto& c : o.Children()) n += CountObjects(*c);
    return n;
}

enum class Form { Uncached, CachedBuilt, CachedHeadless };

void BM_HeadlessFrame(benchmark::State& state) {
    const Form form = static_cast<Form>(state.range(0));
    eng::Engine engine;
    if (!engine.Scenes().LoadFromText(Scene(), "transform_cache.json")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    eng::Transform::SetWorldCacheEnabled(form != Form::Uncached);
    engine.Run(0.5f, kDt);
    std::vector<eng::Transform*> turning;
    int objects = 0;
    for (auto& root : engine.Scenes().Active()->Roots()) {
        objects += CountObjects(*root);
        if (root->Name().rfind("Prop", 0) == 0 && static_cast<int>(turning.size()) < kTurning)
            turning.push_back(&root->transform());
    }
    auto& render = engine.GetSubsystem<eng::RenderSystem>();
    int drawn = 0;
    for (auto _ : state) {
        for (eng::Transform* t : turning) t->Rotate({0, 1, 0});
        engine.Step(kDt);
        if (form != Form::CachedHeadless) drawn = render.LastFrame().renderers;
    }
    eng::Transform::SetWorldCacheEnabled(true);
    state.counters["objects"] = objects;
    state.counters["drawn"] = form != Form::CachedHeadless ? drawn : render.LastFrame().renderers;
}

BENCHMARK(BM_HeadlessFrame)
    ->Arg(static_cast<int>(Form::Uncached))
    ->Arg(static_cast<int>(Form::CachedBuilt))
    ->Arg(static_cast<int>(Form::CachedHeadless))
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("gloamwick-bench-transform-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("GLOAMWICK_DATA_DIR", dir.c_str(), 1);
    bench::BenchReport r(
        "the same frame with poses walked up the parent chain at every query and the draw list built every "
        "frame (BM_HeadlessFrame/0)");
    const bool ok = r.RunBenchmarks(argc, argv);
    if (ok) {
        const double peer = r.Ms("BM_HeadlessFrame/0"), built = r.Ms("BM_HeadlessFrame/1"),
                     headless = r.Ms("BM_HeadlessFrame/2");
        std::printf("\npeer, uncached and built:     %.3f ms\n", peer);
        if (built > 0)
            std::printf("cached poses, list built:     %.3f ms (%.1fx faster)\n", built, peer / built);
        if (headless > 0)
            std::printf("cached poses, headless frame: %.3f ms (%.1fx faster; goal < %g ms) %s\n", headless,
                        peer / headless, kGoalMs, bench::BenchReport::Verdict(headless < kGoalMs));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? r.ExitCode() : 1;
}
