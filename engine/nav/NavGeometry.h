#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace eng {

// World-space triangle soup the nav mesh is built from. Either winding is accepted: a triangle
// is walkable when it is flat enough, whichever way it faces.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool Empty() const { return indices.empty(); }
    void Append(const std::vector<Vector3>& verts, const std::vector<int>& tris);
    // A solid box given by its local-to-world matrix (a unit cube scaled, turned and moved).
    void AddBox(const Matrix4& unitCubeToWorld);
    void AddBox(Vector3 center, Vector3 size, float yawDegrees = 0);
};

}  // namespace eng
