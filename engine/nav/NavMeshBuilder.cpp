/*
 * Turns loose triangles into a tiled Detour mesh in two passes over a grid on the x and z axes.
 * Build drops unusable triangles, converts the settings to whole cells, sizes the tile tables, and
 * hands each tile the triangles that reach into it or its border. BuildTileLayers then voxelises
 * one tile and puts its compressed layers into the tile cache held by the NavMesh::Impl. Once
 * every tile has been through that, the mesh tiles are made from the cache alone. The parameter
 * blocks must be filled before Init, and the cache and mesh are used only after Init succeeds.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourCommon.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/detail/DetourMesh.h"

namespace eng {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

// An average used for sizing, not a limit per tile: the slots form one pool, so a tile with ten
// layers can use what an open field leaves over.
constexpr int kExpectedLayersPerTile = 8;

class BuildContext : public rcContext {
public:
    // Passing true switches Recast's logging on; without it doLog would not be called.
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Progress and warning messages are dropped. Errors go out as warnings, since a failed
        // build is reported to the caller through its own error string.
        if (category == RC_LOG_ERROR)
            Log::Warning("nav mesh build: {}", std::string_view(msg, static_cast<size_t>(len)));
    }
};

struct Voxels {
    // World units, horizontal and vertical. The integers below are counts of these: height and
    // climb in ch, the rest in cs.
    float cs, ch;
    int walkableHeight, walkableClimb, walkableRadius, border, tileSize;
};

// Releases a Recast object on every return path, so the early error returns need no cleanup. p is
// null when the allocation failed and must be tested before use. Copying is deleted because two
// owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* v) : p(v) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

// Rasterises one tile (with its border) and stores its layers in the tile cache.
bool BuildTileLayers(BuildContext& ctx, NavMesh::Impl& s, const Voxels& vx, const NavGeometry& g,
                     const std::vector<int>& tris, const std::vector<unsigned char>& areas, int tx, int ty,
                     const float* bmin, const float* bmax, std::string* error) {
    const float tcs = static_cast<float>(vx.tileSize) * vx.cs;
    // The box grows by the border on x and z only; y keeps the full range of the level. With 48
    // cells of 0.3 and a border of 5, tile 1 spans 12.9 to 30.3 from bmin, which is 17.4 / 0.3 =
    // 58 cells, the same as size below.
    float tbmin[3] = {bmin[0] + static_cast<float>(tx) * tcs - static_cast<float>(vx.border) * vx.cs, bmin[1],
                      bmin[2] + static_cast<float>(ty) * tcs - static_cast<float>(vx.border) * vx.cs};
    float tbmax[3] = {bmin[0] + static_cast<float>(tx + 1) * tcs + static_cast<float>(vx.border) * vx.cs,
                      bmax[1],
                      bmin[2] + static_cast<float>(ty + 1) * tcs + static_cast<float>(vx.border) * vx.cs};
    const int size = vx.tileSize + vx.border * 2;

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid.p, size, size, tbmin, tbmax, vx.cs, vx.ch)) {
        if (error) *error = "out of memory for a heightfield";
        return false;
    }
    if (!rcRasterizeTriangles(&ctx, &g.vertices[0].x, static_cast<int>(g.vertices.size()), tris.data(),
                              areas.data(), static_cast<int>(tris.size() / 3), *solid.p, vx.walkableClimb)) {
        if (error) *error = "could not rasterise the triangles";
        return false;
    }
    // The order matters: this filter can make a span walkable again, such as a kerb within
    // climbing height, and the next two take away ledges and places without headroom. Run last, it
    // could bring back spans that they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, vx.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, vx.walkableHeight, vx.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, vx.walkableHeight, *solid.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Erosion pulls the walkable area back from walls by the agent's radius, so that a path can
    // treat the agent as a point. The border is wider than that radius, which keeps a tile's
    // artificial outer edge from eroding the tile itself.
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, vx.walkableHeight, vx.walkableClimb, *solid.p, *chf.p) ||
        !rcErodeWalkableArea(&ctx, vx.walkableRadius, *chf.p)) {
        if (error) *error = "could not build the compact heightfield";
        return false;
    }
    Owned<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet> lset(rcAllocHeightfieldLayerSet());
    if (!lset.p || !rcBuildHeightfieldLayers(&ctx, *chf.p, vx.border, vx.walkableHeight, *lset.p)) {
        if (error) *error = "could not build the heightfield layers";
        return false;
    }
    // Floors that overlap, such as a bridge and the road below it, come out as separate layers.
    // Each becomes its own cache entry with the same tx and ty, told apart by tlayer.
    for (int i = 0; i < lset.p->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset.p->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // These narrowing casts hold because Build caps the tile size well below 256 cells.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&s.compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &dataSize))) {
            if (error) *error = "could not pack a tile layer";
            return false;
        }
        // On success the cache owns data and frees it later; on failure it is still ours, hence
        // the dtFree. A full cache costs only this layer and the build goes on, unlike the
        // failures above, which end it.
        if (dtStatusFailed(s.cache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            Log::Warning(
                "nav mesh build: tile ({}, {}) has more layers than there is room for; layer {} dropped", tx,
                ty, i);
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavGeometry& geometry, const NavSettings& settings,
                                               std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<NavMesh> {
        if (error) *error = why;
        return nullptr;
    };
    const int nv = static_cast<int>(geometry.vertices.size());
    // Valid triangles, their walkability and the bounds of what they cover.
    std::vector<int> valid;
    std::vector<unsigned char> area;
    valid.reserve(geometry.indices.size());
    // Inside out on purpose, so the first accepted triangle sets both corners.
    Vector3 lo(INFINITY), hi(-INFINITY);
    // The slope test compares cosines: at a maxSlope of 45 degrees minUp is about 0.707, so a face
    // tilted by 60 degrees, with an upward share of 0.5, is not walkable.
    const float minUp = std::cos(settings.maxSlope * Mathf::Deg2Rad);
    // One or two indices left over at the end do not make a triangle and are ignored.
    for (size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
        const int a = geometry.indices[t], b = geometry.indices[t + 1], c = geometry.indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
        const Vector3 &va = geometry.vertices[a], &vb = geometry.vertices[b], &vc = geometry.vertices[c];
        const Vector3 n = glm::cross(vb - va, vc - va);
        const float len = glm::length(n);
        // Catches slivers without a usable normal as well as NaN or infinite vertices, which would
        // otherwise spoil the bounds and with them the whole grid.
        if (!std::isfinite(len) || len < 1e-9f) continue;
        valid.insert(valid.end(), {a, b, c});
        // The sign of n.y is ignored, so winding does not matter. Steep triangles are kept as
        // RC_NULL_AREA rather than dropped, because they still have to block the way as walls.
        area.push_back(std::fabs(n.y) / len >= minUp - 1e-6f ? RC_WALKABLE_AREA : RC_NULL_AREA);
        lo = glm::min(lo, glm::min(va, glm::min(vb, vc)));
        hi = glm::max(hi, glm::max(va, glm::max(vb, vc)));
    }
    if (valid.empty()) return fail("there is no geometry to walk on");

    Voxels vx{};
    vx.cs = settings.cellSize;
    vx.ch = settings.cellHeight;
    // The small slack keeps 0.5 / 0.1 from rounding up to six cells.
    vx.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / vx.ch - 1e-3f)));
    // Climb rounds down while height and radius round up, so rounding never lets the agent through
    // where it would not fit. The slack is added here, since a quotient just under a whole number
    // would lose a step.
    vx.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / vx.ch + 1e-3f));
    vx.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / vx.cs - 1e-3f));
    vx.border = vx.walkableRadius + 3;
    // A layer's sizes are bytes: the tile and both borders must stay below 256 cells.
    vx.tileSize = std::min(settings.tileSize, 250 - 2 * vx.border);
    if (vx.tileSize < 8) return fail("the agent radius is too large for the cell size");
    if (vx.tileSize != settings.tileSize)
        Log::Warning("nav mesh build: tile size lowered to {} cells to fit the agent radius", vx.tileSize);

    float bmin[3] = {lo.x, lo.y, lo.z}, bmax[3] = {hi.x, hi.y, hi.z};
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, vx.cs, &gw, &gh);
    // Rounds up so that a partial tile at the far edge counts: 100 cells in tiles of 48 give (100
    // + 47) / 48 = 3.
    const int tw = (gw + vx.tileSize - 1) / vx.tileSize, th = (gh + vx.tileSize - 1) / vx.tileSize;
    const long long layerSlots = static_cast<long long>(tw) * th * kExpectedLayersPerTile;
    if (layerSlots > (1 << 20)) return fail("the geometry is too large for the cell size");

    auto impl = std::make_unique<NavMesh::Impl>();
    NavMesh::Impl& s = *impl;
    s.settings = settings;
    s.settings.tileSize = vx.tileSize;
    // Hashes the settings as the caller passed them, not the copy with the lowered tile size, so a
    // lookup made from the same input finds this mesh.
    s.hash = NavMeshCache::Hash(geometry, settings);

    // The agent's sizes go in as world units here, not cells. NavMeshFile's ParamsOk compares
    // these fields with the stored settings for exact equality, so a change to how they are filled
    // has to be made there too.
    dtTileCacheParams& tc = s.cacheParams;
    dtVcopy(tc.orig, bmin);
    tc.cs = vx.cs;
    tc.ch = vx.ch;
    tc.width = vx.tileSize;
    tc.height = vx.tileSize;
    tc.walkableHeight = settings.agentHeight;
    tc.walkableRadius = settings.agentRadius;
    tc.walkableClimb = settings.maxClimb;
    tc.maxSimplificationError = 1.3f;
    tc.maxTiles = static_cast<int>(layerSlots);
    tc.maxObstacles = settings.maxObstacles;

    dtNavMeshParams& mp = s.meshParams;
    dtVcopy(mp.orig, bmin);
    mp.tileWidth = static_cast<float>(vx.tileSize) * vx.cs;
    mp.tileHeight = mp.tileWidth;
    // Tile and polygon indices share 22 bits of a 32-bit reference, which leaves Detour the 10
    // salt bits it insists on. For 48 slots the next power of two is 64, so 6 bits go to tiles and
    // 16 to polygons, or 65536 per tile.
    const int tileBits =
        std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(layerSlots)))), 14);
    mp.maxTiles = 1 << tileBits;
    mp.maxPolys = 1 << (22 - tileBits);
    if (layerSlots > mp.maxTiles)
        Log::Warning("nav mesh build: {} x {} tiles is more than the mesh can address; some may be dropped",
                     tw, th);

    std::string initError;
    if (!s.Init(&initError)) return fail("could not set up the nav mesh");

    // Triangles by tile, counting each tile's border so that edges match between tiles.
    const float tcs = mp.tileWidth, pad = static_cast<float>(vx.border) * vx.cs;
    std::vector<std::vector<int>> tileTris(static_cast<size_t>(tw) * th);
    std::vector<std::vector<unsigned char>> tileAreas(tileTris.size());
    for (size_t t = 0; t < area.size(); ++t) {
        const Vector3 &va = geometry.vertices[valid[3 * t]], &vb = geometry.vertices[valid[3 * t + 1]],
                      &vc = geometry.vertices[valid[3 * t + 2]];
        const Vector3 tmin = glm::min(va, glm::min(vb, vc)), tmax = glm::max(va, glm::max(vb, vc));
        // With tiles 14.4 wide and a pad of 1.5, a triangle from 14.0 to 15.0 gives floor(12.5 /
        // 14.4) = 0 and floor(16.5 / 14.4) = 1, so both tiles get it. The clamps handle triangles
        // whose pad reaches past the outer edge of the grid.
        const int x0 = std::max(0, static_cast<int>(std::floor((tmin.x - pad - bmin[0]) / tcs)));
        const int x1 = std::min(tw - 1, static_cast<int>(std::floor((tmax.x + pad - bmin[0]) / tcs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((tmin.z - pad - bmin[2]) / tcs)));
        const int z1 = std::min(th - 1, static_cast<int>(std::floor((tmax.z + pad - bmin[2]) / tcs)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const size_t i = static_cast<size_t>(z) * tw + x;
                tileTris[i].insert(tileTris[i].end(), valid.begin() + 3 * t, valid.begin() + 3 * t + 3);
                tileAreas[i].push_back(area[t]);
            }
    }

    BuildContext ctx;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            const size_t i = static_cast<size_t>(ty) * tw + tx;
            if (tileTris[i].empty()) continue;
            if (!BuildTileLayers(ctx, s, vx, geometry, tileTris[i], tileAreas[i], tx, ty, bmin, bmax, error))
                return nullptr;
        }
    // Runs after all the layers are stored and needs no triangles, only what the cache holds.
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) s.cache->buildNavMeshTilesAt(tx, ty, s.mesh);
    return std::make_unique<NavMesh>(std::move(impl));
}

}  // namespace eng
