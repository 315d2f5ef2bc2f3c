// A gun's shots through its whole ray path (spread, the facade's ray cast with its layer mask and
// trigger filter, the damage and push lookups, the surface manager) against the same rays cast
// straight into a bare Bullet collision world holding the same shapes: boxes, capsules and triangle
// meshes. One iteration is one frame of 1,000 shots. The rays are the same in both: the peer draws
// the gun's spread from the same seeded generator and turns the same centre ray by it.
// Goal: the gun's path costs under 2x the bare ray casts.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "BenchReport.h"
#include "BumpySheet.h"
#include "PlainBulletWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/weapons/Gun.h"
#include "game/world/PoolingManager.h"
#include "game/world/SurfaceManager.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

constexpr int kShapesPerKind = 200;
constexpr int kShots = 1000;
constexpr float kRange = 150;
constexpr float kSpread = 8;  // degrees: the shots fan out over the shapes in front of the gun
constexpr double kGoalRatio = 2;

struct World {
    std::unique_ptr<eng::Engine> engine;
    bench::PlainBulletWorld plain;
    Tavrin::Gun* gun = nullptr;
    eng::Camera* camera = nullptr;
};

World& TheWorld() {
    static World* w = nullptr;
    if (w) return *w;
    w = new World;
    w->engine = std::make_unique<eng::Engine>();
    w->engine->Scenes().CreateEmpty("GunRays");
    // A surface manager with no surfaces: the lookup runs, no effect is played.
    auto& surfaces = eng::CreateObject("Surfaces");
    surfaces.AddComponent<Tavrin::PoolingManager>();
    surfaces.AddComponent<Tavrin::SurfaceManager>().m_SurfacesPath = "no_surfaces_here/";
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> across(-12, 12), ahead(8, 60), size(0.5f, 3), turn(0, 360);
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < kShapesPerKind; ++i) {
            auto& o = eng::CreateObject("Shape");
            const Vector3 pos(across(rng), across(rng) * 0.5f, ahead(rng));
            const Quaternion rot = eng::Quat::Euler(turn(rng) * 0.1f, turn(rng), 0);
            o.transform().SetPositionAndRotation(pos, rot);
            if (kind == 0) {
                auto& box = o.AddComponent<eng::BoxCollider>();
                box.size = Vector3(size(rng), size(rng), size(rng));
                w->plain.AddBox(pos, rot, box.size);
            } else if (kind == 1) {
                auto& capsule = o.AddComponent<eng::CapsuleCollider>();
                capsule.radius = 0.3f;
                capsule.height = 1.8f;
                w->plain.AddCapsule(pos, rot, capsule.radius, capsule.height);
            } else {
                eng::TriangleMesh mesh;
                bench::BumpySheet(rng, mesh.vertices, mesh.triangles);
                w->plain.AddMesh(pos, rot, mesh.vertices, mesh.triangles);
                o.AddComponent<eng::MeshCollider>().SetMesh(std::move(mesh));
            }
        }
    auto& shooter = eng::CreateObject("Shooter");
    w->camera = &shooter.AddComponent<eng::Camera>();
    w->gun = &shooter.AddComponent<Tavrin::Gun>();
    w->gun->m_Shooting.MaxDistance = kRange;
    w->gun->m_Shooting.SpreadOverTime =
        eng::KeyframeCurve({{0, kSpread, 0, 0}, {1, kSpread, 0, 0}}, eng::CurveInterpolation::Smooth);
    for (int i = 0; i < 10; ++i) {
        w->engine->Step(0.02f);
        w->plain.world.performDiscreteCollisionDetection();
    }
    return *w;
}

int GunShots(World& w) {
    eng::Random::Seed(5);
    int hits = 0;
    for (int i = 0; i < kShots; ++i) hits += static_cast<bool>(w.gun->DoHitscan(w.camera));
    return hits;
}

// The same rays: the centre ray turned by the same draws, cast with Bullet's closest-hit test.
int PlainShots(World& w) {
    eng::Random::Seed(5);
    const eng::Ray centre = w.camera->ViewportPointToRay({0.5f, 0.5f});
    const eng::Transform& view = w.camera->transform();
    int hits = 0;
    for (int i = 0; i < kShots; ++i) {
        const Vector3 local(eng::Random::Range(-kSpread, kSpread), eng::Random::Range(-kSpread, kSpread), 0);
        const Vector3 d =
            eng::Vec::Normalized(eng::Quat::Euler(view.TransformVector(local)) * centre.direction);
        const btVector3 from(centre.origin.x, centre.origin.y, centre.origin.z);
        const btVector3 to = from + btVector3(d.x, d.y, d.z) * kRange;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        w.plain.world.rayTest(from, to, cb);
        hits += cb.hasHit();
    }
    return hits;
}

void BM_GunShots(benchmark::State& state) {
    World& w = TheWorld();
    const int gun = GunShots(w), plain = PlainShots(w);
    // Both must strike the same number of shapes, or they are not doing the same work.
    if (std::abs(gun - plain) > kShots / 100) {
        state.SkipWithError(
            ("the gun hit " + std::to_string(gun) + ", the peer " + std::to_string(plain)).c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(GunShots(w));
    state.counters["hits"] = gun;
}

void BM_BulletRays(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) benchmark::DoNotOptimize(PlainShots(w));
    state.counters["hits"] = PlainShots(w);
}

BENCHMARK(BM_GunShots)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);
BENCHMARK(BM_BulletRays)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport r(
        "the same 1,000 rays (same seeded spread, same centre ray) cast with Bullet's closest-hit rayTest "
        "in a bare btCollisionWorld holding the same 200 boxes, 200 capsules and 200 triangle meshes");
    if (!r.RunBenchmarks(argc, argv)) return 1;
    const double gun = r.Ms("BM_GunShots"), plain = r.Ms("BM_BulletRays");
    if (gun > 0 && plain > 0)
        std::printf("1,000 shots a frame: gun %.3f ms, bare Bullet %.3f ms, %.2fx (goal < %.0fx) %s\n", gun,
                    plain, gun / plain, kGoalRatio, bench::BenchReport::Verdict(gun / plain < kGoalRatio));
    return r.ExitCode();
}
