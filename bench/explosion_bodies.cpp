// One grenade's blast over 200 bodies (and 20 living targets among them) inside its 15 m reach:
// the overlap query, the fall-off damage, one push per body, the shake message and the ghost check.
// The peer is the overlap query alone, the part every blast needs to find what it reaches; the report
// gives what the blast adds per body, and the heap allocations of one blast.
// Goal: a whole blast under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "game/weapons/Explosion.h"
#include "support/CountingAllocator.h"

namespace {

constexpr int kBodies = 200;
constexpr double kGoalMs = 1;

std::string Scene() {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Floor"},
                       {"static", true},
                       {"position", {0, -0.5, 0}},
                       {"components", {{{"type", "eng::BoxCollider"}, {"size", {60, 1, 60}}}}}});
    objects.push_back(
        {{"name", "Blast"}, {"position", {0, 0.2, 0}}, {"components", {{{"type", "Tavrin::Explosion"}}}}});
    for (int i = 0; i < kBodies; ++i) {
        const float x = static_cast<float>(i % 20) - 9.5f, z = static_cast<float>(i / 20) - 4.5f;
        nlohmann::json components = {{{"type", "eng::RigidBody"}, {"mass", 2}},
                                     {{"type", "eng::BoxCollider"}, {"size", {0.4, 0.4, 0.4}}}};
        if (i % 10 == 0) {
            components.push_back({{"type", "Tavrin::LivingEntity"}});
            components.push_back({{"type", "Tavrin::GenericVitals"}, {"m_MaxHealth", 1e9}});
        }
        objects.push_back(
            {{"name", "Body" + std::to_string(i)}, {"position", {x, 0.2, z}}, {"components", components}});
    }
    return nlohmann::json{{"name", "Blast"}, {"objects", objects}}.dump();
}

struct World {
    eng::Engine engine;
    Tavrin::Explosion* explosion = nullptr;
};

World& TheWorld() {
    static World* w = nullptr;
    if (w) return *w;
    w = new World;
    w->engine.Scenes().LoadFromText(Scene(), "blast.json");
    w->engine.Step(0.02f);
    w->explosion = eng::GameObject::Find("Blast")->GetComponent<Tavrin::Explosion>();
    return *w;
}

void BM_Explosion(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.explosion) {
        state.SkipWithError("no blast");
        return;
    }
    w.explosion->Explode(nullptr);  // its buffers grow once
    Tavrin::test::AllocationCounter counter;
    long n = 0;
    for (auto _ : state) {
        w.explosion->Explode(nullptr);
        ++n;
    }
    state.counters["allocs/blast"] = n ? static_cast<double>(counter.Count()) / static_cast<double>(n) : 0;
}

void BM_OverlapOnly(benchmark::State& state) {
    World& w = TheWorld();
    std::vector<eng::Collider*> found;
    size_t count = 0;
    for (auto _ : state) count = eng::Physics::OverlapSphere(eng::Vector3(0, 0.2f, 0), 15, found);
    state.counters["colliders"] = static_cast<double>(count);
    (void)w;
}

BENCHMARK(BM_Explosion)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_OverlapOnly)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport r(
        "the blast's overlap query alone (the same 15 m sphere over the same 201 colliders)");
    if (!r.RunBenchmarks(argc, argv)) return 1;
    const double blast = r.Us("BM_Explosion"), overlap = r.Us("BM_OverlapOnly");
    if (blast > 0 && overlap > 0)
        std::printf(
            "blast over %d bodies: %.1f us, of which the query %.1f us; %.3f us per body beyond it "
            "(goal: a blast < %.0f ms) %s\n",
            kBodies, blast, overlap, (blast - overlap) / kBodies, kGoalMs,
            bench::BenchReport::Verdict(blast / 1000 < kGoalMs));
    return r.ExitCode();
}
