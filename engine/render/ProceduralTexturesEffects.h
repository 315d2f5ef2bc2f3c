#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng::ProceduralEffectTextures {

// Particle and decal pictures, white-based where an effect tints them by its colour. Sheets of
// frames run left to right, top row first (see ParticleGeometry::FrameRect):
//   "muzzle_flash" 2x2 flash shapes, "spark" one streak (bright head at the top), "smoke" 4x4 puff
//   growing and thinning, "dust" one cloud, "blood" 2x2 drops, "water" one drop, "fire" 4x4 loop of
//   flames, "bullet_hole" 2x2 holes, "blood_splat" 2x2 splats.
bool Known(const std::string& name);
// The frame grid of a sheet (1x1 for single pictures and unknown names).
void Grid(const std::string& name, int& columns, int& rows);
// RGBA, rows bottom to top; false for an unknown name.
bool Generate(const std::string& name, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace eng::ProceduralEffectTextures
