#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace eng {

// The byte form of a built mesh: its settings, the tile cache layers and the finished Detour
// tiles, closed by a checksum. Reading checks every size and the checksum before Detour sees a byte.
class NavMeshFile {
public:
    static std::vector<std::uint8_t> Write(const NavMesh& mesh);
    static std::unique_ptr<NavMesh> Read(const std::uint8_t* data, size_t size, std::string* error);
};

}  // namespace eng
