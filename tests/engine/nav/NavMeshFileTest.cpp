#include <DetourNavMesh.h>
#include <DetourTileCache.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "NavTestWorld.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/detail/ContentHash.h"
#include "engine/nav/detail/DetourMesh.h"

namespace {

// A written cache file taken apart into its blocks, so that a case can spoil one field and seal the
// file again with a good checksum: only what the checksum cannot catch is left to the reader.
struct CacheFileParts {
    std::vector<std::uint8_t> head;  // magic .. both parameter blocks
    std::vector<std::vector<std::uint8_t>> layers, tiles;

    explicit CacheFileParts(const std::vector<std::uint8_t>& file) {
        // magic, format, layout tag, hash, nine settings of four bytes each, then the parameter blocks.
        size_t at = 8 + 4 + 4 + 8 + 9 * 4 + sizeof(dtTileCacheParams) + sizeof(dtNavMeshParams);
        head.assign(file.begin(), file.begin() + static_cast<long>(at));
        auto blocks = [&](std::vector<std::vector<std::uint8_t>>& out) {
            std::uint32_t n, size;
            std::memcpy(&n, &file[at], 4);
            at += 4;
            for (std::uint32_t i = 0; i < n; ++i) {
                std::memcpy(&size, &file[at], 4);
                at += 4;
                out.emplace_back(file.begin() + static_cast<long>(at),
                                 file.begin() + static_cast<long>(at + size));
                at += size;
            }
        };
        blocks(layers);
        blocks(tiles);
    }

    std::vector<std::uint8_t> Sealed() const {
        std::vector<std::uint8_t> out = head;
        auto put32 = [&](std::uint32_t v) {
            const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
            out.insert(out.end(), b, b + 4);
        };
        for (const auto* list : {&layers, &tiles}) {
            put32(static_cast<std::uint32_t>(list->size()));
            for (const auto& b : *list) {
                put32(static_cast<std::uint32_t>(b.size()));
                out.insert(out.end(), b.begin(), b.end());
            }
        }
        const std::uint64_t sum =
            eng::navdetail::HashBytes(eng::navdetail::kHashSeed, out.data(), out.size());
        const auto* b = reinterpret_cast<const std::uint8_t*>(&sum);
        out.insert(out.end(), b, b + sizeof sum);
        return out;
    }

    dtNavMeshParams& MeshParams() {
        return *reinterpret_cast<dtNavMeshParams*>(&head[head.size() - sizeof(dtNavMeshParams)]);
    }
};

// The parts of the first finished tile, in Detour's layout.
struct TileParts {
    std::vector<std::uint8_t>& bytes;
    dtMeshHeader& Header() { return *reinterpret_cast<dtMeshHeader*>(bytes.data()); }
    static size_t Align(size_t n) { return (n + 3) & ~size_t{3}; }
    float* Verts() { return reinterpret_cast<float*>(&bytes[Align(sizeof(dtMeshHeader))]); }
    dtPoly& Poly(int i) {
        const size_t at = Align(sizeof(dtMeshHeader)) + Align(12 * Header().vertCount);
        return reinterpret_cast<dtPoly*>(&bytes[at])[i];
    }
    dtPolyDetail& Detail(int i) {
        const dtMeshHeader& h = Header();
        const size_t at = Align(sizeof(dtMeshHeader)) + Align(12 * h.vertCount) +
                          Align(sizeof(dtPoly) * h.polyCount) + Align(sizeof(dtLink) * h.maxLinkCount);
        return reinterpret_cast<dtPolyDetail*>(&bytes[at])[i];
    }
};

// A tile cache layer whose every walkable cell claims a neighbour on all four sides, edges included.
void ConnectEverySide(std::vector<std::uint8_t>& layer) {
    dtTileCacheLayerHeader h;
    std::memcpy(&h, layer.data(), sizeof h);
    const size_t cells = size_t{h.width} * h.height, headerSize = (sizeof h + 3) & ~size_t{3};
    std::vector<std::uint8_t> grid(cells * 3, 0);
    std::fill(grid.begin() + static_cast<long>(cells), grid.begin() + static_cast<long>(2 * cells),
              DT_TILECACHE_WALKABLE_AREA);
    std::fill(grid.begin() + static_cast<long>(2 * cells), grid.end(), 0x0F);
    eng::navdetail::RunLengthCompressor rle;
    std::vector<std::uint8_t> packed(
        static_cast<size_t>(rle.maxCompressedSize(static_cast<int>(grid.size()))));
    int n = 0;
    rle.compress(grid.data(), static_cast<int>(grid.size()), packed.data(), static_cast<int>(packed.size()),
                 &n);
    layer.resize(headerSize);
    layer.insert(layer.end(), packed.begin(), packed.begin() + n);
}

// Each of these files passes its checksum, and once crashed the game, hung it or broke a sanitizer's
// rule when the nav mesh was read back from the cache and queried.
TEST(NavMeshFileTest, SpoiledButSealedFilesAreRefused) {
    auto mesh = navtest::Build(navtest::TwoRooms());
    ASSERT_TRUE(mesh);
    const std::vector<std::uint8_t> good = eng::NavMeshFile::Write(*mesh);

    struct Case {
        const char* name;
        std::function<void(CacheFileParts&)> spoil;
    } cases[] = {
        {"an empty tile layer block", [](CacheFileParts& f) { f.layers.front().clear(); }},
        {"layer cells connected past the layer's edge",
         [](CacheFileParts& f) { ConnectEverySide(f.layers.front()); }},
        {"a polygon corner beyond the tile's vertices",
         [](CacheFileParts& f) { TileParts{f.tiles.front()}.Poly(0).verts[1] = 0xFFF0; }},
        {"a neighbour beyond the tile's polygons",
         [](CacheFileParts& f) {
             TileParts t{f.tiles.front()};
             t.Poly(0).neis[0] = static_cast<unsigned short>(t.Header().polyCount + 7);
         }},
        {"a polygon without detail triangles",
         [](CacheFileParts& f) { TileParts{f.tiles.front()}.Detail(0).triCount = 0; }},
        {"a vertex that is not a number",
         [](CacheFileParts& f) {
             TileParts{f.tiles.front()}.Verts()[0] = std::numeric_limits<float>::quiet_NaN();
         }},
        {"no room for links",
         [](CacheFileParts& f) { TileParts{f.tiles.front()}.Header().maxLinkCount = 0; }},
        {"tiles a hair wide",
         [](CacheFileParts& f) { f.MeshParams().tileWidth = f.MeshParams().tileHeight = 1e-30f; }},
    };

    std::string error;
    ASSERT_TRUE(eng::NavMeshFile::Read(CacheFileParts(good).Sealed().data(), good.size(), &error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CacheFileParts parts(good);
        c.spoil(parts);
        const std::vector<std::uint8_t> file = parts.Sealed();
        error.clear();
        auto back = eng::NavMeshFile::Read(file.data(), file.size(), &error);
        if (back) {
            // What the game would do next with it: carve every tile, and find a way.
            back->AddAabbObstacle({-10, -1, -5}, {10, 2, 5});
            back->CalculatePath({-6, 0, 0}, {6, 0, 0});
            ADD_FAILURE() << "accepted";
        }
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
