/*
 * Cleans up the triangle geometry used by mesh colliders and answers lookups on it. Loading a mesh
 * runs Normalize once, which repairs vertices and indices and then rebuilds the whole triangle
 * list from the sub-meshes in order. The lookup by triangle number relies on that order, so
 * Normalize must run again after the data is edited.
 */
#include "engine/physics/TriangleMesh.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"

namespace eng {

void TriangleMesh::Describe(TypeBuilder<TriangleMesh>& d) {
    d.Field("vertices", &TriangleMesh::vertices);
    d.Field("triangles", &TriangleMesh::triangles);
    d.Field("subMeshes", &TriangleMesh::subMeshes);
}

std::shared_ptr<TriangleMesh> TriangleMesh::LoadAsset(const std::string& path) {
    auto mesh = Resources::LoadCatalogue<TriangleMesh>(path);
    if (!mesh) return nullptr;
    // An empty path marks a mesh not yet set up, so later loads of the shared mesh neither
    // normalize it again nor repeat its errors.
    if (mesh->m_AssetPath.empty()) {
        mesh->m_AssetPath = path;
        for (const std::string& problem : mesh->Normalize()) Log::Error("{}: {}", path, problem);
    }
    return mesh;
}

std::vector<std::string> TriangleMesh::Normalize() {
    std::vector<std::string> problems;
    for (Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            v = Vector3(0);
            problems.push_back("a vertex is not a finite number; it is put at the origin");
        }
    // Only a mesh without sub-meshes takes its data from `triangles`; otherwise that list is
    // rebuilt below and edits made to it alone are lost.
    if (subMeshes.empty() && !triangles.empty()) subMeshes.push_back(triangles);
    const int n = static_cast<int>(vertices.size());
    int bad = 0;
    triangles.clear();
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        auto& list = subMeshes[s];
        if (list.size() % 3 != 0) {
            problems.push_back(fmt::format(
                "sub-mesh {} has {} indices, not a multiple of 3; the rest is dropped", s, list.size()));
            list.resize(list.size() - list.size() % 3);
        }
        for (size_t i = 0; i < list.size(); i += 3) {
            const bool ok = n > 0 && list[i] >= 0 && list[i] < n && list[i + 1] >= 0 && list[i + 1] < n &&
                            list[i + 2] >= 0 && list[i + 2] < n;
            if (!ok) {
                // Kept as an empty triangle, so the triangles after it keep their numbers.
                ++bad;
                list[i] = list[i + 1] = list[i + 2] = 0;
            }
        }
        triangles.insert(triangles.end(), list.begin(), list.end());
    }
    if (bad > 0) problems.push_back(fmt::format("{} triangles name vertices that do not exist", bad));
    if (n == 0) triangles.clear();
    ++m_Version;
    return problems;
}

const std::vector<int>& TriangleMesh::SubMeshTriangles(int index) const {
    // Static because it is returned by reference and must outlive the call.
    static const std::vector<int> kEmpty;
    return index >= 0 && index < SubMeshCount() ? subMeshes[index] : kEmpty;
}

// Keeps a running count of triangles: with sub-meshes of 2 and 3, index 3 fails 3 < 2, then passes
// 3 < 2 + 3, giving 1.
int TriangleMesh::SubMeshOfTriangle(int triangleIndex) const {
    if (triangleIndex < 0) return -1;
    int first = 0;
    for (int s = 0; s < SubMeshCount(); ++s) {
        const int count = static_cast<int>(subMeshes[s].size() / 3);
        if (triangleIndex < first + count) return s;
        first += count;
    }
    return -1;
}

}  // namespace eng
