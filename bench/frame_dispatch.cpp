// Cost of dispatching OnUpdate to 10,000 components in one scene, per component and frame, against a
// bare loop of virtual calls over the same number of heap objects measured in the same run. Both
// sides hold the same kinds of object in the same shuffled order: one kind, and four (where the
// processor cannot guess the next call's target). The peer's kinds are made where the optimiser cannot
// see which one an object is, so its calls are real indirect calls as the engine's are (one kind known
// at compile time would be devirtualised into a plain loop).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/scene/Instantiate.h"

// The peer's objects: outside the anonymous namespace, so that the compiler cannot know every class
// that derives from Updatable and turn the calls into a switch over the kinds it can see.
namespace bench_peer {

struct Updatable {
    virtual ~Updatable() = default;
    virtual void OnUpdate() = 0;
    float value = 1;
};
struct Spinner : Updatable {
    void OnUpdate() override { value += 0.5f; }
};
struct Shrinker : Updatable {
    void OnUpdate() override { value *= 0.999f; }
};
struct Blinker : Updatable {
    void OnUpdate() override { value = -value; }
};
struct Counter : Updatable {
    int count = 0;
    void OnUpdate() override { ++count; }
};

std::unique_ptr<Updatable> Make(int kind) {
    switch (kind) {
        case 0:
            return std::make_unique<Spinner>();
        case 1:
            return std::make_unique<Shrinker>();
        case 2:
            return std::make_unique<Blinker>();
        default:
            return std::make_unique<Counter>();
    }
}

}  // namespace bench_peer

namespace {

constexpr int kComponents = 10000;
constexpr double kGoalNs = 10;

// The same four bodies as components.
class Spinner : public eng::Component {
public:
    float value = 1;
    void OnUpdate() override { value += 0.5f; }
};
class Shrinker : public eng::Component {
public:
    float value = 1;
    void OnUpdate() override { value *= 0.999f; }
};
class Blinker : public eng::Component {
public:
    float value = 1;
    void OnUpdate() override { value = -value; }
};
class Counter : public eng::Component {
public:
    int count = 0;
    void OnUpdate() override { ++count; }
};

// Which kind each object is: as many of each, in an order fixed by the seed, the same for both.
std::vector<int> Kinds(int count) {
    std::vector<int> kinds(kComponents);
    for (int i = 0; i < kComponents; ++i) kinds[static_cast<size_t>(i)] = i % count;
    std::shuffle(kinds.begin(), kinds.end(), std::mt19937(77));
    return kinds;
}

void BM_EngineFrame(benchmark::State& state) {
    eng::Engine engine;
    engine.Scenes().CreateEmpty("Bench");
    for (int kind : Kinds(static_cast<int>(state.range(0)))) {
        eng::GameObject& o = eng::CreateObject("Object");
        switch (kind) {
            case 0:
                o.AddComponent<Spinner>();
                break;
            case 1:
                o.AddComponent<Shrinker>();
                break;
            case 2:
                o.AddComponent<Blinker>();
                break;
            default:
                o.AddComponent<Counter>();
                break;
        }
    }
    engine.Step(1.0f / 60);  // starts
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_VirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<bench_peer::Updatable>> objects;
    for (int kind : Kinds(static_cast<int>(state.range(0)))) {
        benchmark::DoNotOptimize(kind);  // the optimiser must not follow the kind into Make
        objects.push_back(bench_peer::Make(kind));
    }
    for (auto _ : state) {
        for (auto& o : objects) o->OnUpdate();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated)->Arg(1)->Arg(4);
BENCHMARK(BM_VirtualLoop)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated)->Arg(1)->Arg(4);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport reporter(
        "a bare loop of virtual OnUpdate calls over 10,000 heap objects of one or four classes in "
        "shuffled order, the same order and bodies as the components, the classes hidden from the optimiser");
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    for (const char* kinds : {"1", "4"}) {
        const double engine = reporter.Ns(std::string("BM_EngineFrame/") + kinds) / kComponents;
        const double peer = reporter.Ns(std::string("BM_VirtualLoop/") + kinds) / kComponents;
        if (engine <= 0 || peer <= 0) continue;
        std::printf("\n%s kind(s): OnUpdate dispatch: %.2f ns per component per frame (goal < %.0f ns) %s\n",
                    kinds, engine, kGoalNs, bench::BenchReport::Verdict(engine < kGoalNs));
        std::printf(
            "%s kind(s): virtual-call loop: %.2f ns per object; the whole engine frame costs %.2fx that\n",
            kinds, peer, engine / peer);
    }
    return reporter.ExitCode();
}
