// Navigation costs on a 40 m x 40 m building of 16 rooms with doorways and furniture: building its
// nav mesh, reading it back from the disk cache, one path query across the building, and one step
// of a crowd of 64 agents. Each is set against a peer measured in the same run: rasterising the same
// triangles (the least any voxel build does), reading the cache file's bytes, the two nearest-polygon
// lookups every query starts with, and the same agents walking straight without a mesh.
// Goals: build under 250 ms, second load under 20 ms, a path under 50 us, a crowd step under 0.5 ms.
#include <Recast.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using eng::Vector3;

// Describes one fixed building as a list of boxes and times navigation work on it. The triangles
// made from those boxes are shared by the whole process, while the scene benchmark turns the same
// boxes into colliders instead. Path, lookup and crowd benchmarks prepare their mesh before the
// timed loop, so the loop holds queries or steps alone. The cache benchmarks depend on
// StoreBuilding, which must first run after main has chosen the scratch directory. Main then finds
// the results by benchmark name and prints each figure beside its peer.
constexpr int kRooms = 4;       // per side
constexpr float kRoom = 10.0f;  // metres
constexpr float kWallHeight = 2.8f;
constexpr float kDoor = 1.4f;  // an agent of radius 0.5 needs a little more than 1 m
constexpr int kAgents = 64;
constexpr double kGoalBuildMs = 250, kGoalLoadMs = 20, kGoalPathUs = 50, kGoalCrowdMs = 0.5;

// Maps a room index to the middle of its cell: 0 gives 0.5 * 10 - 20 = -15 and 3 gives 15. The 20
// is half the building's side, 4 * 10 / 2, so it has to change together with kRooms or kRoom, here
// and in BuildingBoxes.
Vector3 RoomCentre(int x, int z) {
    return {(static_cast<float>(x) + 0.5f) * kRoom - 20.0f, 0,
            (static_cast<float>(z) + 0.5f) * kRoom - 20.0f};
}

// Size holds full extents, not halves. Yaw is in degrees about the vertical axis, and the same
// value goes to AddBox for the bare triangles and to SetEulerAngles for the scene's colliders.
struct Box {
    Vector3 centre, size;
    float yaw = 0;
};

// Floor, outer walls, inner walls with a doorway to each neighbour, a roof over every room and
// a few pieces of furniture in each.
std::vector<Box> BuildingBoxes() {
    std::vector<Box> b;
    const float size = kRooms * kRoom, h = kWallHeight;
    // Centred 0.1 m down and 0.2 m thick, so the walking surface lies exactly at y = 0, the height
    // that the rooms and the furniture are placed from.
    b.push_back({{0, -0.1f, 0}, {size, 0.2f, size}});
    // Walls along x (constant z) and along z (constant x), each split by a doorway per room.
    for (int line = 0; line <= kRooms; ++line) {
        const float at = static_cast<float>(line) * kRoom - 20.0f;
        for (int seg = 0; seg < kRooms; ++seg) {
            const float from = static_cast<float>(seg) * kRoom - 20.0f, to = from + kRoom;
            // Outer walls are whole, with no doorway, so there is no way out of the building at
            // floor level.
            if (line == 0 || line == kRooms) {
                b.push_back({{(from + to) / 2, h / 2, at}, {kRoom, h, 0.2f}});
                b.push_back({{at, h / 2, (from + to) / 2}, {0.2f, h, kRoom}});
                continue;
            }
            // Each side of a doorway gets (10 - 1.4) / 2 = 4.3 m of wall. For the segment from -20
            // to -10 the pieces are centred at -17.85 and -12.15, which leaves a gap from -15.7 to
            // -14.3, in line with the room's centre at -15.
            const float piece = (kRoom - kDoor) / 2;
            for (float c : {from + piece / 2, to - piece / 2}) {
                b.push_back({{c, h / 2, at}, {piece, h, 0.2f}});
                b.push_back({{at, h / 2, c}, {0.2f, h, piece}});
            }
        }
    }
    for (int x = 0; x < kRooms; ++x)
        for (int z = 0; z < kRooms; ++z) {
            const Vector3 c = RoomCentre(x, z);
            // The underside is at h, flush with the wall tops.
            b.push_back({c + Vector3(0, h + 0.1f, 0), {kRoom, 0.2f, kRoom}});  // roof
            // Furniture stands on the floor because its centre is raised by half its height. The
            // table's yaw grows with x + z, from 0 in the first room to 90 degrees in the last, so
            // the mesh also has to deal with edges that are off the grid's axes.
            b.push_back({c + Vector3(-2.5f, 0.4f, 2.5f),
                         {2.0f, 0.8f, 1.0f},
                         15.0f * static_cast<float>(x + z)});                    // table
            b.push_back({c + Vector3(3.0f, 0.25f, -3.0f), {2.0f, 0.5f, 1.4f}});  // bed
            b.push_back({c + Vector3(-3.5f, 1.0f, -3.8f), {1.2f, 2.0f, 0.5f}});  // wardrobe
        }
    // 129 boxes in all: 1 floor, 16 outer walls, 48 inner wall pieces, and 4 in each of the 16
    // rooms.
    return b;
}

