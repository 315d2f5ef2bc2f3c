// What a held item's motion costs a frame: the equipment handler's step (delayed sounds and camera
// forces, the use-end check) and the motion springs (a physics step of state selection, offset, bob,
// sway and noise, then the frame's smoothing onto the pivot) for the flashlight held by a walking
// player. The peer is the same two springs stepped as plain structs, with the same forces added,
// without the component layer (no hub reads, no state rules, no transforms found by reference).
// The steady frame with a held item must make no heap allocation: counted here over every iteration,
// and over whole engine frames of the same scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/core/Spring.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentItem.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/EquipmentPhysicsHandler.h"
#include "game/items/Inventory.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"
#include "support/CountingAllocator.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

const char* kScene = R"({"name": "EquipmentFrame", "objects": [
  { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [40, 1, 40] } ] },
  { "template": "templates/player.json", "name": "Player", "position": [0, 0.05, 0] } ]})";

// The player on a floor with the flashlight in the hands and its beam on, walking.
struct HeldScene {
    eng::Engine engine;
    Tavrin::Player* player = nullptr;
    Tavrin::EquipmentHandler* handler = nullptr;
    Tavrin::EquipmentPhysicsHandler* motion = nullptr;

    bool Load() {
        if (!engine.Scenes().LoadFromText(kScene, "equipment_frame.json")) return false;
        eng::GameObject* o = eng::GameObject::Find("Player");
        player = o ? o->GetComponent<Tavrin::Player>() : nullptr;
        auto* manager = o ? o->GetComponent<Tavrin::EquipmentManager>() : nullptr;
        handler = manager ? manager->Handler() : nullptr;
        motion = handler ? handler->PhysicsHandler() : nullptr;
        if (!player || !motion) return false;
        const Tavrin::ItemData* data = Tavrin::ItemDatabase::Default()->GetItemData("Flashlight");
        if (!data || !player->Inventory()->AddItem(std::make_shared<Tavrin::SaveableItem>(*data, 1),
                                                   Tavrin::ItemContainerFlags::Hotbar))
            return false;
        engine.Run(1.5f, kDt);
        player->UseOnce.Try();  // the beam on
        engine.Run(1, kDt);
        player->Walk.ForceStart();
        player->Velocity.Set(eng::Vector3(0.6f, 0, 1.2f));
        player->LookInput.Set(eng::Vector2(2, -1));
        return handler->CurrentItem() && motion->Profile();
    }
    // Walking feet: the cycle goes on and a step ends every half second.
    void Walk(long frame) {
        player->MoveCycle.Set(static_cast<float>(frame % 30) / 30.0f);
        if (frame % 30 == 0) player->MoveCycleEnded.Send();
    }
};

void BM_HandlerAndSprings(benchmark::State& state) {
    HeldScene s;
    if (!s.Load()) {
        state.SkipWithError("the scene or the held item did not load");
        return;
    }
    long frame = 0;
    for (int i = 0; i < 120; ++i) {  // warm: every queue and list has grown to what it needs
        s.Walk(++frame);
        s.handler->OnUpdate();
        s.motion->OnFixedUpdate();
        s.motion->OnUpdate();
    }
    std::size_t allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        Tavrin::test::AllocationCounter counter;
        s.Walk(++frame);
        s.handler->OnUpdate();
        s.motion->OnFixedUpdate();
        s.motion->OnUpdate();
        allocations += counter.Count();
        ++frames;
    }
    benchmark::DoNotOptimize(s.motion->Pivot()->LocalPosition());
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

// The same two springs as plain structs: forces of the same size added, stepped and smoothed onto a
// transform each frame, with nothing looked up.
void BM_PlainSprings(benchmark::State& state) {
    eng::Engine engine;
    eng::GameObject& pivot = eng::CreateObject("Pivot");
    Tavrin::Spring position(Tavrin::Spring::Type::OverrideLocalPosition, &pivot.transform(), eng::Vector3(0));
    Tavrin::Spring rotation(Tavrin::Spring::Type::OverrideLocalRotation, &pivot.transform(), eng::Vector3(0));
    position.LerpSpeed = rotation.LerpSpeed = 25;
    position.Adjust(Tavrin::Spring::Data::Default());
    rotation.Adjust(Tavrin::Spring::Data::Default());
    long frame = 0;
    std::size_t allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        Tavrin::test::AllocationCounter counter;
        const float p = static_cast<float>(++frame % 30) / 30.0f * 3.14159265f;
        // Bob, look sway, strafe sway and the step kick, as the profile adds them.
        position.AddForce(eng::Vector3(-0.0003f * std::cos(p), 0.00045f * std::cos(2 * p), 0));
        rotation.AddForce(eng::Vector3(0.03f * std::cos(2 * p + 0.5f), 0.04f * std::cos(p + 0.5f), 0));
        position.AddForce(eng::Vector3(0.002f, 0.001f, 0.0005f));
        rotation.AddForce(eng::Vector3(-0.04f, -0.05f, -0.02f));
        if (frame % 30 == 0) rotation.AddForce(eng::Vector3(0.006f, 0, 0.003f), 2);
        rotation.StepPhysics();
        position.StepPhysics();
        rotation.StepFrame();
        position.StepFrame();
        allocations += counter.Count();
        ++frames;
    }
    benchmark::DoNotOptimize(pivot.transform().LocalPosition());
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

// Whole headless frames of the same scene, to show that nothing of the held item allocates in them.
void BM_SteadyFrame(benchmark::State& state) {
    HeldScene s;
    if (!s.Load()) {
        state.SkipWithError("the scene or the held item did not load");
        return;
    }
    long frame = 0;
    for (int i = 0; i < 120; ++i) {
        s.Walk(++frame);
        s.engine.Step(kDt);
    }
    std::size_t allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        Tavrin::test::AllocationCounter counter;
        s.Walk(++frame);
        s.engine.Step(kDt);
        allocations += counter.Count();
        ++frames;
    }
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["held"] = s.handler->CurrentItem() != nullptr;
}

BENCHMARK(BM_HandlerAndSprings)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_PlainSprings)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("gloamwick-bench-equipment-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("GLOAMWICK_DATA_DIR", dir.c_str(), 1);
    bench::BenchReport r(
        "the same two springs stepped as plain structs, without the component layer (BM_PlainSprings)");
    const bool ok = r.RunBenchmarks(argc, argv);
    if (ok) {
        const double held = r.Us("BM_HandlerAndSprings");
        const double plain = r.Us("BM_PlainSprings");
        if (held > 0 && plain > 0)
            std::printf(
                "\nhandler step + motion springs: %.3f us a frame, %.1f x the plain springs (%.3f us)\n",
                held, held / plain, plain);
        if (const double frame = r.Us("BM_SteadyFrame"); frame > 0)
            std::printf("whole steady frame with the flashlight held: %.1f us\n", frame);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? r.ExitCode() : 1;
}
