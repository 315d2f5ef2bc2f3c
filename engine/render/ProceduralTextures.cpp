/*
 * Paints 256 by 256 RGBA surface pictures from hashed value noise. Generate hands effect names
 * over to ProceduralEffectTextures; for the rest it picks a painter by name, calls it at the
 * centre of each texel and stores the colour through Put. The painters build on Noise and Fbm,
 * whose lattice wraps at the tile's edge so that repeats join. Seeds are constants and no state is
 * kept, so a name gives the same picture each time.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/render/ProceduralTexturesEffects.h"

namespace eng {
namespace {

constexpr int kSize = 256;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Unsigned products wrap around by definition, so overflow is part of the mixing. The shifts
    // below fold high bits into the low ones, which are the ones Hash01 keeps.
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells meet without a crease.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

struct Rgb {
    float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}

// The buffer must already hold kSize * kSize * 4 bytes. Channels are clamped here, so painters may
// overshoot 1, as Wood does with a tone of up to 1.15.
void Put(std::vector<std::uint8_t>& px, int x, int y, Rgb c, float a = 1) {
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
    px[i] = to8(c.r);
    px[i + 1] = to8(c.g);
    px[i + 2] = to8(c.b);
    px[i + 3] = to8(a);
}

// u, v in [0, 1) over the tile.
using Shader = Rgb (*)(float u, float v);

Rgb Wood(float u, float v) {
    // Horizontal boards, each with its own tone and a grain stretched along the board.
    constexpr int boards = 4;
    // The min keeps the index at 3 even if v reaches 1.
    const int board = std::min(boards - 1, static_cast<int>(v * boards));
    const float inBoard = v * boards - board;
    const float shift = Hash01(board, 7, 11);
    const float tone = 0.8f + 0.35f * Hash01(board, 3, 5);
    // Two cells along u against 48 across v stretch the grain along the board. The seed takes in
    // the board number, so neighbours differ.
    const float grain = ProceduralTextures::Fbm(std::fmod(u + shift, 1.0f), v, 2, 48, 4, 17 + board);
    // 22 whole waves fit the tile's height, so the sine itself repeats at the edge; the grain
    // bends the lines by up to 9 radians.
    const float rings = 0.5f + 0.5f * std::sin(v * 2 * Mathf::PI * 22 + grain * 9 + shift * 20);
    Rgb light{0.62f, 0.43f, 0.26f}, dark{0.36f, 0.22f, 0.12f};
    Rgb c = Scale(Mix(light, dark, 0.55f * rings + 0.45f * grain), tone);
    // Dark seams between boards and at a staggered butt joint.
    const float seam = std::min(inBoard, 1 - inBoard) * boards * kSize / 4.0f;
    // Distance in texels from the place where the shifted u is 0.5. The shift is hashed per board,
    // which is what staggers the joints.
    const float joint = std::fabs(std::fmod(u + shift + 1.0f, 1.0f) - 0.5f) * kSize;
    if (seam < 1.2f || joint < 0.8f) c = Scale(c, 0.45f);
    return c;
}

Rgb Plaster(float u, float v) {
    const float low = ProceduralTextures::Fbm(u, v, 4, 4, 4, 101);
    const float fine = ProceduralTextures::Noise(u, v, 128, 128, 103);
    // Both noises lie in 0..1, so s stays between 0.82 and 0.98: faint mottling, no dark spots.
    const float s = 0.82f + 0.1f * low + 0.06f * fine;
    return {s * 0.97f, s * 0.95f, s * 0.9f};
}

Rgb Concrete(float u, float v) {
    const float n = ProceduralTextures::Fbm(u, v, 8, 8, 5, 201);
    const float speck = ProceduralTextures::Noise(u, v, 128, 128, 203);
    float s = 0.42f + 0.22f * n;
    if (speck > 0.86f) s *= 0.7f;  // pits
    if (speck < 0.06f) s *= 1.15f;
    return {s, s * 0.99f, s * 0.97f};
}

Rgb Metal(float u, float v) {
    // Brushed along u.
    const float brush = ProceduralTextures::Fbm(u, v, 2, 64, 3, 301) * 0.6f +
                        ProceduralTextures::Noise(u, v, 8, 256, 303) * 0.4f;
    const float blotch = ProceduralTextures::Fbm(u, v, 4, 4, 3, 307);
    const float s = 0.5f + 0.16f * brush - 0.1f * blotch;
    return {s * 0.95f, s * 0.98f, s * 1.04f};
}

Rgb Fabric(float u, float v) {
    // Plain weave: warp and weft threads alternate over and under.
    constexpr float threads = 64;
    const float x = u * threads, y = v * threads;
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    // The thread count must stay even for the weave to carry on across the tile's edge: cell 63 is
    // odd and the next tile's cell 0 is even.
    const bool warpOnTop = ((cx + cy) & 1) == 0;
    const float fx = x - cx, fy = y - cy;
    // The sine peaks in the middle of the thread on top and drops to 0 at its sides, which makes
    // the thread look round.
    const float across = warpOnTop ? std::sin(fx * Mathf::PI) : std::sin(fy * Mathf::PI);
    const float slub = ProceduralTextures::Noise(u, v, 32, 32, 401);
    const float s = 0.55f + 0.35f * across * (0.85f + 0.15f * slub);
    return Scale(Rgb{0.55f, 0.2f, 0.18f}, s * 1.3f);
}

Rgb Tiles(float u, float v) {
    constexpr int count = 4;
    const float x = u * count, y = v * count;
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    const float fx = x - cx, fy = y - cy;
    // Distance to the nearest tile side in texels. A tile is 64 texels wide, so the test below
    // takes texel centres 0.5 and 1.5 on each side and leaves a joint four texels wide between two
    // tiles.
    const float edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy)) * kSize / count;
    if (edge < 2.0f) {
        const float g = 0.35f + 0.05f * ProceduralTextures::Noise(u, v, 64, 64, 501);
        return {g, g, g * 0.95f};
    }
    const float tone = 0.82f + 0.1f * Hash01(cx, cy, 503);
    const float glaze = ProceduralTextures::Fbm(u, v, 8, 8, 3, 507);
    // The next two texels, at 2.5 and 3.5, are darkened as a rim around the glaze.
    const float s = tone + 0.06f * glaze - (edge < 4.0f ? 0.08f : 0.0f);
    return {s * 0.92f, s * 0.96f, s};
}

}  // namespace

// Blends the hashed values of the four lattice corners around the point. At least one cell is
// forced each way, since the wrap divides by the cell count.
float ProceduralTextures::Noise(float u, float v, int cellsU, int cellsV, std::uint32_t seed) {
    cellsU = std::max(1, cellsU);
    cellsV = std::max(1, cellsV);
    const float px = u * cellsU, py = v * cellsV;
    const float fx = std::floor(px), fy = std::floor(py);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // The second modulo brings negative indices into range: with p = 4, i = -1 gives 3 and i = 4
    // gives 0. The right and top corners of the last cell thus reuse the first ones.
    auto wrap = [](int i, int p) { return static_cast<std::uint32_t>(((i % p) + p) % p); };
    const float tx = Smooth(px - fx), ty = Smooth(py - fy);
    const std::uint32_t x0 = wrap(ix, cellsU), x1 = wrap(ix + 1, cellsU);
    const std::uint32_t y0 = wrap(iy, cellsV), y1 = wrap(iy + 1, cellsV);
    const float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
    const float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
    const float bottom = a + (b - a) * tx, top = c + (d - c) * tx;
    return bottom + (top - bottom) * ty;
}

// Each octave has half the weight and twice the cells of the one before, with its own seed.
// Dividing by the summed weights (0.9375 for four octaves) keeps the result in 0..1. Needs at
// least one octave, or that sum is 0.
float ProceduralTextures::Fbm(float u, float v, int cellsU, int cellsV, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(u, v, cellsU, cellsV, seed + o * 31);
        norm += amp;
        amp *= 0.5f;
        cellsU *= 2;
        cellsV *= 2;
    }
    return sum / norm;
}

bool ProceduralTextures::Known(const std::string& name) {
    return name == "wood" || name == "plaster" || name == "concrete" || name == "metal" || name == "fabric" ||
           name == "tiles" || name == "particle" || ProceduralEffectTextures::Known(name);
}

bool ProceduralTextures::Generate(const std::string& name, int& width, int& height,
                                  std::vector<std::uint8_t>& rgba) {
    if (ProceduralEffectTextures::Known(name))
        return ProceduralEffectTextures::Generate(name, width, height, rgba);
    Shader shader = nullptr;
    if (name == "wood") shader = Wood;
    if (name == "plaster") shader = Plaster;
    if (name == "concrete") shader = Concrete;
    if (name == "metal") shader = Metal;
    if (name == "fabric") shader = Fabric;
    if (name == "tiles") shader = Tiles;
    // The outputs are filled before the name is settled, so an unknown name still leaves a zeroed
    // picture; callers must go by the returned value.
    width = height = kSize;
    rgba.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    if (name == "particle") {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Reaches 0 on the circle that touches the picture's sides, so the corners are
                // fully clear.
                const float a = Mathf::Clamp01(1 - r);
                Put(rgba, x, y, {1, 1, 1}, a * a * (3 - 2 * a));
            }
        return true;
    }
    if (!shader) return false;
    // Sampling at texel centres keeps u and v between 0.5 / 256 and 255.5 / 256, so the cell
    // indices the painters compute stay below their counts.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) Put(rgba, x, y, shader((x + 0.5f) / kSize, (y + 0.5f) / kSize));
    return true;
}

}  // namespace eng
