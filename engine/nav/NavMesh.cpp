/*
 * Answers path and nearest-point queries on a tiled Detour mesh and lets obstacles carve it
 * through a tile cache. Adding or removing an obstacle only queues a request and sets the dirty
 * flag; Flush then rebuilds the touched tiles and raises the version. Queries flush first, so they
 * see the obstacle changes made before them.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/nav/detail/DetourMesh.h"

namespace eng {

using navdetail::F;
using navdetail::V;

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
NavMesh::~NavMesh() = default;

const NavSettings& NavMesh::Settings() const {
    return m_Impl->settings;
}
std::uint64_t NavMesh::ContentHash() const {
    return m_Impl->hash;
}
unsigned NavMesh::Version() const {
    return m_Impl->version;
}

// Walks all tile slots, since slots without a header are empty and may lie between used ones.
int NavMesh::TileCount() const {
    int n = 0;
    const dtNavMesh& m = *m_Impl->mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t->header) ++n;
    return n;
}

int NavMesh::PolygonCount() const {
    int n = 0;
    const dtNavMesh& m = *m_Impl->mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t->header) n += t->header->polyCount;
    return n;
}

// The version rises once per flush, not per tile: three obstacles queued together and then flushed
// add 1. With nothing pending it stays as it is, so planned paths are not taken for stale.
void NavMesh::Flush() {
    Impl& s = *m_Impl;
    if (!s.dirty) return;
    bool upToDate = false;
    // Each update rebuilds one touched tile; the bound only guards against a stuck cache.
    for (int i = 0; i < 4096 && !upToDate; ++i)
        if (dtStatusFailed(s.cache->update(0, s.mesh, &upToDate))) break;
    s.dirty = false;
    ++s.version;
}

// Works in two stages: a search over polygons, then a pass that pulls the path tight into corners.
// Both ends must snap to the mesh, or the result is returned without corners.
NavPath NavMesh::CalculatePath(Vector3 from, Vector3 to) {
    Flush();
    Impl& s = *m_Impl;
    NavPath out;
    Vector3 start, end;
    const dtPolyRef startRef = s.Nearest(from, s.QueryExtents(), &start);
    const dtPolyRef endRef = s.Nearest(to, s.QueryExtents(), &end);
    if (!startRef || !endRef) return out;
    dtPolyRef polys[navdetail::kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(s.query->findPath(startRef, endRef, F(start), F(end), &s.filter, polys, &count,
                                         navdetail::kMaxPathPolys)) ||
        count == 0)
        return out;
    out.status = polys[count - 1] == endRef ? NavPathStatus::Complete : NavPathStatus::Partial;
    if (out.status == NavPathStatus::Partial) {
        float p[3];
        // Moves the end to the reachable point, so that the corners stop where the walk does.
        if (dtStatusSucceed(s.query->closestPointOnPoly(polys[count - 1], F(to), p, nullptr))) end = V(p);
    }
    float corners[navdetail::kMaxCorners * 3];
    int ncorners = 0;
    if (dtStatusFailed(s.query->findStraightPath(F(start), F(end), polys, count, corners, nullptr, nullptr,
                                                 &ncorners, navdetail::kMaxCorners))) {
        out.status = NavPathStatus::Invalid;
        return out;
    }
    out.corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) out.corners.push_back(V(corners + 3 * i));
    return out;
}

std::optional<NavHit> NavMesh::SamplePosition(Vector3 point, float maxDistance) {
    Flush();
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) return std::nullopt;
    Vector3 onMesh;
    if (!m_Impl->Nearest(point, Vector3(maxDistance), &onMesh)) return std::nullopt;
    const float d = glm::length(onMesh - point);
    // The search reaches maxDistance along each axis, so its corners lie further out than that.
    // With a limit of 2, a hit offset by (1.5, 0, 1.5) is 2.12 away and is dropped.
    if (d > maxDistance + 1e-4f) return std::nullopt;
    return NavHit{onMesh, d};
}

namespace {
// Calls `add` a second time when the queue was full, so `add` must be repeatable.
template <class Add>
NavMesh::ObstacleId AddWithRetry(NavMesh& mesh, NavMesh::Impl& s, Add&& add) {
    dtObstacleRef ref = 0;
    dtStatus st = add(&ref);
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
        // The request queue is full: carry out what is queued, then ask again.
        mesh.Flush();
        st = add(&ref);
    }
    if (dtStatusFailed(st)) {
        Log::Error("nav mesh: no room for another obstacle (at most {})", s.settings.maxObstacles);
        return 0;
    }
    // Set after the possible Flush above, which clears the flag; set earlier, the new obstacle
    // would wait without a pending rebuild.
    s.dirty = true;
    return ref;
}
}  // namespace

// Only the bottom is lowered by the agent height; the top stays. Centre y 1, half height 1 and
// agent height 2 give a bottom of -2 and a top of 2, so centre 0 and half height 2. Signs of the
// extents are ignored, and the cache takes yaw in radians.
NavMesh::ObstacleId NavMesh::AddBoxObstacle(Vector3 center, Vector3 halfExtents, float yawDegrees) {
    Impl& s = *m_Impl;
    const float r = s.settings.agentRadius;
    const float bottom = center.y - std::fabs(halfExtents.y) - s.settings.agentHeight;
    const float top = center.y + std::fabs(halfExtents.y);
    const Vector3 c(center.x, (bottom + top) * 0.5f, center.z);
    const Vector3 he(std::fabs(halfExtents.x) + r, (top - bottom) * 0.5f, std::fabs(halfExtents.z) + r);
    const float yaw = yawDegrees * Mathf::Deg2Rad;
    return AddWithRetry(*this, s,
                        [&](dtObstacleRef* ref) { return s.cache->addBoxObstacle(F(c), F(he), yaw, ref); });
}

// The corners may come in any order, as they are sorted per component before growing.
NavMesh::ObstacleId NavMesh::AddAabbObstacle(Vector3 min, Vector3 max) {
    Impl& s = *m_Impl;
    const float r = s.settings.agentRadius;
    const Vector3 lo = glm::min(min, max) - Vector3(r, s.settings.agentHeight, r);
    const Vector3 hi = glm::max(min, max) + Vector3(r, 0, r);
    return AddWithRetry(*this, s,
                        [&](dtObstacleRef* ref) { return s.cache->addBoxObstacle(F(lo), F(hi), ref); });
}

// Lowering the base and adding the same amount to the height keeps the top in place: base 0,
// height 3 and agent height 2 become base -2 and height 5, with the top still at 3.
NavMesh::ObstacleId NavMesh::AddCylinderObstacle(Vector3 bottomCenter, float radius, float height) {
    Impl& s = *m_Impl;
    const Vector3 p = bottomCenter - Vector3(0, s.settings.agentHeight, 0);
    const float rad = std::fabs(radius) + s.settings.agentRadius;
    const float h = std::fabs(height) + s.settings.agentHeight;
    return AddWithRetry(*this, s,
                        [&](dtObstacleRef* ref) { return s.cache->addObstacle(F(p), rad, h, ref); });
}

// An id of 0, which a failed add returns, is ignored. Removal is queued, so the mesh closes over
// the gap at the next Flush; a full queue is flushed once and the request repeated.
void NavMesh::RemoveObstacle(ObstacleId id) {
    if (!id) return;
    Impl& s = *m_Impl;
    dtStatus st = s.cache->removeObstacle(id);
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
        Flush();
        st = s.cache->removeObstacle(id);
    }
    if (dtStatusSucceed(st)) s.dirty = true;
}

}  // namespace eng
