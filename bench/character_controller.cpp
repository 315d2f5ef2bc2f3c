// CharacterController.Move in a furnished room: a player walking circles at 3 m/s with the 1 m
// downward push the game gives every frame, among walls, a ceiling, furniture, a staircase mesh and
// a trigger. The peer is one plain Bullet sweep of the same capsule in a Bullet world holding the
// same boxes, measured in the same run (a move is a handful of such sweeps). Goal: under 20 us a move.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "PlainBulletWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Instantiate.h"

namespace {

using eng::Vector3;

// The engine's scene and a bare Bullet world side by side. Box fills both, so a move and a sweep
// are timed among the same solid boxes; the lamps, the stairs and the player exist in the engine's
// scene alone, and the sweep does not meet them.
struct Room {
    std::unique_ptr<eng::Engine> engine;
    eng::CharacterController* cc = nullptr;
    bench::PlainBulletWorld plain;
    btCollisionWorld& world = plain.world;
    btCapsuleShape capsule{0.58f, 1.0f};

    // Sizes are full extents on both sides, since AddBox does its own halving. A trigger stops at
    // the engine: in the plain world it would be an ordinary object, and the sweep would report it
    // as a hit.
    void Box(const char* name, Vector3 pos, Vector3 size, bool trigger = false) {
        auto& o = eng::CreateObject(name);
        o.transform().SetPosition(pos);
        auto& b = o.AddComponent<eng::BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        if (trigger) return;
        plain.AddBox(pos, eng::Quat::Identity(), size);
    }
};

// Built on the first call, before that benchmark's timed loop, then shared by both benchmarks and
// their repetitions. The controller therefore starts a run where the previous one left it. The
// room is never deleted, so nothing of it is torn down at exit.
Room& TheRoom() {
    static Room* r = [] {
        auto* room = new Room();
        room->engine = std::make_unique<eng::Engine>();
        // A 12 m x 12 m room, 3 m high.
        room->Box("Floor", {0, -0.5f, 0}, {12, 1, 12});
        // The slabs are 1 m thick and placed by their centres: 3.5 less 0.5 puts the underside at
        // 3 m, and the walls at 6.5 have their inner faces at 6.
        room->Box("Ceiling", {0, 3.5f, 0}, {12, 1, 12});
        room->Box("North", {0, 1.5f, 6.5f}, {12, 3, 1});
        room->Box("South", {0, 1.5f, -6.5f}, {12, 3, 1});
        room->Box("East", {6.5f, 1.5f, 0}, {1, 3, 12});
        room->Box("West", {-6.5f, 1.5f, 0}, {1, 3, 12});
        // Furniture: tables, chairs, shelves, crates, a sofa; a rug step.
        room->Box("Table", {3, 0.4f, 3}, {1.6f, 0.8f, 0.9f});
        room->Box("ChairA", {3, 0.25f, 1.9f}, {0.5f, 0.5f, 0.5f});
        room->Box("ChairB", {3, 0.25f, 4.1f}, {0.5f, 0.5f, 0.5f});
        room->Box("ShelfA", {-5.6f, 1, 3}, {0.6f, 2, 2});
        room->Box("ShelfB", {-5.6f, 1, -1}, {0.6f, 2, 2});
        room->Box("Sofa", {0, 0.4f, -4.8f}, {3, 0.8f, 1});
        room->Box("CrateA", {4.5f, 0.3f, -3}, {0.6f, 0.6f, 0.6f});
        room->Box("CrateB", {4.5f, 0.9f, -3}, {0.6f, 0.6f, 0.6f});
        room->Box("CrateC", {5.2f, 0.3f, -3.2f}, {0.6f, 0.6f, 0.6f});
        room->Box("Bed", {-3.5f, 0.3f, -4}, {2, 0.6f, 2.2f});
        room->Box("Rug", {0, 0.1f, 0}, {3, 0.2f, 2});
        room->Box("Desk", {-2, 0.4f, 4.5f}, {1.4f, 0.8f, 0.7f});
        room->Box("Trigger", {0, 1, 2}, {2, 2, 2}, true);
        for (int i = 0; i < 3; ++i) {
            auto& o = eng::CreateObject("Lamp" + std::to_string(i));
            o.transform().SetPosition({-4.0f + 4.0f * static_cast<float>(i), 1, 5.5f});
            o.AddComponent<eng::CapsuleCollider>().radius = 0.2f;
        }
        // A short staircase as one mesh: three 0.2 m steps.
        auto& stairs = eng::CreateObject("Stairs");
        stairs.transform().SetPosition({-4, 0, 0});
        eng::TriangleMesh mesh;
        for (int s = 0; s < 3; ++s) {
            const float y = 0.2f * static_cast<float>(s + 1), z0 = 0.4f * static_cast<float>(s),
                        z1 = z0 + 0.4f;
            // Taken before the six vertices go in, so that the index list can count from 0 within
            // a step: base is 0, 6, then 12.
            const int base = static_cast<int>(mesh.vertices.size());
            for (Vector3 v :
                 {Vector3(-0.6f, y, z0), Vector3(-0.6f, y, z1), Vector3(0.6f, y, z0), Vector3(0.6f, y, z1),
                  Vector3(-0.6f, y - 0.2f, z0), Vector3(0.6f, y - 0.2f, z0)})
                mesh.vertices.push_back(v);
            // Four triangles a step: two for the tread, wound to face up, and two for the riser
            // below its front edge, facing -z. The mesh has no sides or back.
            for (int i : {0, 1, 2, 2, 1, 3, 4, 0, 5, 5, 0, 2}) mesh.triangles.push_back(base + i);
        }
        stairs.AddComponent<eng::MeshCollider>().SetMesh(mesh);

        auto& player = eng::CreateObject("Player");
        player.transform().SetPosition({0, 0.3f, -2});
        room->cc = &player.AddComponent<eng::CharacterController>();
        room->cc->radius = 0.35f;
        room->cc->height = 1.8f;
        // Half the height, so the object's position is the bottom of the capsule.
        room->cc->center = Vector3(0, 0.9f, 0);
        for (int i = 0; i < 30; ++i) room->engine->Step(1.0f / 60.0f);
        // Refreshes the bounds the sweeps are culled by; once is enough, as nothing in the plain
        // world moves afterwards.
        room->world.performDiscreteCollisionDetection();
        return room;
    }();
    return *r;
}

void BM_CharacterController_Move(benchmark::State& state) {
    Room& room = TheRoom();
    float t = 0;
    const float dt = 1.0f / 60.0f;
    long grounded = 0, moves = 0;
    for (auto _ : state) {
        t += dt;
        // Circles of 2.5 m radius around the middle, crossing the rug, the trigger and furniture edges.
        const Vector3 walk = Vector3(std::cos(t * 1.2f), 0, std::sin(t * 1.2f)) * (3.0f * dt);
        // The grounded state is the one the previous move left. Off the ground the push falls to
        // 0.1 m, so the 1 m push applies just while there is a floor to press against.
        const Vector3 motion = room.cc->IsGrounded() ? walk + Vector3(0, -1, 0) : walk + Vector3(0, -0.1f, 0);
        benchmark::DoNotOptimize(room.cc->Move(motion));
        grounded += room.cc->IsGrounded();
        ++moves;
    }
    state.counters["grounded_share"] = moves ? static_cast<double>(grounded) / static_cast<double>(moves) : 0;
}

void BM_Bullet_CapsuleSweep(benchmark::State& state) {
    Room& room = TheRoom();
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        const btVector3 from(2.5f * std::cos(t), 0.95f, 2.5f * std::sin(t));
        const btVector3 to = from + btVector3(0.05f * std::cos(t), -1, 0.05f * std::sin(t));
        // A fresh callback for each sweep: it keeps the closest hit fraction found so far, and a
        // used one would cut the next sweep short at the old hit.
        btCollisionWorld::ClosestConvexResultCallback cb(from, to);
        room.world.convexSweepTest(&room.capsule, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
        benchmark::DoNotOptimize(cb.hasHit());
    }
}

BENCHMARK(BM_CharacterController_Move)->Apply(bench::Repeated);
BENCHMARK(BM_Bullet_CapsuleSweep)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport reporter(
        "one plain Bullet sweep (btCollisionWorld::convexSweepTest) of the same capsule in a Bullet world "
        "holding the same boxes; a move is a handful of such sweeps");
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    const double move = reporter.Ns("BM_CharacterController_Move");
    const double sweep = reporter.Ns("BM_Bullet_CapsuleSweep");
    if (move > 0 && sweep > 0) {
        // Both figures are in nanoseconds, so 20000 is the 20 us goal. A move of 12000 and a sweep
        // of 3000 print as 12.00 us, met, 4.0 sweeps.
        std::printf("\nMove: %.2f us a call (goal under 20 us) %s; %.1f plain capsule sweeps' worth\n",
                    move / 1000, bench::BenchReport::Verdict(move < 20000), move / sweep);
    }
    return reporter.ExitCode();
}
