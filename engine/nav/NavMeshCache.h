#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSettings.h"

namespace eng {

// Built meshes on disk, one file per content hash, under the data directory's navcache/ folder.
class NavMeshCache {
public:
    // Of the geometry (in order) and every setting that changes the result.
    static std::uint64_t Hash(const NavGeometry& geometry, const NavSettings& settings);
    // Empty when there is no data directory.
    static std::filesystem::path Directory();
    static std::filesystem::path FileFor(std::uint64_t hash);

    // The cached mesh for `hash`, or null. A file that is damaged or belongs to another hash is
    // reported as a warning and deleted, so that the caller builds afresh.
    static std::unique_ptr<NavMesh> Load(std::uint64_t hash);
    // Written to a temporary file and renamed, so a crash never leaves half a file. False (with a
    // warning) when it cannot be written; the game goes on without the cache.
    static bool Store(const NavMesh& mesh);
};

}  // namespace eng
