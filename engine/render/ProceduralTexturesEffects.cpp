/*
 * Draws particle and decal pictures as sheets of frames. kSheets ties a name to a grid, a frame
 * size and a painter, and Known, Grid and Generate look it up through Find. Generate runs the
 * painter for each texel of each frame, with u and v local to that frame, then clears the frame's
 * border and stores the bytes. Painters depend only on their arguments and constant seeds, so
 * results repeat from call to call; those that ignore the frame number belong to sheets of one
 * frame.
 */
#include "engine/render/ProceduralTexturesEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/render/ProceduralTextures.h"

namespace eng::ProceduralEffectTextures {
namespace {

struct Rgba {
    float r, g, b, a;
};

float Smoothstep(float e0, float e1, float x) {
    const float t = Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float Hash01(int i, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// One frame's picture: u, v in [0, 1) across the frame, v up.
using FramePainter = Rgba (*)(int frame, int frames, float u, float v);

// Columns times rows is the number of frames the painter is asked for, and frameSize is a frame's
// side in texels, so a 4 x 4 sheet of 64 comes out 256 texels square.
struct Sheet {
    const char* name;
    int columns, rows, frameSize;
    FramePainter paint;
};

// Bright star of a few spikes, white-hot core to orange rim.
Rgba MuzzleFlash(int frame, int, float u, float v) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    const float angle = std::atan2(y, x);
    // The four frames get 5, 6, 7 and 5 spikes.
    const int spikes = 5 + frame % 3;
    const float turn = Hash01(frame, 11) * 6.2832f;
    // Half the angle inside the absolute cosine gives one peak per spike and no jump where atan2
    // flips from pi to -pi. The sixth power narrows the peaks.
    float spike = std::pow(std::fabs(std::cos((angle + turn) * static_cast<float>(spikes) * 0.5f)), 6.0f);
    // The angle becomes a fraction of a turn, so the noise's own wrap closes the circle.
    spike *= 0.6f + 0.4f * ProceduralTextures::Noise(angle / 6.2832f + 0.5f, r, 16, 2, 17 + frame);
    // At most 0.95, so the spikes fade out before the frame's sides.
    const float reach = 0.3f + 0.65f * spike;
    const float body = Mathf::Clamp01(1 - r / reach);
    const float core = Mathf::Clamp01(1 - r / 0.28f);
    const float heat = std::max(core, body * body);
    return {1, 0.55f + 0.45f * heat, 0.15f + 0.85f * core, Mathf::Clamp01(heat * 1.4f)};
}

// A streak along v: sharp across, brightest at the head (top), fading to the tail.
Rgba Spark(int, int, float u, float v) {
    const float x = (u - 0.5f) * 2;
    // Falls off quickly: halfway to the side, at x = 0.5, about 0.011 is left.
    const float across = std::exp(-x * x * 18.0f);
    const float head = Smoothstep(0.0f, 0.85f, v) * (1 - Smoothstep(0.92f, 1.0f, v));
    const float a = across * head;
    return {1, 1, 1, Mathf::Clamp01(a * 1.3f)};
}

// A puff that grows and thins over the frames.
Rgba Smoke(int frame, int frames, float u, float v) {
    // Runs from 0 to exactly 1, so frame 15 of 16 is the fully grown puff. The max avoids dividing
    // by zero for a single frame.
    const float t = static_cast<float>(frame) / static_cast<float>(std::max(1, frames - 1));
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    const float radius = 0.55f + 0.4f * t;
    const float billow = ProceduralTextures::Fbm(u, v, 4, 4, 4, 311 + static_cast<std::uint32_t>(frame));
    // The billow scales the radius by 0.75 to 1.25, which breaks up the round outline.
    const float edge = Mathf::Clamp01(1 - r / (radius * (0.75f + 0.5f * billow)));
    // Growth alone would make the puff heavier, so density drops to 45 percent by the last frame.
    const float density = edge * edge * (0.55f + 0.45f * billow) * (1 - 0.55f * t);
    const float shade = 0.75f + 0.25f * billow;
    return {shade, shade, shade, Mathf::Clamp01(density * 1.6f)};
}

// A faint uneven cloud of specks.
Rgba Dust(int, int, float u, float v) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    // Zero from the inscribed circle outwards, so neither cloud nor specks show in the corners.
    const float fall = Mathf::Clamp01(1 - std::sqrt(x * x + y * y));
    const float cloud = ProceduralTextures::Fbm(u, v, 4, 4, 3, 401);
    const float speck = ProceduralTextures::Noise(u, v, 32, 32, 409) > 0.8f ? 0.35f : 0.0f;
    return {0.85f, 0.8f, 0.7f, Mathf::Clamp01(fall * fall * (cloud * 0.6f + speck))};
}

// A few round drops of uneven size; the tint gives them their red.
Rgba Blood(int frame, int, float u, float v) {
    float a = 0;
    const int drops = 3 + frame % 3;
    for (int i = 0; i < drops; ++i) {
        const float cx = 0.25f + 0.5f * Hash01(i, 501 + frame), cy = 0.25f + 0.5f * Hash01(i, 503 + frame);
        // The first drop is always the big one; the others have radii from 0.1 to 0.22.
        const float rad = (i == 0 ? 0.3f : 0.1f + 0.12f * Hash01(i, 507 + frame));
        const float dx = u - cx, dy = v - cy;
        // Taking the maximum merges overlapping drops into one shape without a brighter patch
        // where they meet.
        a = std::max(a, Smoothstep(rad, rad * 0.7f, std::sqrt(dx * dx + dy * dy)));
    }
    const float sheen = 0.75f + 0.25f * ProceduralTextures::Noise(u, v, 8, 8, 511);
    return {0.55f * sheen, 0.05f, 0.04f, a};
}

// A clear drop with a bright rim and a highlight.
Rgba Water(int, int, float u, float v) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    const float body = Smoothstep(0.95f, 0.8f, r);
    // Multiplying by body cuts the rim off at the drop's outer edge, leaving a band.
    const float rim = Smoothstep(0.55f, 0.9f, r) * body;
    // The highlight's centre is at x = -0.35, y = 0.35, the upper left, as v points up.
    const float hx = x + 0.35f, hy = y - 0.35f;
    const float highlight = Smoothstep(0.3f, 0.0f, std::sqrt(hx * hx + hy * hy));
    const float s = 0.7f + 0.3f * std::max(rim, highlight);
    // Body alone gives an alpha of only 0.35, so the middle of the drop stays see-through while
    // the rim and highlight stand out.
    return {s * 0.85f, s * 0.93f, s, Mathf::Clamp01(body * 0.35f + rim * 0.5f + highlight)};
}

// Flame tongues licking upwards; the frames loop (the noise moves one period over them).
Rgba Fire(int frame, int frames, float u, float v) {
    // Divided by frames, not frames - 1 as in Smoke: the frame after the last would equal frame 0,
    // so the loop has no doubled picture.
    const float t = static_cast<float>(frame) / static_cast<float>(std::max(1, frames));
    // As t grows, a given phase is found at a higher v, so the pattern climbs. Adding 2 keeps the
    // fmod argument positive, and with it the result in 0..1.
    const float phase = std::fmod(v * 0.5f - t + 2.0f, 1.0f);
    const float wobble = ProceduralTextures::Fbm(u, phase, 3, 2, 3, 601) - 0.5f;
    // Scaled by v, the wobble leaves the base in place and sways the tips.
    const float x = (u - 0.5f) * 2 + wobble * 0.7f * v;
    // Narrows to nothing at the top; the square root also pinches the base, to about 0.29 at v =
    // 0, with no effect from v = 0.15 up.
    const float width = 0.75f * std::pow(1 - v, 0.7f) * std::sqrt(std::min(1.0f, v * 6 + 0.15f));
    const float flicker = ProceduralTextures::Fbm(u, phase, 4, 4, 4, 607);
    float heat = Mathf::Clamp01(1 - std::fabs(x) / std::max(width, 1e-3f));
    heat *= (0.6f + 0.6f * flicker) * (1 - 0.55f * v);
    heat = Mathf::Clamp01(heat);
    // The channels come in one after another as heat rises: red is full at about 0.45, green
    // starts at about 0.16 and blue only at 0.65, giving red, then orange and yellow, then near
    // white.
    const float r = Mathf::Clamp01(heat * 2.2f), g = Mathf::Clamp01(heat * 1.6f - 0.25f),
                b = Mathf::Clamp01(heat * 2.0f - 1.3f);
    return {r, g, b, Smoothstep(0.05f, 0.35f, heat)};
}

// A dark hole with a rough, lighter ring of torn surface around it.
Rgba BulletHole(int frame, int, float u, float v) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    const float angle = std::atan2(y, x) / 6.2832f + 0.5f;
    const float rough = ProceduralTextures::Noise(angle, r, 12, 2, 701 + static_cast<std::uint32_t>(frame));
    const float hole = 0.22f + 0.06f * rough;
    const float ring = 0.5f + 0.3f * rough;
    if (r < hole) return {0.03f, 0.03f, 0.03f, 1};
    // 0 at the hole's edge, 1 at the ring's. Both radii use the same noise value, so the gap is at
    // least 0.28 and the division is sound.
    const float k = Mathf::Clamp01((r - hole) / (ring - hole));
    const float shade = 0.12f + 0.35f * k;
    // Cracks running out from the hole.
    const float cracks = std::pow(std::fabs(std::sin(angle * 6.2832f * (3 + frame))), 40.0f) * (1 - k);
    // Both alpha terms carry the factor 1 - k, so the mark, cracks included, fades out by the
    // ring's edge.
    return {shade, shade * 0.95f, shade * 0.9f, Mathf::Clamp01((1 - k) * 0.85f + cracks)};
}

