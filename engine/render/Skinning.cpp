/*
 * Blends joint matrices by vertex weight and applies the result to positions and normals. Position
 * and Normal both go through VertexMatrix, and Positions runs Position over the whole mesh,
 * keeping vertex order.
 */
#include "engine/render/Skinning.h"

#include "engine/render/Mesh.h"

namespace eng::Skinning {

Matrix4 VertexMatrix(const Mesh& mesh, std::size_t vertex, const std::vector<Matrix4>& skin) {
    // Without usable skin data the vertex keeps its place in mesh space.
    if (!mesh.IsSkinned() || vertex >= mesh.boneIndices.size() || vertex >= mesh.boneWeights.size() ||
        skin.empty())
        return Matrix4(1);
    const auto& joints = mesh.boneIndices[vertex];
    const Vector4 w = mesh.boneWeights[vertex];
    // Starts from zero because the weighted matrices are summed: weights 0.75 and 0.25 on joints
    // that shift x by 0 and 4 move the vertex by 1.
    Matrix4 m(0);
    for (int k = 0; k < 4; ++k) {
        if (w[k] == 0) continue;
        // A joint the skin lacks counts as no joint at all (the loader refuses such files).
        if (joints[k] < skin.size()) m += skin[joints[k]] * w[k];
    }
    return m;
}

Vector3 Position(const Mesh& mesh, std::size_t vertex, const std::vector<Matrix4>& skin) {
    if (vertex >= mesh.vertices.size()) return Vector3(0);
    return Vector3(VertexMatrix(mesh, vertex, skin) * Vector4(mesh.vertices[vertex], 1));
}

Vector3 Normal(const Mesh& mesh, std::size_t vertex, const std::vector<Matrix4>& skin) {
    if (vertex >= mesh.normals.size()) return Vector3(0, 1, 0);
    // The fourth component of 0 keeps translation out of a direction, and normalizing removes the
    // length that scale and blending leave.
    return Vec::Normalized(Vector3(VertexMatrix(mesh, vertex, skin) * Vector4(mesh.normals[vertex], 0)));
}

void Positions(const Mesh& mesh, const std::vector<Matrix4>& skin, std::vector<Vector3>& out) {
    out.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Position(mesh, i, skin);
}

}  // namespace eng::Skinning
