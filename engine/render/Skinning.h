#pragma once
#include <cstddef>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class Mesh;

// Linear blend skinning on the CPU, the same sums the skinned shader does: for tests, bounds and
// hit tests against the posed mesh. `skin[j]` is joint j's world matrix times its inverse bind matrix.
namespace Skinning {

// Joints the skinned shader holds; a skin with more is refused at load.
constexpr int kMaxBones = 64;

Matrix4 VertexMatrix(const Mesh& mesh, std::size_t vertex, const std::vector<Matrix4>& skin);
Vector3 Position(const Mesh& mesh, std::size_t vertex, const std::vector<Matrix4>& skin);
Vector3 Normal(const Mesh& mesh, std::size_t vertex, const std::vector<Matrix4>& skin);
void Positions(const Mesh& mesh, const std::vector<Matrix4>& skin, std::vector<Vector3>& out);

}  // namespace Skinning
}  // namespace eng
