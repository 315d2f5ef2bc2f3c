#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/Math.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavSettings.h"

namespace eng {

// A built, tiled navigation mesh with its obstacle cache. Made by NavMeshBuilder or read back
// from the disk cache; obstacles carve it until removed.
class NavMesh {
public:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavSettings& Settings() const;
    // Hash of the geometry and settings it was made from.
    std::uint64_t ContentHash() const;
    int TileCount() const;
    int PolygonCount() const;

    // Both ends are first moved onto the mesh (within a few metres); a path that cannot reach
    // `to` ends at the reachable point nearest to it and is Partial.
    NavPath CalculatePath(Vector3 from, Vector3 to);
    std::optional<NavHit> SamplePosition(Vector3 point, float maxDistance);

    // Obstacles, in world space. They are grown by the agent radius so that agents keep clear, and
    // carve every surface from an agent's height below them up to their top. 0 when none is free.
    using ObstacleId = std::uint32_t;
    ObstacleId AddBoxObstacle(Vector3 center, Vector3 halfExtents, float yawDegrees);
    ObstacleId AddAabbObstacle(Vector3 min, Vector3 max);
    ObstacleId AddCylinderObstacle(Vector3 bottomCenter, float radius, float height);
    void RemoveObstacle(ObstacleId id);
    // Rebuilds the tiles that obstacle changes touched. Queries call it themselves.
    void Flush();
    // Bumped whenever tiles were rebuilt; paths planned before may be stale.
    unsigned Version() const;

    Impl& Internal() { return *m_Impl; }
    const Impl& Internal() const { return *m_Impl; }

private:
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace eng
