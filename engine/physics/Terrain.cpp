/*
 * Answers height and texture-weight queries on a terrain's sample grids and repairs those grids
 * after loading. LoadAsset runs Normalize, which brings the lists to the lengths that the sizes
 * imply. The queries still check ranges themselves, so they also cope with data that was never
 * normalized. Heights are interpolated between samples, whereas layer weights are taken whole from
 * one cell.
 */
#include "engine/physics/Terrain.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"

namespace eng {

void Terrain::Describe(TypeBuilder<Terrain>& d) {
    d.Field("resolution", &Terrain::resolution);
    d.Field("size", &Terrain::size);
    d.Field("heights", &Terrain::heights);
    d.Field("alphamapWidth", &Terrain::alphamapWidth);
    d.Field("alphamapHeight", &Terrain::alphamapHeight);
    d.Field("layers", &Terrain::layers);
    d.Field("alphamaps", &Terrain::alphamaps);
}

std::shared_ptr<Terrain> Terrain::LoadAsset(const std::string& path) {
    auto t = Resources::LoadCatalogue<Terrain>(path);
    if (!t) return nullptr;
    // The path doubles as a mark that this object was prepared, so getting the same object again
    // neither repairs it nor logs its problems twice.
    if (t->m_AssetPath.empty()) {
        t->m_AssetPath = path;
        for (const std::string& problem : t->Normalize()) Log::Error("{}: {}", path, problem);
    }
    return t;
}

int Terrain::LayerCount() const {
    // Layer names decide the count when present; otherwise it follows from the weights, so 32
    // weights over 4 x 4 cells mean 2 layers.
    if (!layers.empty()) return static_cast<int>(layers.size());
    const long cells = static_cast<long>(alphamapWidth) * alphamapHeight;
    return cells > 0 ? static_cast<int>(alphamaps.size() / static_cast<size_t>(cells)) : 0;
}

float Terrain::Height(int x, int z) const {
    if (resolution <= 0) return 0;
    x = Mathf::Clamp(x, 0, resolution - 1);
    z = Mathf::Clamp(z, 0, resolution - 1);
    const size_t i = static_cast<size_t>(z) * resolution + x;
    // A missing or non-finite sample counts as height 0, so one bad value cannot spread through
    // the interpolation.
    return i < heights.size() && std::isfinite(heights[i]) ? heights[i] * size.y : 0.0f;
}

float Terrain::HeightAt(float x, float z) const {
    if (!IsUsable()) return 0;
    const int cells = resolution - 1;
    const float gx = Mathf::Clamp(x / size.x * cells, 0.0f, static_cast<float>(cells));
    const float gz = Mathf::Clamp(z / size.z * cells, 0.0f, static_cast<float>(cells));
    // Capping at the last cell keeps ix + 1 a valid sample on the far edge. With resolution 5 and
    // size.x 100, x = 100 gives gx 4, ix 3 and fx 1.
    const int ix = std::min(static_cast<int>(gx), cells - 1), iz = std::min(static_cast<int>(gz), cells - 1);
    const float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
    const float h00 = Height(ix, iz), h10 = Height(ix + 1, iz), h01 = Height(ix, iz + 1),
                h11 = Height(ix + 1, iz + 1);
    // Each cell is split along its (x+1, z)-(x, z+1) diagonal, as the collision mesh is.
    if (fx + fz <= 1) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    // The far triangle is measured back from h11. Both formulas agree on the diagonal, so the
    // surface has no step there. Example: corners h00 0, h10 1, h01 1, h11 4 at fx = fz = 0.75
    // give 4 - 0.75 - 0.75 = 2.5.
    return h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
}

std::vector<float> Terrain::GetAlphamaps(int x, int y, int width, int height) const {
    const int layerCount = LayerCount();
    std::vector<float> out;
    if (width <= 0 || height <= 0 || layerCount <= 0 || alphamapWidth <= 0 || alphamapHeight <= 0) return out;
    out.reserve(static_cast<size_t>(width) * height * layerCount);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const int cx = Mathf::Clamp(x + i, 0, alphamapWidth - 1);
            const int cy = Mathf::Clamp(y + j, 0, alphamapHeight - 1);
            // Layers of one cell lie together: cell (1, 1) of a map 2 wide with 3 layers starts at
            // (1 * 2 + 1) * 3 = 9.
            const size_t base = (static_cast<size_t>(cy) * alphamapWidth + cx) * layerCount;
            for (int l = 0; l < layerCount; ++l)
                out.push_back(base + l < alphamaps.size() ? alphamaps[base + l] : 0.0f);
        }
    return out;
}

