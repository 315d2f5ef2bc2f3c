#include "engine/nav/NavMeshFile.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cstring>

#include "engine/nav/detail/ContentHash.h"
#include "engine/nav/detail/DetourMesh.h"

namespace eng {
namespace {

constexpr char kMagic[8] = {'G', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 1;

// Sizes of the raw blocks and the library's own versions: a file from another build is refused.
std::uint32_t LayoutTag() {
    return static_cast<std::uint32_t>(sizeof(dtTileCacheParams) | sizeof(dtNavMeshParams) << 8 |
                                      DT_NAVMESH_VERSION << 16 | DT_TILECACHE_VERSION << 24) ^
           static_cast<std::uint32_t>(sizeof(dtPolyRef) << 28);
}

class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    template <class T>
    void Put(const T& v) {
        Raw(&v, sizeof(T));
    }
};

class Reader {
public:
    Reader(const std::uint8_t* d, size_t n) : m_Data(d), m_Size(n) {}
    bool Raw(void* out, size_t n) {
        if (n > m_Size - m_Pos) return false;
        std::memcpy(out, m_Data + m_Pos, n);
        m_Pos += n;
        return true;
    }
    template <class T>
    bool Get(T& v) {
        return Raw(&v, sizeof(T));
    }
    size_t Left() const { return m_Size - m_Pos; }

private:
    const std::uint8_t* m_Data;
    size_t m_Size, m_Pos = 0;
};

void PutSettings(Writer& w, const NavSettings& s) {
    w.Put(s.agentRadius);
    w.Put(s.agentHeight);
    w.Put(s.maxClimb);
    w.Put(s.maxSlope);
    w.Put(s.cellSize);
    w.Put(s.cellHeight);
    w.Put(s.tileSize);
    w.Put(s.maxObstacles);
    w.Put(s.layerMask);
}

bool GetSettings(Reader& r, NavSettings& s) {
    return r.Get(s.agentRadius) && r.Get(s.agentHeight) && r.Get(s.maxClimb) && r.Get(s.maxSlope) &&
           r.Get(s.cellSize) && r.Get(s.cellHeight) && r.Get(s.tileSize) && r.Get(s.maxObstacles) &&
           r.Get(s.layerMask);
}

// The size Detour will read from a finished tile, worked out from its header as Detour does.
bool MeshTileSizeOk(const std::uint8_t* data, size_t size) {
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 22)) return false;
    const long long need =
        dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.vertCount) +
        dtAlign4(static_cast<int>(sizeof(dtPoly)) * h.polyCount) +
        dtAlign4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount) +
        dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
        dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount) + dtAlign4(4 * h.detailTriCount) +
        dtAlign4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount) +
        dtAlign4(static_cast<int>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    return static_cast<long long>(size) >= need;
}

bool LayerOk(const std::uint8_t* data, size_t size) {
    if (size < static_cast<size_t>(dtAlign4(sizeof(dtTileCacheLayerHeader)))) return false;
    dtTileCacheLayerHeader h;
    std::memcpy(&h, data, sizeof h);
    return h.magic == DT_TILECACHE_MAGIC && h.version == DT_TILECACHE_VERSION;
}

// Copies a block into memory that Detour will own and free.
unsigned char* DetourCopy(const std::vector<std::uint8_t>& v) {
    auto* p = static_cast<unsigned char*>(dtAlloc(v.size(), DT_ALLOC_PERM));
    if (p) std::memcpy(p, v.data(), v.size());
    return p;
}

