// Ray casts through our physics facade against the same rays sent to a bare Bullet world holding the
// same 1,000 shapes, for boxes, capsules and triangle meshes. One iteration is 10,000 rays.
//
// Like is set against like. For meshes the facade hands each candidate to Bullet's own triangle ray
// test, so the peer is Bullet's rayTest with its closest-hit callback. For boxes and capsules the
// facade tests the shape exactly, so the peer walks Bullet's broadphase the same way and runs the same
// exact test on the same shapes, without the facade around it. Bullet's own ray test against boxes and
// capsules (a GJK cast, another algorithm) is measured as well and shown for information.
// Goal: the facade costs under 25 % more than its like-for-like peer.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BumpySheet.h"
#include "PlainBulletWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

constexpr int kShapes = 1000;
constexpr int kRays = 10000;
constexpr float kRayLength = 30;
constexpr double kGoalOverhead = 25;

enum Kind { kBoxes, kCapsules, kMeshes, kKinds };
const char* const kKindNames[kKinds] = {"boxes", "capsules", "meshes"};

struct Ray {
    Vector3 origin, dir;
};

// One shape as the exact peer sees it.
struct Exact {
    Vector3 centre{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 half{0};     // boxes
    Vector3 a{0}, b{0};  // capsule segment
    float radius = 0;
};

struct World {
    explicit World(Kind k) : kind(k) {}
    Kind kind;
    std::unique_ptr<eng::Engine> engine;
    bench::PlainBulletWorld plain;
    std::vector<Exact> exact;  // by the plain object's user index
    std::vector<Ray> rays;
};

std::unique_ptr<World> Build(Kind kind) {
    auto w = std::make_unique<World>(kind);
    w->engine = std::make_unique<eng::Engine>();
    w->engine->Scenes().CreateEmpty("Bench");
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> across(-50, 50), up(0, 10), size(0.5f, 3), turn(0, 360),
        tilt(-30, 30), unit(-1, 1);
    std::vector<eng::Collider*> colliders;
    for (int i = 0; i < kShapes; ++i) {
        auto& o = eng::CreateObject("Shape" + std::to_string(i));
        const Vector3 pos(across(rng), up(rng), across(rng));
        const Quaternion rot = eng::Quat::Euler(kind == kBoxes ? 0 : tilt(rng), turn(rng), 0);
        o.transform().SetPositionAndRotation(pos, rot);
        Exact e;
        e.centre = pos;
        e.rotation = rot;
        if (kind == kBoxes) {
            auto& box = o.AddComponent<eng::BoxCollider>();
            box.size = Vector3(size(rng), size(rng), size(rng));
            w->plain.AddBox(pos, rot, box.size);
            e.half = box.size * 0.5f;
            colliders.push_back(&box);
        } else if (kind == kCapsules) {
            auto& capsule = o.AddComponent<eng::CapsuleCollider>();
            capsule.radius = 0.2f + 0.2f * size(rng);
            capsule.height = 2 * capsule.radius + size(rng);
            w->plain.AddCapsule(pos, rot, capsule.radius, capsule.height);
            const Vector3 h = rot * Vector3(0, capsule.height * 0.5f - capsule.radius, 0);
            e.a = pos - h;
            e.b = pos + h;
            e.radius = capsule.radius;
            colliders.push_back(&capsule);
        } else {
            eng::TriangleMesh mesh;
            bench::BumpySheet(rng, mesh.vertices, mesh.triangles);
            w->plain.AddMesh(pos, rot, mesh.vertices, mesh.triangles);
            auto& collider = o.AddComponent<eng::MeshCollider>();
            collider.SetMesh(std::move(mesh));
            colliders.push_back(&collider);
        }
        w->exact.push_back(e);
    }
    // Rays start outside every solid: from inside, the facade skips the shape by design and plain
    // Bullet's answer depends on its convex cast, which would make the hit counts differ.
    while (static_cast<int>(w->rays.size()) < kRays) {
        const Vector3 origin(across(rng), up(rng), across(rng));
        bool inside = false;
        if (kind != kMeshes)
            for (auto* c : colliders)
                if (glm::length(c->ClosestPoint(origin) - origin) < 1e-4f) inside = true;
        Vector3 d(unit(rng), unit(rng) * 0.3f, unit(rng));
        if (inside || glm::length(d) < 1e-3f) continue;
        w->rays.push_back({origin, glm::normalize(d)});
    }
    // Let both broadphases settle the same way: a few updates of unmoving objects.
    for (int i = 0; i < 10; ++i) {
        w->engine->Step(0.02f);
        w->plain.world.performDiscreteCollisionDetection();
    }
    return w;
}

// One world at a time, since each has its own engine. The last is left to the end of the process,
// so that nothing of it is torn down among the other static objects.
World& TheWorld(Kind kind) {
    static World* w = nullptr;
    if (!w || w->kind != kind) {
        delete w;
        w = Build(kind).release();
    }
    return *w;
}

// A nearest hit, or none (distance < 0).
using Caster = float (*)(World&, const Ray&);

float Facade(World&, const Ray& r) {
    eng::RayHit hit;
    return eng::Physics::Raycast(r.origin, r.dir, &hit, kRayLength) ? hit.distance : -1;
}

float BulletOwn(World& w, const Ray& r) {
    const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    const btVector3 to = from + btVector3(r.dir.x, r.dir.y, r.dir.z) * kRayLength;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;  // as the facade asks for meshes
    w.plain.world.rayTest(from, to, cb);
    return cb.hasHit() ? cb.m_closestHitFraction * kRayLength : -1;
}

// Bullet's broadphase walk with the facade's exact test on each candidate, nearest kept.
struct ExactScan : btCollisionWorld::RayResultCallback {
    const World* world = nullptr;
    Ray ray;
    mutable float best = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Exact& e = world->exact[static_cast<size_t>(obj->getUserIndex())];
        const float reach = best >= 0 ? best : kRayLength;
        eng::geom::RayResult r;
        const bool hit = world->kind == kBoxes
                             ? eng::geom::RayBox(ray.origin, ray.dir, reach, e.centre, e.rotation, e.half, r)
                             : eng::geom::RayCapsule(ray.origin, ray.dir, reach, e.a, e.b, e.radius, r);
        if (hit && (best < 0 || r.t < best)) {
            best = r.t;
            const_cast<ExactScan*>(this)->m_closestHitFraction = std::max(best / kRayLength, 1e-7f);
        }
        return false;  // every test is done here
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
};

float SameTest(World& w, const Ray& r) {
    ExactScan scan;
    scan.world = &w;
    scan.ray = r;
    const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    w.plain.world.rayTest(from, from + btVector3(r.dir.x, r.dir.y, r.dir.z) * kRayLength, scan);
    return scan.best;
}

int Hits(World& w, Caster cast) {
    int hits = 0;
    for (const Ray& r : w.rays) hits += cast(w, r) >= 0;
    return hits;
}

// Rays whose nearest hit differs by more than `tolerance` between the two.
int Disagreements(World& w, Caster a, Caster b, float tolerance) {
    int n = 0;
    for (const Ray& r : w.rays) {
        const float x = a(w, r), y = b(w, r);
        if ((x >= 0) != (y >= 0) || (x >= 0 && std::fabs(x - y) > tolerance)) ++n;
    }
    return n;
}

// The peer that runs the facade's own algorithm for this kind of shape.
Caster LikePeer(Kind kind) {
    return kind == kMeshes ? BulletOwn : SameTest;
}

void Run(benchmark::State& state, Kind kind, Caster cast, bool checkAgainstPeer) {
    World& w = TheWorld(kind);
    // The like-for-like peer must find what the facade finds, or the timing compares different work
    // (5 mm: the float noise of the same test on poses read from different places, 30 m out).
    if (checkAgainstPeer)
        if (const int n = Disagreements(w, Facade, LikePeer(kind), 5e-3f); n > 0) {
            state.SkipWithError((std::to_string(n) + " rays disagree with the like-for-like peer").c_str());
            return;
        }
    for (auto _ : state) benchmark::DoNotOptimize(Hits(w, cast));
    state.counters["ns_per_ray"] =
        benchmark::Counter(static_cast<double>(kRays),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string Name(const char* what, Kind kind) {
    return std::string(what) + "/" + kKindNames[kind];
}

}  // namespace

int main(int argc, char** argv) {
    // Registered kind by kind, so that each world is built once.
    for (int k = 0; k < kKinds; ++k) {
        const Kind kind = static_cast<Kind>(k);
        auto add = [&](const char* what, Caster cast, bool check) {
            benchmark::RegisterBenchmark(Name(what, kind).c_str(),
                                         [=](benchmark::State& s) { Run(s, kind, cast, check); })
                ->Unit(benchmark::kMillisecond)
                ->Apply(bench::Repeated);
        };
        add("BM_Facade_Raycast", Facade, true);
        if (kind != kMeshes) add("BM_SameTest_BulletBroadphase", SameTest, false);
        add("BM_Bullet_RayTest", BulletOwn, false);
    }
    bench::BenchReport reporter(
        "a bare Bullet world with the same shapes: for meshes Bullet's rayTest (closest hit, back faces "
        "filtered as the facade asks); for boxes and capsules Bullet's broadphase ray walk running the "
        "facade's exact shape test; Bullet's own GJK ray test on boxes and capsules for information");
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    for (int k = 0; k < kKinds; ++k) {
        const Kind kind = static_cast<Kind>(k);
        const double ours = reporter.Ns(Name("BM_Facade_Raycast", kind));
        if (ours <= 0) continue;
        World& w = TheWorld(kind);
        std::printf(
            "\n%s: hits: facade %d, Bullet's ray test %d of %d rays; %d rays differ from Bullet's "
            "by more than 5 cm\n",
            kKindNames[kind], Hits(w, Facade), Hits(w, BulletOwn), kRays,
            Disagreements(w, Facade, BulletOwn, 0.05f));
        const double like =
            reporter.Ns(Name(kind == kMeshes ? "BM_Bullet_RayTest" : "BM_SameTest_BulletBroadphase", kind));
        if (like > 0) {
            const double overhead = (ours / like - 1) * 100;
            std::printf("%s: facade vs the same test on plain Bullet: %+.1f %% (goal under +%.0f %%) %s\n",
                        kKindNames[kind], overhead, kGoalOverhead,
                        bench::BenchReport::Verdict(overhead < kGoalOverhead));
        }
        const double gjk = reporter.Ns(Name("BM_Bullet_RayTest", kind));
        if (kind != kMeshes && gjk > 0)
            std::printf("%s: facade vs Bullet's own GJK ray test (another algorithm): %.2fx its time\n",
                        kKindNames[kind], ours / gjk);
    }
    return reporter.ExitCode();
}
