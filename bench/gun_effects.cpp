// Impact effects taken from the surface manager's pools against the same effect copied from its
// prepared template and thrown away for every hit (the pools' gain: the spawn itself is timed, eight
// a frame, the frames between are not); and the heap allocations of a
// steady test-room frame while the rifle fires full automatic (bullet hits, tracers, flashes,
// casings, sounds). Goals: pooled effects at least 5x cheaper than copies; 0 allocations a frame.
// Both sides look the surface up and leave its mark, as every hit does; only the effect object
// differs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchReport.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentItem.h"
#include "game/items/Inventory.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"
#include "game/weapons/Gun.h"
#include "game/world/ISurfaceDecals.h"
#include "game/world/SurfaceEffect.h"
#include "game/world/SurfaceManager.h"
#include "support/CountingAllocator.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSpawnsPerFrame = 8;  // a shotgun blast a frame
constexpr double kGoalGain = 5;
double g_FullAutoAllocsPerFrame = -1;

struct Range {
    eng::Engine engine;
    eng::RayHit hit;
    eng::GameObject* prepared = nullptr;  // an effect object made the way the pools make theirs
};

Range& TheRange() {
    static Range* r = nullptr;
    if (r) return *r;
    r = new Range;
    r->engine.Scenes().LoadFromText(R"({"name": "Impacts", "objects": [
        { "name": "Surfaces", "components": [ { "type": "Tavrin::PoolingManager" },
            { "type": "Tavrin::SurfaceManager", "m_DefaultSurface": "concrete" } ] },
        { "name": "Plank", "components": [ { "type": "eng::BoxCollider" },
            { "type": "eng::MeshRenderer", "mesh": "box", "material": { "texture": "wood" } } ] } ]})",
                                    "impacts.json");
    r->engine.Step(kDt);
    r->hit.collider = eng::GameObject::Find("Plank")->GetComponent<eng::Collider>();
    r->hit.point = eng::Vector3(0, 0.5f, 0);
    r->hit.normal = eng::Vector3(0, 1, 0);
    const Tavrin::SurfaceInfo* wood = Tavrin::SurfaceManager::GetSurfaceInfo(r->hit);
    auto& prepared = eng::CreateObject("Prepared");
    prepared.AddComponent<Tavrin::SurfaceEffect>().Init(wood->BulletHitEffect.AudioEffect,
                                                        wood->BulletHitEffect.VisualEffect.Get(), false);
    prepared.SetActive(false);
    r->prepared = &prepared;
    return *r;
}

void BM_PooledImpact(benchmark::State& state) {
    Range& r = TheRange();
    Tavrin::test::AllocationCounter counter;
    int n = 0;
    for (auto _ : state) {
        Tavrin::SurfaceManager::SpawnEffect(r.hit, Tavrin::SurfaceEffects::BulletHit, 1);
        if (++n % kSpawnsPerFrame == 0) {
            // The frames in between (live effects, sounds, destroying copies) are not timed.
            state.PauseTiming();
            r.engine.Step(kDt);
            state.ResumeTiming();
        }
    }
    state.counters["allocs/hit"] = n ? static_cast<double>(counter.Count()) / static_cast<double>(n) : 0;
}

void BM_CopiedImpact(benchmark::State& state) {
    Range& r = TheRange();
    Tavrin::test::AllocationCounter counter;
    int n = 0;
    for (auto _ : state) {
        // The same work as a pooled hit around the copy: the surface is looked up and marked.
        const Tavrin::SurfaceInfo* surface = Tavrin::SurfaceManager::GetSurfaceInfo(r.hit);
        eng::GameObject* copy = eng::Instantiate(*r.prepared, r.hit.point, eng::Quaternion(1, 0, 0, 0));
        copy->SetActive(true);
        copy->GetComponent<Tavrin::SurfaceEffect>()->Play(1);
        Tavrin::ISurfaceDecals::Spawn(r.hit, Tavrin::SurfaceEffects::BulletHit, surface);
        eng::Destroy(copy);
        if (++n % kSpawnsPerFrame == 0) {
            // The frames in between (live effects, sounds, destroying copies) are not timed.
            state.PauseTiming();
            r.engine.Step(kDt);
            state.ResumeTiming();
        }
    }
    state.counters["allocs/hit"] = n ? static_cast<double>(counter.Count()) / static_cast<double>(n) : 0;
}

// The test room's frame with the rifle held and its trigger down the whole time (rounds never run
// out, so the fire never stops for a reload).
void BM_FullAutoFrame(benchmark::State& state) {
    eng::Random::Seed(3);
    eng::Screen::SetSize(1280, 720);
    eng::Audio::UseDevice(false);
    auto engine = std::make_unique<eng::Engine>();
    if (!engine->Scenes().Load("TestRoom")) {
        state.SkipWithError("TestRoom did not load");
        return;
    }
    auto* player = eng::GameObject::Find("Player")->GetComponent<Tavrin::Player>();
    const Tavrin::ItemData* rifle = Tavrin::ItemDatabase::Default()->GetItemData("Rifle");
    player->Inventory()->AddItem(std::make_shared<Tavrin::SaveableItem>(*rifle, 1),
                                 Tavrin::ItemContainerFlags::Hotbar);
    for (int i = 0; i < 120; ++i) engine->Step(kDt);
    auto* gun = dynamic_cast<Tavrin::Gun*>(player->ActiveEquipmentItem.Get().get());
    if (!gun) {
        state.SkipWithError("the rifle is not in the hands");
        return;
    }
    gun->m_Ammo.NeedAmmoToUse = false;
    auto frame = [&] {
        player->UseContinuously.Try();
        engine->Step(kDt);
    };
    for (int i = 0; i < 600; ++i) frame();  // every pool and buffer has been through a full cycle
    Tavrin::test::AllocationCounter counter;
    const int shotsBefore = gun->continuouslyUsedTimes;
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // Read before the counters' own map allocates.
    const double allocs = static_cast<double>(counter.Count());
    g_FullAutoAllocsPerFrame = frames ? allocs / static_cast<double>(frames) : 0;
    state.counters["allocs/frame"] = g_FullAutoAllocsPerFrame;
    state.counters["shots/frame"] =
        frames ? static_cast<double>(gun->continuouslyUsedTimes - shotsBefore) / static_cast<double>(frames)
               : 0;
}

BENCHMARK(BM_PooledImpact)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_CopiedImpact)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_FullAutoFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport r(
        "an impact effect copied from the same prepared object, played and destroyed for every hit, "
        "with the same surface lookup and mark");
    if (!r.RunBenchmarks(argc, argv)) return 1;
    const double pooled = r.Us("BM_PooledImpact"), copied = r.Us("BM_CopiedImpact");
    if (pooled > 0 && copied > 0)
        std::printf("impact effect: pooled %.2f us, copied %.2f us, gain %.1fx (goal >= %.0fx) %s\n", pooled,
                    copied, copied / pooled, kGoalGain,
                    bench::BenchReport::Verdict(copied / pooled >= kGoalGain));
    if (g_FullAutoAllocsPerFrame >= 0)
        std::printf("full-auto frame: %.3f heap allocations a frame (goal 0) %s\n", g_FullAutoAllocsPerFrame,
                    bench::BenchReport::Verdict(g_FullAutoAllocsPerFrame == 0));
    return r.ExitCode();
}