// Built on the first call and kept until the process ends, so the returned reference and pointers
// into its arrays stay valid between benchmarks.
const eng::NavGeometry& TheBuilding() {
    static const eng::NavGeometry g = [] {
        eng::NavGeometry out;
        for (const Box& b : BuildingBoxes()) out.AddBox(b.centre, b.size, b.yaw);
        return out;
    }();
    return g;
}

// The mesh is owned by the loop body, so freeing it is part of the time as well as building it.
void BM_BuildNavMesh(benchmark::State& state) {
    eng::Engine engine;
    for (auto _ : state) {
        auto mesh = eng::NavMeshBuilder::Build(TheBuilding(), {});
        if (!mesh) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(mesh.get());
    }
}

void BM_RasteriseOnly(benchmark::State& state) {
    const eng::NavGeometry& g = TheBuilding();
    // Default settings, as Build gets from its empty braces, so both voxelise at the same cell
    // size.
    const eng::NavSettings s;
    // Recast reads one area code per triangle. Marking them all walkable leaves out the slope
    // test, which keeps this peer to bare rasterising.
    std::vector<unsigned char> areas(static_cast<size_t>(g.TriangleCount()), RC_WALKABLE_AREA);
    float bmin[3], bmax[3];
    // Recast takes a flat float array, so this relies on Vector3 being three packed floats. The
    // bounds and grid size are worked out once, outside the timed loop.
    rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), bmin, bmax);
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &w, &h);
    rcContext ctx(false);
    for (auto _ : state) {
        // A new heightfield for every iteration: rasterising adds spans to what is already there,
        // so a reused one would time merging into a full grid. Its allocation and release
        // therefore count in the figure.
        rcHeightfield* hf = rcAllocHeightfield();
        rcCreateHeightfield(&ctx, *hf, w, h, bmin, bmax, s.cellSize, s.cellHeight);
        rcRasterizeTriangles(&ctx, &g.vertices[0].x, static_cast<int>(g.vertices.size()), g.indices.data(),
                             areas.data(), g.TriangleCount(), *hf, 4);
        benchmark::DoNotOptimize(hf->spans);
        rcFreeHeightField(hf);
    }
}

// The first caller builds and stores the mesh, later ones just get the hash. Either cache
// benchmark can thus run alone under a filter, and as both call it before their loop the build is
// not in their time.
std::uint64_t StoreBuilding() {
    static const std::uint64_t hash = [] {
        auto mesh = eng::NavMeshBuilder::Build(TheBuilding(), {});
        eng::NavMeshCache::Store(*mesh);
        return mesh->ContentHash();
    }();
    return hash;
}

void BM_LoadFromCache(benchmark::State& state) {
    eng::Engine engine;
    const std::uint64_t hash = StoreBuilding();
    for (auto _ : state) {
        auto mesh = eng::NavMeshCache::Load(hash);
        if (!mesh) state.SkipWithError("cache miss");
        benchmark::DoNotOptimize(mesh.get());
    }
}