// A splash: a central blot, spatter around it.
Rgba BloodSplat(int frame, int, float u, float v) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    const float angle = std::atan2(y, x) / 6.2832f + 0.5f;
    // With a fixed second coordinate and a single cell that way, the noise varies by angle only,
    // so the lobes run straight out from the centre.
    const float lobes = ProceduralTextures::Noise(angle, 0.5f, 9, 1, 801 + static_cast<std::uint32_t>(frame));
    float a = Smoothstep(0.42f + 0.25f * lobes, 0.32f + 0.25f * lobes, r);
    for (int i = 0; i < 9; ++i) {
        // Drops sit 0.5 to 0.9 from the centre with radii up to 0.09, so even the farthest ends at
        // 0.99, inside the frame.
        const float ang = Hash01(i, 811 + frame) * 6.2832f, dist = 0.5f + 0.4f * Hash01(i, 813 + frame);
        const float dx = x - std::cos(ang) * dist, dy = y - std::sin(ang) * dist;
        const float rad = 0.03f + 0.06f * Hash01(i, 817 + frame);
        a = std::max(a, Smoothstep(rad, rad * 0.6f, std::sqrt(dx * dx + dy * dy)));
    }
    const float dark = 0.7f + 0.3f * ProceduralTextures::Fbm(u, v, 4, 4, 3, 821);
    return {0.3f * dark, 0.015f, 0.012f, a * 0.95f};
}

