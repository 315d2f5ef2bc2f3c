// Cost of dispatching OnUpdate to 10,000 components in one scene, per component and frame, against a
// bare loop of virtual calls over the same number of heap objects measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_VirtualLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.error_occurred) continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_Medians[name] = r.GetAdjustedRealTime() * 1e3;  // microseconds to nanoseconds
            else if (r.run_type == Run::RT_Iteration && !m_Medians.count(name))
                m_Medians[name] = r.GetAdjustedRealTime() * 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Ns(const std::string& name) const {
        auto it = m_Medians.find(name);
        return it == m_Medians.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> m_Medians;
};

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetConsoleLevel(eng::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.Ns("BM_EngineFrame") / kComponents;
    const double peer = reporter.Ns("BM_VirtualLoop") / kComponents;
    if (engine > 0 && peer > 0) {
        std::printf("\nOnUpdate dispatch: %.2f ns per component per frame (goal < %.0f ns) %s\n", engine,
                    kGoalNs, engine < kGoalNs ? "met" : "NOT MET");
        std::printf("bare virtual-call loop: %.2f ns per object; the whole engine frame costs %.2fx that\n",
                    peer, engine / peer);
    }
    benchmark::Shutdown();
    return 0;
}