std::vector<float> Terrain::SampleLayerWeights(Vector3 worldPos, Vector3 origin) const {
    if (size.x <= 0 || size.z <= 0 || alphamapWidth <= 0 || alphamapHeight <= 0) return {};
    auto cell = [](float offset, float extent, int count) {
        // Scales by count, not count - 1, because weights belong to cells rather than corners.
        // Over an extent of 100 with 4 cells, offset 60 gives 2.4, hence cell 2, and offset 100 is
        // held at cell 3.
        const float f =
            Mathf::Clamp(offset / extent * static_cast<float>(count), 0.0f, static_cast<float>(count - 1));
        return static_cast<int>(f);
    };
    return GetAlphamaps(cell(worldPos.x - origin.x, size.x, alphamapWidth),
                        cell(worldPos.z - origin.z, size.z, alphamapHeight), 1, 1);
}

int Terrain::DominantLayer(Vector3 worldPos, Vector3 origin) const {
    const std::vector<float> w = SampleLayerWeights(worldPos, origin);
    int best = 0;
    // Starting at 1 means an empty list is never read and yields layer 0.
    for (int i = 1; i < static_cast<int>(w.size()); ++i)
        if (w[i] > w[best]) best = i;
    return best;
}

std::vector<std::string> Terrain::Normalize() {
    std::vector<std::string> problems;
    if (resolution < 0 || resolution == 1) {
        problems.push_back(
            fmt::format("resolution {} is not usable; the terrain has no collision", resolution));
        // Must happen before the sample count is computed, since a negative resolution would turn
        // into a huge unsigned one. A resolution of 0 passes without a report as a terrain with no
        // samples.
        resolution = 0;
    }
    const size_t samples = static_cast<size_t>(resolution) * resolution;
    if (heights.size() != samples) {
        problems.push_back(fmt::format("{} heights for resolution {} (needs {}); missing ones are 0",
                                       heights.size(), resolution, samples));
        heights.resize(samples, 0.0f);
    }
    for (float& h : heights)
        if (!std::isfinite(h)) h = 0;
    if (resolution >= 2 && (size.x <= 0 || size.z <= 0))
        problems.push_back("size must be above 0 across (x and z); the terrain has no collision");
    if (alphamapWidth < 0 || alphamapHeight < 0) {
        problems.push_back("alpha map size below 0");
        alphamapWidth = alphamapHeight = 0;
    }
    const size_t cells = static_cast<size_t>(alphamapWidth) * alphamapHeight;
    if (cells > 0) {
        // Without names the division rounds down and the resize below trims the rest: 10 weights
        // over 4 cells make 2 layers and keep 8 weights.
        const size_t layerCount = layers.empty() ? alphamaps.size() / cells : layers.size();
        if (alphamaps.size() != cells * layerCount) {
            problems.push_back(fmt::format("{} layer weights for {} cells of {} layers; missing ones are 0",
                                           alphamaps.size(), cells, layerCount));
            alphamaps.resize(cells * layerCount, 0.0f);
        }
    }
    // Rises on every call, even when nothing was wrong; TerrainCollider::Shape passes it on as
    // dataVersion.
    ++m_Version;
    return problems;
}

}  // namespace eng
