/*
 * Answers which lights may touch a sphere by hashing cubes of space into sorted keys. Build picks
 * a cell size, then files each light either under the cells its bounding box covers or in
 * m_Everywhere. Query walks the cells of its own box and merges both lists. Query relies on the
 * sort at the end of Build and on the same m_Cell.
 */
#include "engine/render/LightGrid.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr long kMaxCellsPerLight = 64;
constexpr long kMaxCellsPerQuery = 512;
constexpr int kBias = 1 << 20;  // cells from -2^20 to 2^20 on each axis
}  // namespace

// Packs three 21-bit parts into one integer. The bias makes negative cells positive: cell 0 is
// stored as 2^20, cell -1 as 2^20 - 1.
std::uint64_t LightGrid::Key(int x, int y, int z) {
    auto part = [](int v) {
        return static_cast<std::uint64_t>(std::clamp(v + kBias, 0, 2 * kBias)) & 0x1FFFFF;
    };
    return part(x) << 42 | part(y) << 21 | part(z);
}

int LightGrid::CellOf(float v) const {
    // Floor, not truncation: with cells of 4, -1 falls in cell -1 and 1 in cell 0. The clamp comes
    // before the cast because a float too big for int has no defined conversion.
    const float c = std::floor(v / m_Cell);
    return static_cast<int>(std::clamp(c, -static_cast<float>(kBias), static_cast<float>(kBias)));
}

void LightGrid::Build(const std::vector<Vector3>& positions, const std::vector<float>& ranges,
                      const std::vector<int>& ids) {
    m_Entries.clear();
    m_Everywhere.clear();
    m_All.assign(ids.begin(), ids.end());
    std::sort(m_All.begin(), m_All.end());
    // Cells about as big as a typical light reaches: each light then touches a few.
    double sum = 0;
    int counted = 0;
    for (float r : ranges)
        if (std::isfinite(r) && r > 0) {
            sum += r;
            ++counted;
        }
    // Ranges 4 and 8 give cells of 6; a light of range 6 then spans at most 3 cells an axis, 27 in
    // all, within kMaxCellsPerLight.
    m_Cell = counted > 0 ? std::clamp(static_cast<float>(sum / counted), 1.0f, 64.0f) : 4.0f;
    for (size_t i = 0; i < ids.size(); ++i) {
        const Vector3 p = positions[i];
        const float r = ranges[i];
        if (!std::isfinite(r) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            m_Everywhere.push_back(ids[i]);
            continue;
        }
        const int x0 = CellOf(p.x - r), x1 = CellOf(p.x + r);
        const int y0 = CellOf(p.y - r), y1 = CellOf(p.y + r);
        const int z0 = CellOf(p.z - r), z1 = CellOf(p.z + r);
        const long cells = static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
        if (cells > kMaxCellsPerLight) {
            m_Everywhere.push_back(ids[i]);
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) m_Entries.emplace_back(Key(x, y, z), ids[i]);
    }
    std::sort(m_Entries.begin(), m_Entries.end());
    std::sort(m_Everywhere.begin(), m_Everywhere.end());
}

void LightGrid::Query(Vector3 c, float radius, std::vector<int>& out) const {
    out.clear();
    if (!std::isfinite(radius) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        out.assign(m_All.begin(), m_All.end());
        return;
    }
    const int x0 = CellOf(c.x - radius), x1 = CellOf(c.x + radius);
    const int y0 = CellOf(c.y - radius), y1 = CellOf(c.y + radius);
    const int z0 = CellOf(c.z - radius), z1 = CellOf(c.z + radius);
    const long cells = static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
    if (cells > kMaxCellsPerQuery) {
        out.assign(m_All.begin(), m_All.end());
        return;
    }
    out.insert(out.end(), m_Everywhere.begin(), m_Everywhere.end());
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            for (int z = z0; z <= z1; ++z) {
                const std::uint64_t key = Key(x, y, z);
                // No id may be below -1, or this search would start past it.
                auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), std::make_pair(key, -1));
                for (; it != m_Entries.end() && it->first == key; ++it) out.push_back(it->second);
            }
    // A light filed under several visited cells was pushed once for each.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace eng