// The whole second load of a scene: gathering its colliders, hashing them, reading the cache and
// setting up the crowd.
void BM_SceneFromCache(benchmark::State& state) {
    eng::Engine engine;
    eng::Scene& scene = engine.Scenes().CreateEmpty("Building");
    scene.SetSettings(nlohmann::json::parse(R"({"navigation": {}})"));
    // The colliders come from the same list as TheBuilding, so the scene describes the same
    // building as the other benchmarks.
    for (const Box& b : BuildingBoxes()) {
        eng::GameObject& go = eng::CreateObject("Part");
        go.transform().SetPosition(b.centre);
        go.transform().SetEulerAngles({0, b.yaw, 0});
        go.AddComponent<eng::BoxCollider>().size = b.size;
    }
    eng::Navigation& nav = engine.GetSubsystem<eng::Navigation>();
    nav.BuildFor(scene);  // builds and stores
    for (auto _ : state) {
        nav.BuildFor(scene);
        // Guards the meaning of the figure: a step that fell back to building would otherwise be
        // reported as a load.
        if (!nav.GetStats().lastFromCache) state.SkipWithError("cache miss");
    }
}

void BM_ReadFileOnly(benchmark::State& state) {
    const std::filesystem::path file = eng::NavMeshCache::FileFor(StoreBuilding());
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator are needed, since without them the line
        // would declare a function instead of a vector.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
}

struct PathFixture {
    std::unique_ptr<eng::NavMesh> mesh = eng::NavMeshBuilder::Build(TheBuilding(), {});
    // Runs from (-14, 0, -14) to (14, 0, 14), between opposite corner rooms and nearly 40 m apart
    // in a straight line.
    Vector3 from = RoomCentre(0, 0) + Vector3(1, 0, 1);
    Vector3 to = RoomCentre(kRooms - 1, kRooms - 1) + Vector3(-1, 0, -1);
};

void BM_PathAcross(benchmark::State& state) {
    eng::Engine engine;
    PathFixture f;
    // Checked once before timing, because a partial path would be a different and perhaps cheaper
    // query.
    const eng::NavPath check = f.mesh->CalculatePath(f.from, f.to);
    if (check.status != eng::NavPathStatus::Complete) state.SkipWithError("no way across the building");
    state.counters["corners"] = static_cast<double>(check.corners.size());
    for (auto _ : state) {
        eng::NavPath p = f.mesh->CalculatePath(f.from, f.to);
        benchmark::DoNotOptimize(p.corners.data());
    }
}

void BM_NearestLookups(benchmark::State& state) {
    eng::Engine engine;
    PathFixture f;
    for (auto _ : state) {
        // The same two end points as BM_PathAcross, so the ratio between the two shows what the
        // search adds to the lookups.
        auto a = f.mesh->SamplePosition(f.from, 2);
        auto b = f.mesh->SamplePosition(f.to, 2);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}

// 64 agents, each walking to a random room and picking another when it gets there.
void RunCrowd(benchmark::State& state, bool withMesh) {
    eng::Engine engine;
    engine.Scenes().CreateEmpty("Crowd");
    eng::Navigation& nav = engine.GetSubsystem<eng::Navigation>();
    // The mesh is the single difference between the two crowd benchmarks.
    if (withMesh) nav.SetMesh(eng::NavMeshBuilder::Build(TheBuilding(), {}));
    // A fixed seed starts both variants from the same random sequence, and must be set before the
    // first call of somewhere.
    eng::Random::Seed(7);
    auto somewhere = [] {
        // The offsets keep clear of the furniture: the table is centred 2.5 m away in z and
        // reaches at most 1.12 m from its own centre at any yaw, while these points stay within 1
        // m.
        return RoomCentre(eng::Random::Range(0, kRooms), eng::Random::Range(0, kRooms)) +
               Vector3(eng::Random::Range(-2.0f, 2.0f), 0, eng::Random::Range(-1.0f, 1.0f));
    };
    std::vector<eng::NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        eng::GameObject& go = eng::CreateObject("Agent");
        go.transform().SetPosition(somewhere());
        // Borrowed pointers: the vector owns nothing, and they hold because no object is destroyed
        // before the engine goes.
        agents.push_back(&go.AddComponent<eng::NavAgent>());
        agents.back()->SetDestination(somewhere());
    }
    const float dt = 1.0f / 60;
    // Two simulated seconds, so starting from rest is not part of the timing.
    for (int i = 0; i < 120; ++i) nav.Animate(dt);  // under way
    for (auto _ : state) {
        nav.Animate(dt);
        // Inside the timed loop on purpose of keeping the load steady: agents that have arrived
        // set off again, so a step's figure includes their new requests.
        for (auto* a : agents)
            if (!a->HasPath()) a->SetDestination(somewhere());
    }
    int moving = 0;
    // Adds 1 for an agent faster than 0.1 m/s. A low count would mean that the timed crowd was
    // mostly standing.
    for (auto* a : agents) moving += glm::length(a->Velocity()) > 0.1f;
    state.counters["moving"] = moving;
}

