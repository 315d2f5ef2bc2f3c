#pragma once
#include <memory>
#include <string>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSettings.h"

namespace eng {

// Voxelises a triangle soup into a tiled nav mesh whose tiles keep their layers in a tile cache,
// so that obstacles can carve it later without the geometry.
class NavMeshBuilder {
public:
    // Null (with the reason in `error`) when there is nothing to build or the build fails.
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavSettings& settings,
                                          std::string* error = nullptr);
};

}  // namespace eng
