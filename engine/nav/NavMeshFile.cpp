/*
 * Packs a finished mesh into one run of bytes and rebuilds it from them. Write puts out the magic,
 * format, layout tag, hash, settings, both parameter blocks, the cache layers, the mesh tiles and
 * a closing checksum; Read takes them in the same order, so the two must change together. Read
 * first compares the checksum, which finds damage, and then examines the contents, because a
 * matching checksum says nothing about whether the indices make sense. Only when every block has
 * passed does it call Init and hand copies to Detour.
 */
#include "engine/nav/NavMeshFile.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cmath>
#include <cstring>

#include "engine/nav/detail/ContentHash.h"
#include "engine/nav/detail/DetourMesh.h"

namespace eng {
namespace {

constexpr char kMagic[8] = {'G', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
// Covers changes that LayoutTag cannot see, such as a new order of fields or an extra setting.
constexpr std::uint32_t kFormat = 1;

// Sizes of the raw blocks and the library's own versions: a file from another build is refused.
std::uint32_t LayoutTag() {
    // The size of dtPolyRef lands in the top bits: 4 bytes give 0x40000000 and 8 bytes 0x80000000,
    // so builds with 32-bit and 64-bit references refuse each other's files.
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
        // Stores the value's bytes as they lie in memory, in the machine's byte order, so T must
        // be a plain type without pointers. Reader::Get is the exact reverse.
        Raw(&v, sizeof(T));
    }
};

class Reader {
public:
    Reader(const std::uint8_t* d, size_t n) : m_Data(d), m_Size(n) {}
    bool Raw(void* out, size_t n) {
        // Written as a subtraction because m_Pos + n could wrap for a huge n, while m_Pos never
        // passes m_Size. With 10 bytes and 8 consumed, a request for 4 fails and leaves the
        // position where it was.
        if (n > m_Size - m_Pos) return false;
        if (n == 0) return true;  // an empty block has no buffer to copy into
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

// Written one field at a time so that padding does not get into the file. GetSettings must name
// the same fields in the same order.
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

bool Finite3(const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Detour trusts a finished tile completely: every index in it is followed without a check. So a
// tile is taken only when its blocks fit and every index points inside its own block, laid out as
// Detour's own builder writes it (ground polygons first, then one per off-mesh connection).
class MeshTileView {
public:
    bool Read(const std::uint8_t* data, size_t size, int maxPolys) {
        if (size < sizeof(dtMeshHeader)) return false;
        // Copied out rather than cast, because the block carries no promise of alignment; At does
        // the same for the structs behind the header.
        std::memcpy(&h, data, sizeof h);
        if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
        // A negative count would turn into a huge size once multiplied by a sizeof, and the upper
        // limit keeps the sum of the block sizes far from overflowing.
        const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                              h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
        for (int c : counts)
            if (c < 0 || c > (1 << 22)) return false;
        // Polygon indices have to fit the bits that the mesh parameters leave for them. At least
        // one link is needed because Detour's addTile writes to the last entry of the link array,
        // which would lie before the block if it were empty.
        if (h.polyCount > maxPolys || h.maxLinkCount < 1) return false;
        // The blocks follow in the order in which Detour's addTile walks them, each padded to 4
        // bytes, so a block of 10 bytes takes up 12. Links are skipped without a look because
        // addTile builds that list afresh.
        size_t at = Align(sizeof(dtMeshHeader));
        const size_t vertsAt = Skip(at, sizeof(float) * 3 * h.vertCount);
        const size_t polysAt = Skip(at, sizeof(dtPoly) * h.polyCount);
        Skip(at, sizeof(dtLink) * h.maxLinkCount);
        const size_t detailAt = Skip(at, sizeof(dtPolyDetail) * h.detailMeshCount);
        const size_t detailVertsAt = Skip(at, sizeof(float) * 3 * h.detailVertCount);
        const size_t trisAt = Skip(at, 4 * static_cast<size_t>(h.detailTriCount));
        const size_t bvAt = Skip(at, sizeof(dtBVNode) * h.bvNodeCount);
        const size_t conAt = Skip(at, sizeof(dtOffMeshConnection) * h.offMeshConCount);
        if (size < at) return false;
        // Distances between far-flung or non-finite points are not finite, and Detour's nearest-point
        // searches then find nothing and read through a null pointer.
        if (!Finite3(h.bmin) || !Finite3(h.bmax) || !CoordinatesOk(data + vertsAt, h.vertCount) ||
            !CoordinatesOk(data + detailVertsAt, h.detailVertCount))
            return false;
        // IndicesOk reads through these offsets, so they are set only after the size check has
        // shown that every block lies inside the data. The pointer is borrowed and has to outlive
        // this call only.
        m_Data = data;
        m_Polys = polysAt;
        m_Details = detailAt;
        m_Tris = trisAt;
        m_Nodes = bvAt;
        m_Cons = conAt;
        return IndicesOk();
    }

private:
    // A detail triangle's fourth byte holds two flag bits for each of its three edges; this mask
    // picks the boundary bit of each.
    static constexpr std::uint8_t kAnyBoundaryEdge =
        DT_DETAIL_EDGE_BOUNDARY | DT_DETAIL_EDGE_BOUNDARY << 2 | DT_DETAIL_EDGE_BOUNDARY << 4;
    static constexpr float kFarthest = 1e6f;

    static bool CoordinatesOk(const std::uint8_t* p, int points) {
        for (int i = 0; i < 3 * points; ++i) {
            float v;
            std::memcpy(&v, p + sizeof v * static_cast<size_t>(i), sizeof v);
            // Phrased as a negation so that NaN, which fails every comparison, is rejected along
            // with values that are too large.
            if (!(std::fabs(v) <= kFarthest)) return false;
        }
        return true;
    }
    static size_t Align(size_t n) { return (n + 3) & ~size_t{3}; }
    static size_t Skip(size_t& at, size_t n) {
        const size_t start = at;
        at += Align(n);
        return start;
    }
    template <class T>
    T At(size_t block, int i) const {
        T v;
        std::memcpy(&v, m_Data + block + sizeof(T) * static_cast<size_t>(i), sizeof v);
        return v;
    }

    bool IndicesOk() const {
        // With 12 polygons and 2 off-mesh connections the base must be 10. Detail meshes are
        // needed for the 10 ground polygons only, as the loop below skips them for the rest.
        if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount ||
            h.polyCount - h.offMeshBase != h.offMeshConCount || h.detailMeshCount < h.offMeshBase)
            return false;
        for (int i = 0; i < h.polyCount; ++i) {
            const auto p = At<dtPoly>(m_Polys, i);
            const bool offMesh = i >= h.offMeshBase;
            if (offMesh != (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION)) return false;
            // An off-mesh connection is a segment with two ends. Limiting vertCount here also
            // keeps the loop below inside the fixed verts and neis arrays.
            if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
                return false;
            for (int j = 0; j < p.vertCount; ++j) {
                if (p.verts[j] >= h.vertCount) return false;
                // Zero means no neighbour and other inner values are one above the polygon's
                // index, so with 12 polygons 12 is valid and names number 11. Values with
                // DT_EXT_LINK describe a side facing another tile and hold no index.
                const unsigned nei = p.neis[j];
                if (nei != 0 && !(nei & DT_EXT_LINK) && static_cast<int>(nei) > h.polyCount) return false;
            }
            if (offMesh) continue;
            const auto d = At<dtPolyDetail>(m_Details, i);
            // Added in 64 bits, since a 32-bit base near its maximum would wrap round to a small
            // sum and pass.
            if (std::uint64_t{d.vertBase} + d.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
                std::uint64_t{d.triBase} + d.triCount > static_cast<std::uint64_t>(h.detailTriCount))
                return false;
            // Detour finds the nearest point on a polygon along the outline of its detail triangles,
            // and reads through a null pointer when there is none.
            bool outline = false;
            for (unsigned t = d.triBase; t < d.triBase + d.triCount; ++t) {
                const std::uint8_t* tri = m_Data + m_Tris + 4 * size_t{t};
                for (int k = 0; k < 3; ++k)
                    if (tri[k] >= p.vertCount + d.vertCount) return false;
                outline = outline || (tri[3] & kAnyBoundaryEdge) != 0;
            }
            if (!outline) return false;
        }
        for (int i = 0; i < h.bvNodeCount; ++i) {
            // Zero and above is a leaf's polygon, below zero the number of nodes to jump. With 20
            // nodes -20 is still accepted and -21 is not.
            const int n = At<dtBVNode>(m_Nodes, i).i;
            // A leaf names a polygon; an escape jumps forward over a subtree.
            if (n >= h.polyCount || n < -h.bvNodeCount) return false;
        }
        // Connections and their polygons run in step: with a base of 10, connection 1 must name
        // polygon 11.
        for (int i = 0; i < h.offMeshConCount; ++i)
            if (At<dtOffMeshConnection>(m_Cons, i).poly != h.offMeshBase + i) return false;
        return true;
    }

    dtMeshHeader h;
    const std::uint8_t* m_Data = nullptr;
    size_t m_Polys = 0, m_Details = 0, m_Tris = 0, m_Nodes = 0, m_Cons = 0;
};

// Detour's contour tracing follows a layer's connection bits to neighbouring cells without a check, and
// divides by zero when a region's first cell claims neighbours on every side. So the cells must be
// as Detour's own layer builder leaves them: every connection inside the grid, between walkable cells,
// and made from both ends.
bool LayerCellsOk(const dtTileCacheLayerHeader& h, const std::uint8_t* compressed, size_t compressedSize) {
    const int w = h.width, ht = h.height, cells = w * ht;
    // Three bytes per cell, stored as whole planes: heights, then areas, then connections. A 48 by
    // 48 layer therefore has to unpack to exactly 6912 bytes; a shorter result would leave cells
    // that were never stored.
    std::vector<std::uint8_t> grid(static_cast<size_t>(cells) * 3);
    navdetail::RunLengthCompressor rle;
    int got = 0;
    if (dtStatusFailed(rle.decompress(compressed, static_cast<int>(compressedSize), grid.data(),
                                      static_cast<int>(grid.size()), &got)) ||
        got != static_cast<int>(grid.size()))
        return false;
    const std::uint8_t* areas = grid.data() + cells;
    const std::uint8_t* cons = grid.data() + 2 * cells;
    // The directions go round in order, so (dir + 2) & 3 below is the opposite one: 0 pairs with
    // 2, and 3 with 1.
    static constexpr int kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, 1, 0, -1};
    for (int y = 0; y < ht; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = x + y * w;
            for (int dir = 0; dir < 4; ++dir) {
                // Only the low four bits link cells within the layer; the upper four mark portals
                // to neighbouring tiles and are left alone here.
                if (!(cons[i] & (1 << dir))) continue;
                const int nx = x + kDx[dir], ny = y + kDy[dir];
                // Tested before n is formed, because a step left from column 0 would otherwise
                // land on the last cell of the row above.
                if (nx < 0 || ny < 0 || nx >= w || ny >= ht) return false;
                const int n = nx + ny * w;
                if (areas[i] == DT_TILECACHE_NULL_AREA || areas[n] == DT_TILECACHE_NULL_AREA ||
                    !(cons[n] & (1 << ((dir + 2) & 3))))
                    return false;
            }
        }
    return true;
}

bool LayerOk(const std::uint8_t* data, size_t size) {
    const size_t headerSize = static_cast<size_t>(dtAlign4(sizeof(dtTileCacheLayerHeader)));
    // Equality is refused too, since a layer needs some compressed data after its header.
    if (size <= headerSize) return false;
    dtTileCacheLayerHeader h;
    std::memcpy(&h, data, sizeof h);
    // The cheap header tests come first, so nothing is unpacked for a block of the wrong kind or
    // with an empty grid.
    return h.magic == DT_TILECACHE_MAGIC && h.version == DT_TILECACHE_VERSION && h.width > 0 &&
           h.height > 0 && h.minx <= h.maxx && h.maxx < h.width && h.miny <= h.maxy && h.maxy < h.height &&
           h.hmin <= h.hmax && Finite3(h.bmin) && Finite3(h.bmax) &&
           LayerCellsOk(h, data + headerSize, size - headerSize);
}

// The parameter blocks must be the ones the stored settings give (as NavMeshBuilder makes them): Detour
// divides by them and sizes its tables from them.
bool ParamsOk(const NavMesh::Impl& s) {
    const NavSettings& n = s.settings;
    const dtTileCacheParams& c = s.cacheParams;
    const dtNavMeshParams& m = s.meshParams;
    // Exact float comparison is right here: the builder copies these values unchanged and the file
    // keeps their bits. maxSimplificationError has no matching setting, so it gets a range
    // instead, negated so that NaN fails.
    if (!n.InRange() || !Finite3(c.orig) || c.cs != n.cellSize || c.ch != n.cellHeight ||
        c.width != n.tileSize || c.height != n.tileSize || c.walkableHeight != n.agentHeight ||
        c.walkableRadius != n.agentRadius || c.walkableClimb != n.maxClimb ||
        !(c.maxSimplificationError >= 0 && c.maxSimplificationError <= 10) || c.maxTiles <= 0 ||
        c.maxTiles > (1 << 20) || c.maxObstacles != n.maxObstacles)
        return false;
    // Works back from maxTiles to the bit count the builder would have used. 64 gives 6 bits and
    // demands 65536 polygons, while 100 stops at 7 bits, and since 128 is not 100 it is refused.
    int tileBits = 0;
    while (tileBits < 14 && (1 << tileBits) < m.maxTiles) ++tileBits;
    return m.orig[0] == c.orig[0] && m.orig[1] == c.orig[1] && m.orig[2] == c.orig[2] &&
           m.tileWidth == static_cast<float>(n.tileSize) * n.cellSize && m.tileHeight == m.tileWidth &&
           m.maxTiles == (1 << tileBits) && m.maxPolys == (1 << (22 - tileBits));
}

// Copies a block into memory that Detour will own and free.
unsigned char* DetourCopy(const std::vector<std::uint8_t>& v) {
    // It has to come from dtAlloc, because tiles added with a FREE_DATA flag are released with
    // dtFree.
    auto* p = static_cast<unsigned char*>(dtAlloc(v.size(), DT_ALLOC_PERM));
    if (p) std::memcpy(p, v.data(), v.size());
    return p;
}

bool GetBlocks(Reader& r, std::vector<std::vector<std::uint8_t>>& out) {
    std::uint32_t n = 0;
    // The same ceiling that Build puts on layer slots, applied before the outer vector is resized.
    if (!r.Get(n) || n > (1u << 20)) return false;
    out.resize(n);
    for (auto& b : out) {
        std::uint32_t size = 0;
        // Compared with what is left before allocating, so a damaged length cannot ask for
        // gigabytes.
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
    // Unused slots have a null header. They are counted first because the reader needs the number
    // ahead of the blocks, and both loops must skip by the same test.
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
    // Covers every byte before it, the magic included, so nothing may be written after this line.
    w.Put(navdetail::HashBytes(navdetail::kHashSeed, w.bytes.data(), w.bytes.size()));
    // Since bytes is a member of w, a plain return would copy it.
    return std::move(w.bytes);
}

std::unique_ptr<NavMesh> NavMeshFile::Read(const std::uint8_t* data, size_t size, std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<NavMesh> {
        if (error) *error = why;
        return nullptr;
    };
    // Also keeps the subtractions below from wrapping: 8 bytes of magic and 8 of checksum are the
    // least that can be taken off.
    if (size < sizeof kMagic + sizeof(std::uint64_t)) return fail("too short");
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return fail("not a nav mesh file");
    std::uint64_t stored;
    std::memcpy(&stored, data + size - sizeof stored, sizeof stored);
    if (navdetail::HashBytes(navdetail::kHashSeed, data, size - sizeof stored) != stored)
        return fail("checksum mismatch");

    // The window leaves out the magic and the checksum, so once all blocks are read nothing may
    // remain in it.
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
    // Must come before Init, which works from these parameters, and before the mesh tiles, whose
    // polygon counts are measured against maxPolys.
    if (!ParamsOk(s)) return fail("bad parameters");
    for (auto& b : tiles)
        if (!MeshTileView().Read(b.data(), b.size(), s.meshParams.maxPolys)) return fail("bad mesh tile");

    std::string initError;
    if (!s.Init(&initError)) return fail("could not set up the nav mesh");
    for (auto& b : layers) {
        unsigned char* p = DetourCopy(b);
        if (!p) return fail("out of memory");
        // Ownership passes to the cache only on success, so a refused copy is freed here. Unlike
        // in the builder, a layer that finds no slot fails the whole load, and the caller gets no
        // partial mesh.
        if (dtStatusFailed(
                s.cache->addTile(p, static_cast<int>(b.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(p);
            return fail("tile layers do not fit");
        }
    }
    for (auto& b : tiles) {
        unsigned char* p = DetourCopy(b);
        if (!p) return fail("out of memory");
        // The finished tiles are added as stored, so loading skips the meshing step. A last
        // reference of 0 lets Detour choose any free slot, so polygon references from the saved
        // mesh need not match those in this one.
        if (dtStatusFailed(s.mesh->addTile(p, static_cast<int>(b.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(p);
            return fail("mesh tiles do not fit");
        }
    }
    return std::make_unique<NavMesh>(std::move(impl));
}

}  // namespace eng
