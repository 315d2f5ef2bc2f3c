// Ray casts through our physics facade against the same rays sent straight to Bullet
// (btCollisionWorld::rayTest with its closest-hit callback) in a world holding the same 1,000 boxes.
// One iteration is 10,000 rays. Goal: the facade costs under 25 % more than plain Bullet.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "PlainBulletWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"

namespace {

using eng::Vector3;

constexpr int kBoxes = 1000;
constexpr int kRays = 10000;
constexpr float kRayLength = 30;

struct Ray {
    Vector3 origin, dir;
};

struct Scene {
    std::unique_ptr<eng::Engine> engine;
    // The plain Bullet world with the same boxes.
    bench::PlainBulletWorld plain;
    btCollisionWorld& world = plain.world;
    std::vector<Ray> rays;
};

Scene& TheScene() {
    static Scene* s = [] {
        auto* scene = new Scene();
        scene->engine = std::make_unique<eng::Engine>();
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> across(-50, 50), up(0, 10), size(0.5f, 3), turn(0, 360),
            unit(-1, 1);
        for (int i = 0; i < kBoxes; ++i) {
            auto& o = eng::CreateObject("Box" + std::to_string(i));
            const Vector3 pos(across(rng), up(rng), across(rng));
            const eng::Quaternion rot = eng::Quat::Euler(0, turn(rng), 0);
            o.transform().SetPositionAndRotation(pos, rot);
            auto& box = o.AddComponent<eng::BoxCollider>();
            box.size = Vector3(size(rng), size(rng), size(rng));

            scene->plain.AddBox(pos, rot, box.size);
        }
        // Rays start outside every box: from inside, the facade skips the box by design and plain
        // Bullet's answer depends on its convex cast, which would make the hit counts differ.
        std::vector<eng::BoxCollider*> boxes = eng::FindAll<eng::BoxCollider>();
        while (static_cast<int>(scene->rays.size()) < kRays) {
            const Vector3 origin(across(rng), up(rng), across(rng));
            bool inside = false;
            for (auto* b : boxes)
                if (glm::length(b->ClosestPoint(origin) - origin) < 1e-4f) inside = true;
            Vector3 d(unit(rng), unit(rng) * 0.3f, unit(rng));
            if (inside || glm::length(d) < 1e-3f) continue;
            scene->rays.push_back({origin, glm::normalize(d)});
        }
        // Let both broadphases settle the same way: a few updates of unmoving objects.
        for (int i = 0; i < 10; ++i) {
            scene->engine->Step(0.02f);
            scene->world.performDiscreteCollisionDetection();
        }
        return scene;
    }();
    return *s;
}

// Rays whose nearest hit differs by more than 5 cm between the two. Bullet's ray against a convex
// shape is a GJK cast: it stops a few millimetres to centimetres short of the surface and now and
// then reports a box the ray only passes near; the facade tests boxes exactly.
int Disagreements() {
    Scene& s = TheScene();
    int n = 0;
    for (const Ray& r : s.rays) {
        eng::RayHit hit;
        const bool a = eng::Physics::Raycast(r.origin, r.dir, &hit, kRayLength);
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const btVector3 to = from + btVector3(r.dir.x, r.dir.y, r.dir.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        s.world.rayTest(from, to, cb);
        if (a != cb.hasHit() || (a && std::fabs(hit.distance - cb.m_closestHitFraction * kRayLength) > 0.05f))
            ++n;
    }
    return n;
}

int FacadeHits() {
    int hits = 0;
    eng::RayHit hit;
    for (const Ray& r : TheScene().rays) hits += eng::Physics::Raycast(r.origin, r.dir, &hit, kRayLength);
    return hits;
}

int BulletHits() {
    Scene& s = TheScene();
    int hits = 0;
    for (const Ray& r : s.rays) {
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const btVector3 to = from + btVector3(r.dir.x, r.dir.y, r.dir.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        s.world.rayTest(from, to, cb);
        hits += cb.hasHit();
    }
    return hits;
}

void BM_Facade_Raycast(benchmark::State& state) {
    TheScene();
    for (auto _ : state) benchmark::DoNotOptimize(FacadeHits());
    state.counters["ns_per_ray"] =
        benchmark::Counter(static_cast<double>(kRays),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Bullet_RayTest(benchmark::State& state) {
    TheScene();
    for (auto _ : state) benchmark::DoNotOptimize(BulletHits());
    state.counters["ns_per_ray"] =
        benchmark::Counter(static_cast<double>(kRays),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Facade_Raycast)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);
BENCHMARK(BM_Bullet_RayTest)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport reporter;
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    const int ours = FacadeHits(), theirs = BulletHits();
    std::printf("\nhits: facade %d, Bullet %d of %d rays; %d rays disagree by more than 5 cm\n", ours, theirs,
                kRays, Disagreements());
    const double a = reporter.Ns("BM_Facade_Raycast"), b = reporter.Ns("BM_Bullet_RayTest");
    if (a > 0 && b > 0) {
        const double overhead = (a / b - 1) * 100;
        std::printf("facade vs plain Bullet: %+.1f %% (goal under +25 %%) %s\n", overhead,
                    bench::BenchReport::Verdict(overhead < 25));
    }
    return 0;
}
