#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The building's surfaces, made from tileable noise when first asked for: "wood", "plaster",
// "concrete", "metal", "fabric", "tiles", "particle" (a soft round spot for billboards), and the
// effect pictures of ProceduralTexturesEffects.h ("smoke", "fire", "bullet_hole", ...).
class ProceduralTextures {
public:
    static bool Known(const std::string& name);
    // RGBA, rows bottom to top; false for an unknown name.
    static bool Generate(const std::string& name, int& width, int& height, std::vector<std::uint8_t>& rgba);
    // Value noise in [0, 1] over tile coordinates u, v in [0, 1), with `cellsU` x `cellsV` lattice
    // cells per tile, so it wraps seamlessly; Fbm sums octaves of doubling cell counts.
    static float Noise(float u, float v, int cellsU, int cellsV, std::uint32_t seed);
    static float Fbm(float u, float v, int cellsU, int cellsV, int octaves, std::uint32_t seed);
};

}  // namespace eng
