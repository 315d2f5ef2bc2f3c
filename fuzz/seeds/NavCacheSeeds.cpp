// Writes nav-mesh cache files of the current format, without their closing checksum (the form the
// nav_cache fuzz target takes), into the folder given: a cache file from another build of Recast or of
// the file format would only test the version check.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFile.h"

namespace {

bool WriteSeed(const std::filesystem::path& dir, const char* name, const eng::NavGeometry& geometry,
               const eng::NavSettings& settings) {
    std::string error;
    auto mesh = eng::NavMeshBuilder::Build(geometry, settings, &error);
    if (!mesh) {
        std::fprintf(stderr, "nav_cache_seeds: %s: %s\n", name, error.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes = eng::NavMeshFile::Write(*mesh);
    bytes.resize(bytes.size() - sizeof(std::uint64_t));
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nav_cache_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // Small meshes keep each run quick: a floor with a wall across it, in one tile and in several.
    eng::NavGeometry wall;
    wall.AddBox({0, -0.1f, 0}, {6, 0.2f, 6});
    wall.AddBox({0, 1, 0}, {3, 2, 0.4f});
    eng::NavSettings coarse;
    coarse.cellSize = 0.25f;
    coarse.cellHeight = 0.2f;
    coarse.maxObstacles = 8;
    eng::NavSettings tiled = coarse;
    tiled.tileSize = 16;
    const bool ok = WriteSeed(dir, "wall-one-tile.navseed", wall, coarse) &&
                    WriteSeed(dir, "wall-tiled.navseed", wall, tiled);
    return ok ? 0 : 1;
}