bool GetBlocks(Reader& r, std::vector<std::vector<std::uint8_t>>& out) {
    std::uint32_t n = 0;
    if (!r.Get(n) || n > (1u << 20)) return false;
    out.resize(n);
    for (auto& b : out) {
        std::uint32_t size = 0;
        if (!r.Get(size) || size > r.Left()) return false;
        b.resize(size);
        if (!r.Raw(b.data(), size)) return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> NavMeshFile::Write(const NavMesh& mesh) {
    const NavMesh::Impl& s = mesh.Internal();
    Writer w;
    w.Raw(kMagic, sizeof kMagic);
    w.Put(kFormat);
    w.Put(LayoutTag());
    w.Put(s.hash);
    PutSettings(w, s.settings);
    w.Put(s.cacheParams);
    w.Put(s.meshParams);

    const dtTileCache& cache = *s.cache;
    std::uint32_t layers = 0;
    for (int i = 0; i < cache.getTileCount(); ++i)
        if (cache.getTile(i)->header) ++layers;
    w.Put(layers);
    for (int i = 0; i < cache.getTileCount(); ++i) {
        const dtCompressedTile* t = cache.getTile(i);
        if (!t->header) continue;
        w.Put(static_cast<std::uint32_t>(t->dataSize));
        w.Raw(t->data, static_cast<size_t>(t->dataSize));
    }
    const dtNavMesh& nav = *s.mesh;
    std::uint32_t tiles = 0;
    for (int i = 0; i < nav.getMaxTiles(); ++i)
        if (nav.getTile(i)->header) ++tiles;
    w.Put(tiles);
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* t = nav.getTile(i);
        if (!t->header) continue;
        w.Put(static_cast<std::uint32_t>(t->dataSize));
        w.Raw(t->data, static_cast<size_t>(t->dataSize));
    }
    w.Put(navdetail::HashBytes(navdetail::kHashSeed, w.bytes.data(), w.bytes.size()));
    return std::move(w.bytes);
}

std::unique_ptr<NavMesh> NavMeshFile::Read(const std::uint8_t* data, size_t size, std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<NavMesh> {
        if (error) *error = why;
        return nullptr;
    };
    if (size < sizeof kMagic + sizeof(std::uint64_t)) return fail("too short");
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return fail("not a nav mesh file");
    std::uint64_t stored;
    std::memcpy(&stored, data + size - sizeof stored, sizeof stored);
    if (navdetail::HashBytes(navdetail::kHashSeed, data, size - sizeof stored) != stored)
        return fail("checksum mismatch");

    Reader r(data + sizeof kMagic, size - sizeof kMagic - sizeof stored);
    std::uint32_t format = 0, layout = 0;
    if (!r.Get(format) || format != kFormat || !r.Get(layout) || layout != LayoutTag())
        return fail("written by another version");
    auto impl = std::make_unique<NavMesh::Impl>();
    NavMesh::Impl& s = *impl;
    if (!r.Get(s.hash) || !GetSettings(r, s.settings) || !r.Get(s.cacheParams) || !r.Get(s.meshParams))
        return fail("truncated header");
    std::vector<std::vector<std::uint8_t>> layers, tiles;
    if (!GetBlocks(r, layers) || !GetBlocks(r, tiles) || r.Left() != 0) return fail("truncated tiles");
    for (auto& b : layers)
        if (!LayerOk(b.data(), b.size())) return fail("bad tile layer");
    for (auto& b : tiles)
        if (!MeshTileSizeOk(b.data(), b.size())) return fail("bad mesh tile");
    if (s.cacheParams.maxTiles <= 0 || s.cacheParams.maxTiles > (1 << 20) ||
        s.cacheParams.maxObstacles <= 0 || s.cacheParams.maxObstacles > 65535 || !(s.cacheParams.cs > 0) ||
        !(s.cacheParams.ch > 0))
        return fail("bad parameters");

    std::string initError;
    if (!s.Init(&initError)) return fail("could not set up the nav mesh");
    for (auto& b : layers) {
        unsigned char* p = DetourCopy(b);
        if (!p) return fail("out of memory");
        if (dtStatusFailed(
                s.cache->addTile(p, static_cast<int>(b.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(p);
            return fail("tile layers do not fit");
        }
    }
    for (auto& b : tiles) {
        unsigned char* p = DetourCopy(b);
        if (!p) return fail("out of memory");
        if (dtStatusFailed(s.mesh->addTile(p, static_cast<int>(b.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(p);
            return fail("mesh tiles do not fit");
        }
    }
    return std::make_unique<NavMesh>(std::move(impl));
}

}  // namespace eng
