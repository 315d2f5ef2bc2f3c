/*
 * Backs the nav mesh with Detour: a byte run-length codec for tile layers, a hook that finishes
 * each tile's polygons, and the setup, teardown and point lookup of the Detour objects. Init gives
 * the tile cache pointers to the codec and the hook, so both must live as long as the cache. The
 * hook stamps the same walk flag that the query filter includes, which is what lets Nearest find
 * the polygons.
 */
#include "engine/nav/detail/DetourMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>

#include <cstring>

namespace eng::navdetail {

// Control byte c: c < 128 copies the next c + 1 bytes; c >= 128 repeats the next byte c - 125 times.
int RunLengthCompressor::maxCompressedSize(const int bufferSize) {
    // The worst case is pure literals, one control byte per 128 bytes: 1000 bytes pack into at
    // most 1008, and this returns 1023.
    return bufferSize + bufferSize / 128 + 16;
}

dtStatus RunLengthCompressor::compress(const unsigned char* in, const int n, unsigned char* out,
                                       const int maxOut, int* outSize) {
    int w = 0, i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 130 && in[i + run] == in[i]) ++run;
        // Only runs of three or more gain from the two-byte form; lengths 3 to 130 map to control
        // bytes 128 to 255.
        if (run >= 3) {
            if (w + 2 > maxOut) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            out[w++] = static_cast<unsigned char>(run + 125);
            out[w++] = in[i];
            i += run;
            continue;
        }
        // A literal stretch lasts until the next run of three.
        int lit = 0;
        // No run of three starts at i here, so lit ends at 1 or more and lit - 1 cannot drop below
        // zero.
        while (i + lit < n && lit < 128) {
            if (i + lit + 2 < n && in[i + lit] == in[i + lit + 1] && in[i + lit] == in[i + lit + 2]) break;
            ++lit;
        }
        if (w + 1 + lit > maxOut) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        out[w++] = static_cast<unsigned char>(lit - 1);
        std::memcpy(out + w, in + i, static_cast<size_t>(lit));
        w += lit;
        i += lit;
    }
    *outSize = w;
    return DT_SUCCESS;
}

dtStatus RunLengthCompressor::decompress(const unsigned char* in, const int n, unsigned char* out,
                                         const int maxOut, int* outSize) {
    int r = 0, w = 0;
    while (r < n) {
        const int c = in[r++];
        if (c < 128) {
            const int lit = c + 1;
            // Both ends are checked before copying, so truncated input or a small output fails
            // with outSize unset.
            if (r + lit > n || w + lit > maxOut) return DT_FAILURE;
            std::memcpy(out + w, in + r, static_cast<size_t>(lit));
            r += lit;
            w += lit;
        } else {
            const int run = c - 125;
            if (r >= n || w + run > maxOut) return DT_FAILURE;
            std::memset(out + w, in[r++], static_cast<size_t>(run));
            w += run;
        }
    }
    *outSize = w;
    return DT_SUCCESS;
}

void TileMeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                              unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
        polyFlags[i] = kWalkFlag;
    }
    // Tile vertices are stored relative to bmin, so shifting the bounds moves the whole tile.
    params->bmin[1] -= cellHeight;
    params->bmax[1] -= cellHeight;
}

}  // namespace eng::navdetail

namespace eng {

NavMesh::Impl::~Impl() {
    // The query points into the mesh, so it goes first; null pointers left by a failed Init are
    // accepted.
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
}

bool NavMesh::Impl::Init(std::string* error) {
    process.cellHeight = cacheParams.ch;
    mesh = dtAllocNavMesh();
    cache = dtAllocTileCache();
    query = dtAllocNavMeshQuery();
    if (!mesh || !cache || !query) {
        if (error) *error = "out of memory";
        return false;
    }
    if (dtStatusFailed(mesh->init(&meshParams))) {
        if (error) *error = "could not set up the nav mesh";
        return false;
    }
    if (dtStatusFailed(cache->init(&cacheParams, &allocator, &compressor, &process))) {
        if (error) *error = "could not set up the tile cache";
        return false;
    }
    if (dtStatusFailed(query->init(mesh, navdetail::kQueryNodes))) {
        if (error) *error = "could not set up the nav mesh query";
        return false;
    }
    filter.setIncludeFlags(navdetail::kWalkFlag);
    filter.setExcludeFlags(0);
    return true;
}

Vector3 NavMesh::Impl::QueryExtents() const {
    // An agentHeight of 1 gives the floor of 2, while 1.8 gives 2.7.
    const float h = std::max(2.0f, settings.agentHeight * 1.5f);
    return {2.0f, h, 2.0f};
}

dtPolyRef NavMesh::Impl::Nearest(Vector3 p, Vector3 halfExtents, Vector3* onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // The search can succeed with ref 0 when nothing lies in the box; onMesh then stays untouched.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, nearest)) || !ref)
        return 0;
    if (onMesh) *onMesh = navdetail::V(nearest);
    return ref;
}

}  // namespace eng