void BM_Crowd64(benchmark::State& state) {
    RunCrowd(state, true);
}
void BM_Crowd64Straight(benchmark::State& state) {
    RunCrowd(state, false);
}

// Main looks results up by these function names as strings, so a rename has to be made in both
// places.
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);
BENCHMARK(BM_RasteriseOnly)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);
BENCHMARK(BM_SceneFromCache)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);
BENCHMARK(BM_ReadFileOnly)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);
BENCHMARK(BM_PathAcross)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_NearestLookups)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_Crowd64)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_Crowd64Straight)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

// Prints one figure with its goal and peer in the same unit. A value of 100 with a peer of 40
// shows 2.5x; a peer that was filtered out shows 0.0x instead of dividing by zero.
void Line(const char* what, double value, const char* unit, double goal, const char* peerName, double peer) {
    if (value <= 0) return;  // filtered out
    std::printf("%-28s %9.3f %s (goal < %g %s) %-8s %s %.3f %s, ratio %.1fx\n", what, value, unit, goal, unit,
                bench::BenchReport::Verdict(value > 0 && value < goal), peerName, peer, unit,
                peer > 0 ? value / peer : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    // The cache goes to a scratch directory, never the player's.
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time from sharing, or deleting, each other's
    // cache.
    const fs::path dir = fs::temp_directory_path() / ("gloamwick-bench-nav-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("GLOAMWICK_DATA_DIR", dir.c_str(), 1);

    bench::BenchReport r(
        "for each figure the least its work must do, in the same run: rasterising the same triangles, "
        "reading the cache file's bytes, the two nearest-polygon look-ups, the agents walking straight");
    if (!r.RunBenchmarks(argc, argv)) {
        // The error_code overload does not throw, so a failed clean-up cannot hide the result of
        // the run.
        std::error_code ec;
        fs::remove_all(dir, ec);
        return 1;
    }
    std::printf("\nbuilding: %d triangles\n", TheBuilding().TriangleCount());
    Line("nav mesh build", r.Ms("BM_BuildNavMesh"), "ms", kGoalBuildMs, "rasterise only",
         r.Ms("BM_RasteriseOnly"));
    Line("load from the cache", r.Ms("BM_LoadFromCache"), "ms", kGoalLoadMs, "file read only",
         r.Ms("BM_ReadFileOnly"));
    // Held to the same goal and peer as the bare load, though it also gathers and hashes the
    // colliders.
    Line("scene's second load, all in", r.Ms("BM_SceneFromCache"), "ms", kGoalLoadMs, "file read only",
         r.Ms("BM_ReadFileOnly"));
    Line("path across the building", r.Us("BM_PathAcross"), "us", kGoalPathUs, "two lookups",
         r.Us("BM_NearestLookups"));
    Line("crowd of 64, one step", r.Ms("BM_Crowd64"), "ms", kGoalCrowdMs, "walking straight",
         r.Ms("BM_Crowd64Straight"));
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r.ExitCode();
}
