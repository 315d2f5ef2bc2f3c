// Cost of the in-game interface per frame, headless: laying out every canvas of the shipped
// interface template (HUD, touch controls, panels) and building its draw list, against the same
// for a canvas holding one image, measured in the same run. Also counts the heap allocations of one
// steady HUD frame (the goal is none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "support/CountingAllocator.h"

namespace {

constexpr const char* kHud = R"({"name": "HudBench", "objects": [
  {"name": "Floor", "static": true, "position": [0, -0.5, 0],
   "components": [{"type": "eng::BoxCollider", "size": [20, 1, 20]}]},
  {"template": "templates/player.json", "name": "Player"},
  {"template": "templates/interface.json", "name": "Interface"}]})";
constexpr const char* kPeer = R"({"name": "PeerBench", "objects": [
  {"name": "Canvas", "components": [{"type": "eng::Canvas"}],
   "children": [{"name": "Image", "components": [{"type": "eng::UiRect"}, {"type": "eng::Image"}]}]}]})";

std::size_t g_SteadyAllocations = 0;
int g_HudQuads = 0;

void Run(benchmark::State& state, const char* scene, bool touch) {
    eng::Screen::SetTouchControls(touch);
    eng::Engine engine;
    eng::Input::Feed().SetScreen(2400, 1080);
    if (!engine.Scenes().LoadFromText(scene, "bench.json")) {
        state.SkipWithError("scene did not load");
        return;
    }
    for (int i = 0; i < 240; ++i) engine.Step(1.0f / 60);  // the fader and the first fades are over
    auto& ui = engine.GetSubsystem<eng::UiSystem>();
    for (auto _ : state) {
        ui.Refresh();
        ui.Render();
        benchmark::DoNotOptimize(ui.LastDrawn());
    }
    ui.Refresh();
    ui.Render();
    if (scene == kHud) {
        {
            Tavrin::test::AllocationCounter counter;
            ui.Refresh();
            ui.Render();
            g_SteadyAllocations = counter.Count();
        }
        g_HudQuads = static_cast<int>(ui.LastDrawn().Quads().size());
    }
    eng::Screen::SetTouchControls(false);
}

void BM_HudLayoutAndDrawList(benchmark::State& state) {
    Run(state, kHud, state.range(0) != 0);
}
void BM_OneImageCanvas(benchmark::State& state) {
    Run(state, kPeer, false);
}

BENCHMARK(BM_HudLayoutAndDrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_OneImageCanvas)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport reporter("one canvas holding a single image, laid out and drawn the same way");
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    const double peer = reporter.Us("BM_OneImageCanvas");
    for (int touch : {0, 1}) {
        const double hud = reporter.Us("BM_HudLayoutAndDrawList/" + std::to_string(touch));
        if (hud <= 0 || peer <= 0) continue;
        std::printf(
            "\nHUD%s at 2400x1080: %.1f us a frame for layout and draw list, %.1fx a one-image canvas\n",
            touch ? " with touch controls" : "", hud, hud / peer);
    }
    std::printf("last HUD frame: %d quads, %zu heap allocations in a steady frame (goal 0) %s\n", g_HudQuads,
                g_SteadyAllocations, bench::BenchReport::Verdict(g_SteadyAllocations == 0));
    return reporter.ExitCode();
}
