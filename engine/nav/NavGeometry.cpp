/*
 * Collects triangles from meshes and boxes into one shared vertex and index list. Each addition
 * appends its vertices and shifts its indices by the vertex count from before.
 */
#include "engine/nav/NavGeometry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

void NavGeometry::Append(const std::vector<Vector3>& verts, const std::vector<int>& tris) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    indices.reserve(indices.size() + tris.size());
    // With 8 vertices present, index 2 becomes 10. A negative index stays -1, since shifting it
    // would hit an earlier shape's vertex.
    for (int i : tris) indices.push_back(i < 0 ? -1 : base + i);
}

void NavGeometry::AddBox(const Matrix4& m) {
    static const int faces[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The exclusive-or walks each ring around the square, (-,-), (+,-), (+,+), (-,+) in x and
        // z, bottom ring first; the faces table relies on this order.
        const Vector4 local((i & 1) ^ ((i >> 1) & 1) ? 0.5f : -0.5f, i >= 4 ? 0.5f : -0.5f,
                            (i & 2) ? 0.5f : -0.5f, 1.0f);
        vertices.push_back(Vector3(m * local));
    }
    for (int f : faces) indices.push_back(base + f);
}

void NavGeometry::AddBox(Vector3 center, Vector3 size, float yawDegrees) {
    Matrix4 m = glm::translate(Matrix4(1.0f), center);
    m = m * glm::mat4_cast(Quat::Euler(0, yawDegrees, 0));
    m = glm::scale(m, size);
    AddBox(m);
}

}  // namespace eng
