// Pooled objects handed out and taken back through the game's pool, against instantiating the same
// template and destroying it, in the same run. Goal: the pool at least 20x cheaper per object.
// Two templates: the pistol pick-up (content/templates/pickup_pistol.json: a body, a collider, the
// pick-up and three rendered parts), the heaviest thing the game might pool, and a surface-impact
// effect (particles, a sound source, a rendered decal), what the game pools most.
//
// A destroy only happens in the frame's destroy flush, so every iteration of both sides is one whole
// frame: ten objects handed out (or instantiated), all ten returned (or destroyed), then one engine
// Step. A third benchmark times the same frame in the same scene with nothing handed out; that frame
// cost is taken off both sides before dividing by ten, so the ratio compares the work done per object
// and not the frame around it; what a frame does more because of them (starts to flush, destroyed
// bodies still in the physics step until the flush) counts to that side. The instantiate side checks every
// frame that its copies were really freed, and both sides check at the end that the scene holds as many
// objects as when they began.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

#include "BenchReport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/world/ObjectPool.h"
#include "game/world/PoolableObject.h"
#include "game/world/PoolingManager.h"

namespace {

constexpr int kBatch = 10;  // objects a frame; the default pool of a template holds ten ready
constexpr double kGoalRatio = 20;
constexpr float kDt = 1.0f / 60;
const char* const kTemplate = "templates/pickup_pistol.json";
enum Kind { kPickup = 0, kImpact = 1 };
const char* const kKindNames[] = {"pistol pick-up", "impact effect"};

// The impact effect, built in code as the level's effect templates are not authored yet: a burst of
// particles, a sound, a decal quad.
eng::GameObject* MakeImpactTemplate() {
    eng::GameObject& o = eng::CreateObject("Impact Template");
    auto& ps = o.AddComponent<eng::ParticleSystem>();
    ps.loop = false;
    o.AddComponent<eng::AudioSource>();
    eng::GameObject& decal = eng::CreateObject("Decal", &o);
    decal.transform().SetLocalScale({0.1f, 0.1f, 0.1f});
    decal.AddComponent<eng::MeshRenderer>();
    o.SetActive(false);
    return &o;
}

eng::Vector3 Spot(int i) {
    return {static_cast<float>(i) * 0.5f, 1, 2};
}

// The same scene for all three: a pooling manager whose pool for the pick-up already exists, so the
// frame costs the same whichever side runs in it.
struct Room {
    eng::Engine engine;
    Tavrin::PoolingManager* manager = nullptr;
    eng::GameObject* pickup = nullptr;
    Tavrin::ObjectPool* pool = nullptr;

    explicit Room(int kind) {
        engine.Scenes().CreateEmpty("Bench");
        manager = &eng::CreateObject("Pools").AddComponent<Tavrin::PoolingManager>();
        pickup = kind == kImpact ? MakeImpactTemplate() : eng::Resources::LoadTemplate(kTemplate);
        if (!pickup) return;
        Tavrin::PoolableObject* first = manager->GetObject(pickup, Spot(0), eng::Quat::Identity());
        manager->ReleaseObject(first);
        pool = manager->FindPool(Tavrin::PoolingManager::TemplatePoolId(*pickup));
        // One round of the instantiate side too, so that nothing loads lazily inside the timing.
        eng::Destroy(eng::Instantiate(*pickup, Spot(0), eng::Quat::Identity()));
        for (int i = 0; i < 3; ++i) engine.Step(kDt);
    }
    ~Room() { eng::Resources::ClearCache(); }  // the template goes while its engine is still here

    bool Ready(benchmark::State& state) const {
        if (pickup && pool) return true;
        state.SkipWithError("the template did not load");
        return false;
    }
    size_t Objects() { return engine.Scenes().Active()->ObjectCount(); }
};

void BM_PoolGetReturn(benchmark::State& state) {
    Room room(static_cast<int>(state.range(0)));
    if (!room.Ready(state)) return;
    const size_t before = room.Objects();
    const int copies = room.pool->CurrentSize();
    std::array<Tavrin::PoolableObject*, kBatch> out{};
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            out[i] = room.manager->GetObject(room.pickup, Spot(i), eng::Quat::Identity());
        for (auto* p : out) room.manager->ReleaseObject(p);
        room.engine.Step(kDt);
    }
    if (out[0] == nullptr) state.SkipWithError("the pool handed out nothing");
    if (room.pool->CurrentSize() != copies || room.pool->InUseCount() != 0 || room.Objects() != before)
        state.SkipWithError("the pool grew or kept copies out");
}

void BM_InstantiateDestroy(benchmark::State& state) {
    Room room(static_cast<int>(state.range(0)));
    if (!room.Ready(state)) return;
    const size_t before = room.Objects();
    for (auto _ : state) {
        eng::Ref<eng::GameObject> first;
        for (int i = 0; i < kBatch; ++i) {
            eng::GameObject* copy = eng::Instantiate(*room.pickup, Spot(i), eng::Quat::Identity());
            if (i == 0) first.Reset(copy);
            eng::Destroy(copy);
        }
        room.engine.Step(kDt);
        // Empty once the frame's flush has freed the copy; a copy still here was never destroyed.
        if (first) {
            state.SkipWithError("a destroyed copy outlived its frame");
            break;
        }
    }
    if (room.Objects() != before) state.SkipWithError("copies were left in the scene");
}

void BM_FrameOnly(benchmark::State& state) {
    Room room(static_cast<int>(state.range(0)));
    if (!room.Ready(state)) return;
    for (auto _ : state) room.engine.Step(kDt);
}

BENCHMARK(BM_PoolGetReturn)
    ->Arg(kPickup)
    ->Arg(kImpact)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::Repeated);
BENCHMARK(BM_InstantiateDestroy)
    ->Arg(kPickup)
    ->Arg(kImpact)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::Repeated);
BENCHMARK(BM_FrameOnly)->Arg(kPickup)->Arg(kImpact)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport reporter(
        "instantiating the same template and destroying it, a frame of ten at a time, the frame's own cost "
        "taken off both sides");
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    for (int kind : {kPickup, kImpact}) {
        const std::string arg = "/" + std::to_string(kind);
        const double pooled = reporter.Us("BM_PoolGetReturn" + arg),
                     made = reporter.Us("BM_InstantiateDestroy" + arg),
                     frame = reporter.Us("BM_FrameOnly" + arg);
        if (pooled <= 0 || made <= 0 || frame <= 0) continue;
        const double pooledEach = (pooled - frame) / kBatch, madeEach = (made - frame) / kBatch;
        std::printf("\n%s, %d a frame, the frame's own %.2f us taken off:\n", kKindNames[kind], kBatch,
                    frame);
        std::printf("pool get + return: %.3f us; instantiate + destroy: %.3f us\n", pooledEach, madeEach);
        if (pooledEach <= 0) {
            std::printf("pool cost lost in the frame's noise; run again (goal %.0fx) NOT MET\n", kGoalRatio);
            continue;
        }
        const double ratio = madeEach / pooledEach;
        std::printf("pool %.1fx cheaper than instantiate + destroy (goal at least %.0fx) %s\n", ratio,
                    kGoalRatio, bench::BenchReport::Verdict(ratio >= kGoalRatio));
    }
    return reporter.ExitCode();
}
