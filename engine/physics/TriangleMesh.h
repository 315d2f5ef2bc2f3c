#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

template <class T>
class TypeBuilder;

// Triangle geometry for mesh colliders: vertices, the whole triangle list and its sub-meshes.
// Scene files give {"vertices": [[x, y, z], ...], "subMeshes": [[i, j, k, ...], ...]} or a plain
// "triangles" list (one sub-mesh). The whole list is the sub-meshes one after the other, so a hit's
// triangle index t names entries 3t, 3t+1, 3t+2 of `triangles`.
class TriangleMesh {
public:
    static void Describe(TypeBuilder<TriangleMesh>& d);
    // A mesh file under content/ (JSON as above), loaded once and shared.
    static std::shared_ptr<TriangleMesh> LoadAsset(const std::string& path);
    const std::string& AssetPath() const { return m_AssetPath; }

    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<std::vector<int>> subMeshes;

    // Makes `triangles` and `subMeshes` agree and replaces bad indices by degenerate triangles
    // (so triangle numbers stay put). Returns the problems found, empty when none.
    std::vector<std::string> Normalize();
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int SubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    const std::vector<int>& SubMeshTriangles(int index) const;
    // Sub-mesh holding triangle `triangleIndex` of the whole list, or -1.
    int SubMeshOfTriangle(int triangleIndex) const;

    // Bumped by Normalize, so colliders rebuild after the data was edited.
    unsigned Version() const { return m_Version; }

private:
    std::string m_AssetPath;
    unsigned m_Version = 0;
};

}  // namespace eng
