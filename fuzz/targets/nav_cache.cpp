// A nav-mesh cache file: the input is the file without its closing checksum, which is added here so
// that the fuzzer reaches the checks behind it (a file that only fails its checksum tests nothing).
// A mesh that is accepted is then queried and carved as the ghost's navigation would.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/detail/ContentHash.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    const std::uint64_t sum = eng::navdetail::HashBytes(eng::navdetail::kHashSeed, data, size);
    file.resize(size + sizeof sum);
    std::memcpy(file.data() + size, &sum, sizeof sum);

    std::string error;
    auto mesh = eng::NavMeshFile::Read(file.data(), file.size(), &error);
    if (!mesh) return 0;
    mesh->TileCount();
    mesh->PolygonCount();
    mesh->SamplePosition({0, 0, 0}, 5);
    mesh->CalculatePath({-3, 0, -3}, {3, 0, 3});
    const auto box = mesh->AddBoxObstacle({0, 0, 0}, {0.5f, 1, 0.5f}, 30);
    const auto cylinder = mesh->AddCylinderObstacle({1, 0, 1}, 0.4f, 2);
    mesh->Flush();
    mesh->CalculatePath({-3, 0, -3}, {3, 0, 3});
    mesh->RemoveObstacle(box);
    mesh->RemoveObstacle(cylinder);
    mesh->Flush();
    return 0;
}
