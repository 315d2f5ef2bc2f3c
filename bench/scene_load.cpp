// Loading a generated scene of 5,000 objects: read and parse, build the objects, activate them and run
// the first frame (the starts). The parse alone is measured in the same run to show its share.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchReport.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

// The generator and the object count in the report both use these two, so changing one keeps them
// in step.
constexpr int kRoots = 500;
constexpr int kChildren = 9;  // 500 rooms of 10 objects: 5,000
constexpr double kGoalMs = 50;

// The component on the generated props. Its fields mix a number, a flag, a string, a vector and a
// reference to another object, so the load has to handle more than plain numbers.
class Prop : public eng::Component {
public:
    float m_Speed = 1;
    bool m_Locked = false;
    std::string m_Label;
    eng::Vector3 m_Offset{0};
    eng::Ref<eng::GameObject> m_Next;
    // Not listed in Describe, so it is no field of the scene file; only OnStart changes it.
    int started = 0;
    void OnStart() override { ++started; }
    static void Describe(eng::TypeBuilder<Prop>& d) {
        // These names must match the keys Generate writes.
        d.Field("m_Speed", &Prop::m_Speed);
        d.Field("m_Locked", &Prop::m_Locked);
        d.Field("m_Label", &Prop::m_Label);
        d.Field("m_Offset", &Prop::m_Offset);
        d.Field("m_Next", &Prop::m_Next);
    }
};
// The same string as the "type" in the generated JSON.
ENG_REGISTER_TYPE(Prop, "bench::Prop");

// Writes the scene as text, rooms 10 units apart. Doubled braces are fmt's way to print a single
// one.
std::string Generate() {
    std::string s = "{ \"name\": \"Generated\", \"objects\": [\n";
    for (int r = 0; r < kRoots; ++r) {
        s += fmt::format("{{ \"name\": \"Room{}\", \"position\": [{}, 0, 0], \"children\": [\n", r, r * 10);
        for (int c = 0; c < kChildren; ++c) {
            // Prop 3, for example, gets position [1.5, 0.5, 0.75], a turn of 30, speed 4.5, locked
            // true and a reference to its sibling Prop4. Prop8, the last, gets no reference and no
            // trailing comma, which JSON forbids.
            s += fmt::format(
                "  {{ \"name\": \"Prop{}\", \"position\": [{}, 0.5, {}], \"rotation\": [0, {}, 0], "
                "\"scale\": [1, 2, 1],"
                " \"components\": [ {{ \"type\": \"bench::Prop\", \"m_Speed\": {}, \"m_Locked\": {}, "
                "\"m_Label\": \"prop {}\","
                " \"m_Offset\": [0, 1, 0]{} }} ] }}{}\n",
                c, c * 0.5, c * 0.25, c * 10, 1.5 + c, c % 2 ? "true" : "false", c,
                c + 1 < kChildren ? fmt::format(", \"m_Next\": {{ \"ref\": \"../Prop{}\" }}", c + 1) : "",
                c + 1 < kChildren ? "," : "");
        }
        s += fmt::format("] }}{}\n", r + 1 < kRoots ? "," : "");
    }
    return s + "] }\n";
}

const std::string& ScenePath() {
    // The first call writes the file and later ones only return the path. The process id in the
    // name keeps runs side by side from sharing a file.
    static const std::string path = [] {
        const auto p =
            std::filesystem::temp_directory_path() / fmt::format("gloamwick-bench-{}.json", ::getpid());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone reads it.
        std::ofstream(p) << Generate();
        return p.string();
    }();
    return path;
}

void BM_ParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = eng::Resources::ReadJson(ScenePath());
        if (!doc) state.SkipWithError("scene file not readable");
        benchmark::DoNotOptimize(doc);
    }
}

void BM_LoadAndStart(benchmark::State& state) {
    // Made once outside the loop, so engine start-up is not counted as loading.
    eng::Engine engine;
    size_t objects = 0;
    for (auto _ : state) {
        if (!engine.Scenes().Load(ScenePath())) state.SkipWithError("scene did not load");
        // Inside the timing on purpose: the first frame runs the starts.
        engine.Step(1.0f / 60);
        state.PauseTiming();
        // Counted before the empty scene replaces the loaded one as the active scene.
        objects = engine.Scenes().Active()->ObjectCount();
        engine.Scenes().CreateEmpty("Empty");  // the old scene's teardown is not part of a load
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);
BENCHMARK(BM_LoadAndStart)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport reporter(
        "reading and parsing the same JSON file alone, to show its share of the load (no outside peer)");
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    const double parse = reporter.Ms("BM_ParseOnly"), load = reporter.Ms("BM_LoadAndStart");
    // Both figures are needed: the share below divides by load.
    if (parse > 0 && load > 0) {
        std::printf("\n%d-object scene: parse + create + start %.1f ms (goal < %.0f ms) %s\n",
                    kRoots * (kChildren + 1), load, kGoalMs, bench::BenchReport::Verdict(load < kGoalMs));
        std::printf("reading and parsing the JSON: %.1f ms, %.0f%% of the load\n", parse,
                    100.0 * parse / load);
    }
    std::error_code ec;
    // The error_code form does not throw, so a failed clean-up leaves the exit code alone.
    std::filesystem::remove(ScenePath(), ec);
    return reporter.ExitCode();
}