constexpr Sheet kSheets[] = {
    {"muzzle_flash", 2, 2, 64, MuzzleFlash},
    {"spark", 1, 1, 32, Spark},
    {"smoke", 4, 4, 64, Smoke},
    {"dust", 1, 1, 64, Dust},
    {"blood", 2, 2, 32, Blood},
    {"water", 1, 1, 32, Water},
    {"fire", 4, 4, 64, Fire},
    {"bullet_hole", 2, 2, 64, BulletHole},
    {"blood_splat", 2, 2, 64, BloodSplat},
};

// The pointer leads into the constant table, so callers may keep it; null means the name is
// unknown.
const Sheet* Find(const std::string& name) {
    for (const Sheet& s : kSheets)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

bool Known(const std::string& name) {
    return Find(name) != nullptr;
}

void Grid(const std::string& name, int& columns, int& rows) {
    const Sheet* s = Find(name);
    columns = s ? s->columns : 1;
    rows = s ? s->rows : 1;
}

bool Generate(const std::string& name, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    const Sheet* s = Find(name);
    // Leaves the outputs untouched for an unknown name.
    if (!s) return false;
    const int fs = s->frameSize;
    width = s->columns * fs;
    height = s->rows * fs;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    const int frames = s->columns * s->rows;
    auto to8 = [](float c) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(c) * 255.0f)); };
    for (int f = 0; f < frames; ++f) {
        const int col = f % s->columns, row = f / s->columns;
        // Rows in the buffer run upwards, so the frame row is flipped. In a 2 x 2 sheet of 64,
        // frame 0 starts at x 0, y 64 and frame 3 at x 64, y 0.
        const int x0 = col * fs, y0 = height - (row + 1) * fs;  // the first row of frames at the top
        for (int y = 0; y < fs; ++y)
            for (int x = 0; x < fs; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(fs);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(fs);
                Rgba c = s->paint(f, frames, u, v);
                // A clear border keeps neighbouring frames from bleeding in when filtered.
                if (x == 0 || y == 0 || x == fs - 1 || y == fs - 1) c.a = 0;
                std::uint8_t* p = &rgba[(static_cast<size_t>(y0 + y) * width + x0 + x) * 4];
                p[0] = to8(c.r);
                p[1] = to8(c.g);
                p[2] = to8(c.b);
                p[3] = to8(c.a);
            }
    }
    return true;
}

}  // namespace eng::ProceduralEffectTextures
