#pragma once
// Backend side of the nav mesh: Detour objects behind NavMesh. Only engine/nav sources include this.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSettings.h"

namespace eng::navdetail {

// Layer data is mostly long runs (heights of flat floors, area codes), so a byte run-length
// code keeps the tile cache and the cache files small at almost no cost.
struct RunLengthCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

// Gives every polygon the walkable flag, and lowers each tile by one cell height: voxel tops lie
// up to one cell above the real floor, and agents should stand on the floor, not hover.
struct TileMeshProcess : dtTileCacheMeshProcess {
    float cellHeight = 0;
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kQueryNodes = 4096;

inline const float* F(const Vector3& v) {
    return &v.x;
}
inline Vector3 V(const float* f) {
    return {f[0], f[1], f[2]};
}

}  // namespace eng::navdetail

namespace eng {

struct NavMesh::Impl {
    NavSettings settings;
    std::uint64_t hash = 0;
    dtTileCacheParams cacheParams{};
    dtNavMeshParams meshParams{};
    navdetail::RunLengthCompressor compressor;
    dtTileCacheAlloc allocator;
    navdetail::TileMeshProcess process;
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    unsigned version = 0;
    bool dirty = false;

    Impl() = default;
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Allocates the Detour objects from the two parameter blocks.
    bool Init(std::string* error);
    // Half extents used to find the polygon under a point.
    Vector3 QueryExtents() const;
    dtPolyRef Nearest(Vector3 p, Vector3 halfExtents, Vector3* onMesh) const;
};

}  // namespace eng
