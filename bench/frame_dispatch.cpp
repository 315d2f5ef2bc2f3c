// Cost of dispatching OnUpdate to 10,000 components in one scene, per component and frame, against a
// bare loop of virtual calls over the same number of heap objects measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/scene/Instantiate.h"

namespace {

constexpr int kComponents = 10000;
constexpr double kGoalNs = 10;

class Spinner : public eng::Component {
public:
    float angle = 0;
    void OnUpdate() override { angle += 0.5f; }
};

// The peer: what a hand-written game loop over the same objects would cost.
struct Updatable {
    virtual ~Updatable() = default;
    virtual void OnUpdate() = 0;
};
struct PlainSpinner : Updatable {
    float angle = 0;
    void OnUpdate() override { angle += 0.5f; }
};

void BM_EngineFrame(benchmark::State& state) {
    eng::Engine engine;
    engine.Scenes().CreateEmpty("Bench");
    std::vector<Spinner*> spinners;
    for (int i = 0; i < kComponents; ++i)
        spinners.push_back(&eng::CreateObject("Spinner").AddComponent<Spinner>());
    engine.Step(1.0f / 60);  // starts
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(spinners[0]->angle);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_VirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> objects;
    for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& o : objects) o->OnUpdate();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_VirtualLoop)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport reporter;
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    const double engine = reporter.Ns("BM_EngineFrame") / kComponents;
    const double peer = reporter.Ns("BM_VirtualLoop") / kComponents;
    if (engine > 0 && peer > 0) {
        std::printf("\nOnUpdate dispatch: %.2f ns per component per frame (goal < %.0f ns) %s\n", engine,
                    kGoalNs, bench::BenchReport::Verdict(engine < kGoalNs));
        std::printf("bare virtual-call loop: %.2f ns per object; the whole engine frame costs %.2fx that\n",
                    peer, engine / peer);
    }
    return 0;
}
