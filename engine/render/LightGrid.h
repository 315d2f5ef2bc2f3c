#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

// Point and spot lights sorted into a uniform grid of cubes, so that finding the lights that may
// reach an object costs the cells it touches instead of every light in the scene. Lights whose
// range spans too many cells are kept in one list that every query returns. Built once a frame
// into kept buffers: a steady frame allocates nothing.
class LightGrid {
public:
    // positions[i], ranges[i] of the lights named by ids[i].
    void Build(const std::vector<Vector3>& positions, const std::vector<float>& ranges,
               const std::vector<int>& ids);
    // The ids of every light whose sphere may touch the given one, ascending, each once; more may
    // come back than reach it, none that reach it is left out.
    void Query(Vector3 center, float radius, std::vector<int>& out) const;

    float CellSize() const { return m_Cell; }

private:
    static std::uint64_t Key(int x, int y, int z);
    int CellOf(float v) const;

    float m_Cell = 4;
    std::vector<std::pair<std::uint64_t, int>> m_Entries;  // (cell, id), sorted by cell then id
    std::vector<int> m_Everywhere;
    std::vector<int> m_All;
};

}  // namespace eng
