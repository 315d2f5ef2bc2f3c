#pragma once
// The triangle mesh the physics benchmarks cast against.
#include <random>
#include <vector>

#include "engine/math/Math.h"

namespace bench {

// A bumpy 3 m sheet of 8 x 8 cells, 128 triangles: a piece of floor, a rock face.
inline void BumpySheet(std::mt19937& rng, std::vector<eng::Vector3>& vertices, std::vector<int>& indices) {
    std::uniform_real_distribution<float> bump(-0.3f, 0.3f);
    constexpr int kCells = 8;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            vertices.emplace_back(3.0f * x / kCells - 1.5f, bump(rng), 3.0f * z / kCells - 1.5f);
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            const int i = z * (kCells + 1) + x;
            indices.insert(indices.end(), {i, i + kCells + 1, i + 1, i + 1, i + kCells + 1, i + kCells + 2});
        }
}

}  // namespace bench
