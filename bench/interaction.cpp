// PlayerInteraction's per-frame search with 50 interactive objects inside the search sphere, against
// the plain form of the same search as bare physics queries (the overlap and a line-of-sight cast for
// every collider, no components) in the same run.
// Goal: the search stays under 20 microseconds per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/world/InteractiveObject.h"
#include "game/world/PlayerInteraction.h"

namespace {

constexpr int kObjects = 50;
constexpr double kGoalUs = 20;
constexpr float kEye = 1.6f;

struct Room {
    eng::Engine engine;
    Tavrin::Player* player = nullptr;
    Tavrin::PlayerInteraction* interaction = nullptr;
    eng::Transform* view = nullptr;
};

// Fifty small interactive boxes on a half shell 1-1.9 m in front of the eye, a dozen within the view
// angle, the nearest of them behind a screen; walls around so the casts have company in the broadphase.
void Build(Room& room) {
    room.engine.Scenes().CreateEmpty("Bench");
    auto& playerObject = eng::CreateObject("Player");
    playerObject.SetLayer(8);
    room.player = &playerObject.AddComponent<Tavrin::Player>();
    auto& viewObject = eng::CreateObject("View", &playerObject);
    viewObject.transform().SetLocalPosition({0, kEye, 0});
    auto& camera = viewObject.AddComponent<eng::Camera>();
    room.view = &viewObject.transform();
    room.interaction = &playerObject.AddComponent<Tavrin::PlayerInteraction>();
    room.interaction->m_WorldCamera.Reset(&camera);
    for (int i = 0; i < kObjects; ++i) {
        const float yaw = -80.0f + 160.0f * static_cast<float>(i) / (kObjects - 1);
        const float pitch = static_cast<float>(i % 5 - 2) * 12.0f;
        const float distance = 1.0f + 0.9f * static_cast<float>(i % 7) / 6.0f;
        const float y = yaw * 3.14159265f / 180, p = pitch * 3.14159265f / 180;
        auto& o = eng::CreateObject("Prop" + std::to_string(i));
        o.transform().SetPosition({distance * std::cos(p) * std::sin(y), kEye + distance * std::sin(p),
                                   distance * std::cos(p) * std::cos(y)});
        o.AddComponent<eng::BoxCollider>().size = {0.08f, 0.08f, 0.08f};
        o.AddComponent<Tavrin::InteractiveObject>();
    }
    struct Wall {
        eng::Vector3 position, size;
    };
    const Wall walls[] = {{{0, 1.5f, 3}, {6, 3, 0.2f}},
                          {{0, 1.5f, -3}, {6, 3, 0.2f}},
                          {{3, 1.5f, 0}, {0.2f, 3, 6}},
                          {{-3, 1.5f, 0}, {0.2f, 3, 6}},
                          {{0, -0.1f, 0}, {6, 0.2f, 6}},
                          // A screen right ahead hides the objects nearest the view direction, so the
                          // search has to look past several of them.
                          {{0, kEye, 0.6f}, {0.25f, 0.3f, 0.02f}}};
    for (const Wall& w : walls) {
        auto& o = eng::CreateObject("Wall");
        o.transform().SetPosition(w.position);
        o.AddComponent<eng::BoxCollider>().size = w.size;
    }
    // Starts, and one physics step so the world has taken in the new colliders.
    room.engine.Step(eng::Time::FixedDelta());
}

// Turns the view a little each frame so the chosen object changes now and then.
void Turn(Room& room, int frame) {
    room.view->SetLocalEulerAngles({0, static_cast<float>(frame % 40) - 20.0f, 0});
}

void BM_PlayerInteractionSearch(benchmark::State& state) {
    Room room;
    Build(room);
    int frame = 0;
    for (auto _ : state) {
        Turn(room, frame++);
        room.interaction->UpdateInteraction();
        benchmark::DoNotOptimize(room.player->RaycastData.Get());
    }
}

// The peer: the search done the plain way, as bare physics queries: the overlap (into a kept buffer,
// as the search does) and a line cast for every collider in it.
void BM_BareQueries(benchmark::State& state) {
    Room room;
    Build(room);
    int frame = 0;
    std::vector<eng::Collider*> found;  // kept, as the search keeps its own
    for (auto _ : state) {
        Turn(room, frame++);
        const eng::Vector3 eye = room.view->Position();
        int visible = 0;
        eng::Physics::OverlapSphere(eye, 2, found, room.interaction->m_LayerMask, eng::TriggerMode::Hit);
        for (eng::Collider* c : found) {
            eng::RayHit hit;
            const eng::Vector3 target = c->transform().Position();
            if (eng::Physics::Linecast(eye, target + eng::Vec::Normalized(target - eye) * 0.05f, &hit,
                                       room.interaction->m_LayerMask) &&
                hit.collider == c)
                ++visible;
        }
        benchmark::DoNotOptimize(visible);
    }
}

BENCHMARK(BM_PlayerInteractionSearch)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_BareQueries)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport reporter(
        "the same search as bare physics queries: the overlap into a kept buffer and a line-of-sight cast "
        "for every collider found, no components");
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    const double search = reporter.Us("BM_PlayerInteractionSearch");
    const double bare = reporter.Us("BM_BareQueries");
    if (search > 0 && bare > 0) {
        std::printf("\ninteraction search, %d objects in range: %.2f us per frame (goal < %.0f us) %s\n",
                    kObjects, search, kGoalUs, bench::BenchReport::Verdict(search < kGoalUs));
        std::printf("overlap + a line cast per collider: %.2f us; the search costs %.2fx that\n", bare,
                    search / bare);
    }
    return reporter.ExitCode();
}
