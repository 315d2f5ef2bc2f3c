/*
 * Runs Detour's crowd simulation over one NavMesh and translates between engine types and
 * Detour's. An agent enters through Add, which snaps it to the mesh and returns its slot id; Plan
 * then searches a path at once and writes it straight into the agent's corridor, and Update moves
 * the agents along. Plan and Update flush the mesh first, so that pending obstacle changes are in
 * the tiles before polygons are looked up. The crowd keeps a reference to the mesh, which must
 * outlive it.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "engine/nav/detail/DetourMesh.h"

namespace eng {

using navdetail::F;
using navdetail::V;

// Owns the Detour crowd and keeps Detour's types out of the header.
struct NavCrowd::Impl {
    dtCrowd* crowd = nullptr;
    ~Impl() { dtFreeCrowd(crowd); }
};

namespace {

// The radius floor of 0.01 keeps the ranges derived from it above zero. A radius of 0.5 gives a
// neighbour query range of 6 and a path optimisation range of 15. Negative speed or acceleration
// becomes 0.
dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = std::max(0.01f, p.radius);
    d.height = std::max(0.01f, p.height);
    d.maxAcceleration = std::max(0.0f, p.maxAcceleration);
    d.maxSpeed = std::max(0.0f, p.maxSpeed);
    d.collisionQueryRange = d.radius * 12.0f;
    d.pathOptimizationRange = d.radius * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // An index into the presets that the constructor installs; the filter type below likewise
    // selects filter 0, which the constructor limits to walkable polygons.
    d.obstacleAvoidanceType = 1;
    d.queryFilterType = 0;
    return d;
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, int capacity, float maxAgentRadius)
    : m_Impl(std::make_unique<Impl>()), m_Mesh(mesh), m_Capacity(capacity) {
    m_Impl->crowd = dtAllocCrowd();
    m_Impl->crowd->init(capacity, maxAgentRadius, mesh.Internal().mesh);
    m_Impl->crowd->getEditableFilter(0)->setIncludeFlags(navdetail::kWalkFlag);
    // Avoidance quality presets, from cheap to careful; agents use the second.
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p = *m_Impl->crowd->getObstacleAvoidanceParams(i);
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        m_Impl->crowd->setObstacleAvoidanceParams(i, &p);
    }
}

NavCrowd::~NavCrowd() = default;

// The count rises only once Detour has granted a slot, and on failure `placed` is left untouched.
int NavCrowd::Add(Vector3 position, const NavAgentParams& params, Vector3* placed) {
    NavMesh::Impl& m = m_Mesh.Internal();
    Vector3 onMesh;
    if (!m.Nearest(position, m.QueryExtents(), &onMesh)) return -1;
    const dtCrowdAgentParams p = ToDetour(params);
    const int id = m_Impl->crowd->addAgent(F(onMesh), &p);
    if (id < 0) return -1;
    ++m_Count;
    if (placed) *placed = onMesh;
    return id;
}

// The active test makes a second Remove of the same id harmless; otherwise m_Count would drop
// twice for one agent.
void NavCrowd::Remove(int id) {
    if (id < 0 || !m_Impl->crowd->getAgent(id) || !m_Impl->crowd->getAgent(id)->active) return;
    m_Impl->crowd->removeAgent(id);
    --m_Count;
}

// Compares after conversion, because the crowd stores clamped values: a raw radius of 0 would
// differ from the stored 0.01 on every call. Four fields are enough, as the others are constants
// or follow from the radius.
void NavCrowd::SetParams(int id, const NavAgentParams& params) {
    if (id < 0) return;
    const dtCrowdAgentParams p = ToDetour(params);
    const dtCrowdAgentParams& cur = m_Impl->crowd->getAgent(id)->params;
    if (cur.radius == p.radius && cur.height == p.height && cur.maxSpeed == p.maxSpeed &&
        cur.maxAcceleration == p.maxAcceleration)
        return;
    m_Impl->crowd->updateAgentParameters(id, &p);
}

namespace {

// The agent's own polygon, found again when an obstacle change rebuilt the tile under it.
bool FixStart(dtCrowdAgent& ag, NavMesh::Impl& m) {
    // Detour refs carry a salt that changes when a tile is replaced, so a ref from before the
    // rebuild no longer validates.
    dtPolyRef ref = ag.corridor.getFirstPoly();
    if (ref && m.query->isValidPolyRef(ref, &m.filter)) return true;
    Vector3 onMesh;
    ref = m.Nearest(V(ag.npos), m.QueryExtents(), &onMesh);
    if (!ref) return false;
    // Corridor and position are reset together, so that the search starts from a polygon that
    // holds the agent.
    ag.corridor.reset(ref, F(onMesh));
    dtVcopy(ag.npos, F(onMesh));
    return true;
}

}  // namespace

NavPathStatus NavCrowd::Plan(int id, Vector3 destination) {
    if (id < 0) return NavPathStatus::Invalid;
    NavMesh::Impl& m = m_Mesh.Internal();
    // Must precede the lookups below: a rebuild after them would make the refs they found stale.
    m_Mesh.Flush();
    dtCrowdAgent* ag = m_Impl->crowd->getEditableAgent(id);
    if (!ag || !ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID || !FixStart(*ag, m))
        return NavPathStatus::Invalid;
    Vector3 end;
    const dtPolyRef endRef = m.Nearest(destination, m.QueryExtents(), &end);
    if (!endRef) return NavPathStatus::Invalid;

    // A target that moved within the last polygon of a complete path only drags the path's end.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0 &&
        ag->corridor.getLastPoly() == endRef && ag->targetRef == endRef) {
        // No search is needed here, since the polygons stay the same. Comparing targetRef as well
        // as the corridor's last polygon rules out partial paths, whose corridor stops short of
        // the target.
        ag->corridor.moveTargetPosition(F(end), m.query, &m.filter);
        dtVcopy(ag->targetPos, F(end));
        return NavPathStatus::Complete;
    }

    dtPolyRef path[navdetail::kMaxPathPolys];
    int n = 0;
    // The crowd's corridors hold 256 polygons; a longer way is followed in parts (the crowd replans
    // near the end of a partial path).
    const int maxPath = 255;
    // When the goal cannot be reached, Detour still succeeds with a path to the polygon it found
    // nearest to it, so the last polygon has to be compared with endRef.
    if (dtStatusFailed(m.query->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, F(end), &m.filter,
                                         path, &n, maxPath)) ||
        n == 0)
        return NavPathStatus::Invalid;
    const bool partial = path[n - 1] != endRef;
    float corridorEnd[3];
    dtVcopy(corridorEnd, F(end));
    // The corridor's target has to lie on its last polygon, so a partial path ends at the point
    // there closest to the destination.
    if (partial) m.query->closestPointOnPoly(path[n - 1], F(end), corridorEnd, nullptr);

    // The crowd keeps the real destination so that its own replanning aims there; the corridor ends
    // where the path could reach.
    m_Impl->crowd->requestMoveTarget(id, endRef, F(end));
    // These writes must follow requestMoveTarget, which marks the target as merely requested;
    // setting it to VALID below makes the crowd follow this corridor instead of queuing a search
    // of its own. The boundary reset drops wall segments gathered around the old path.
    ag->corridor.setCorridor(corridorEnd, path, n);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplanTime = 0;
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

NavPathStatus NavCrowd::Replan(int id) {
    if (id < 0) return NavPathStatus::Invalid;
    const dtCrowdAgent* ag = m_Impl->crowd->getAgent(id);
    if (!ag || !ag->active || ag->targetState == DT_CROWDAGENT_TARGET_NONE) return NavPathStatus::Invalid;
    // This is the real destination even after a partial path, so a way that has since opened can
    // now be followed to its end.
    const Vector3 target = V(ag->targetPos);
    // Force a full search: the last polygon may be the same while the way there changed.
    m_Impl->crowd->getEditableAgent(id)->targetRef = 0;
    return Plan(id, target);
}

void NavCrowd::ClearPath(int id) {
    if (id >= 0) m_Impl->crowd->resetMoveTarget(id);
}

// ClearPath leaves the velocity to fade under the acceleration limit; here the actual,
// avoidance-adjusted and desired velocities are zeroed too, so no motion carries over.
void NavCrowd::Halt(int id) {
    if (id < 0) return;
    m_Impl->crowd->resetMoveTarget(id);
    dtCrowdAgent* ag = m_Impl->crowd->getEditableAgent(id);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

void NavCrowd::Update(float dt) {
    if (m_Count == 0 || dt <= 0) return;
    m_Mesh.Flush();
    m_Impl->crowd->update(dt, nullptr);
}

bool NavCrowd::OnMesh(int id) const {
    if (id < 0) return false;
    const dtCrowdAgent* ag = m_Impl->crowd->getAgent(id);
    return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

// An agent whose path is still being requested counts as following. One steered by velocity alone
// does not, as it has no destination.
bool NavCrowd::Following(int id) const {
    if (!OnMesh(id)) return false;
    const unsigned char s = m_Impl->crowd->getAgent(id)->targetState;
    return s != DT_CROWDAGENT_TARGET_NONE && s != DT_CROWDAGENT_TARGET_FAILED &&
           s != DT_CROWDAGENT_TARGET_VELOCITY;
}

Vector3 NavCrowd::Position(int id) const {
    return id < 0 ? Vector3(0) : V(m_Impl->crowd->getAgent(id)->npos);
}
Vector3 NavCrowd::Velocity(int id) const {
    return id < 0 ? Vector3(0) : V(m_Impl->crowd->getAgent(id)->vel);
}

// Complete requires the corridor to end on the wanted polygon; a corridor that stops earlier is
// Partial.
NavPathStatus NavCrowd::Status(int id) const {
    if (!Following(id)) return NavPathStatus::Invalid;
    const dtCrowdAgent* ag = m_Impl->crowd->getAgent(id);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavPathStatus::Partial;  // being replanned
    return ag->corridor.getLastPoly() == ag->targetRef ? NavPathStatus::Complete : NavPathStatus::Partial;
}

// Sums the legs through the cached corners, then adds a straight line to the corridor's end if the
// last corner is not that end. From (0,0,0) via (3,0,0) and (3,0,4) to a target at (3,0,10): 3 + 4
// + 6 = 13. The straight part ignores bends, so far from the end the result can be too short.
float NavCrowd::QuickRemaining(int id) const {
    if (!Following(id)) return 0;
    const dtCrowdAgent* ag = m_Impl->crowd->getAgent(id);
    Vector3 at = V(ag->npos);
    float d = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = V(ag->cornerVerts + 3 * i);
        d += glm::length(c - at);
        at = c;
    }
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::length(V(ag->corridor.getTarget()) - at);
    return d;
}

// Same sum as QuickRemaining, but over corners computed afresh from the corridor, up to
// kMaxCorners of them. That costs a query per call.
float NavCrowd::Remaining(int id) const {
    if (!Following(id)) return 0;
    NavMesh::Impl& m = m_Mesh.Internal();
    dtCrowdAgent* ag = m_Impl->crowd->getEditableAgent(id);
    float corners[navdetail::kMaxCorners * 3];
    unsigned char flags[navdetail::kMaxCorners];
    dtPolyRef polys[navdetail::kMaxCorners];
    const int n = ag->corridor.findCorners(corners, flags, polys, navdetail::kMaxCorners, m.query, &m.filter);
    Vector3 at = V(ag->npos);
    float d = 0;
    for (int i = 0; i < n; ++i) {
        d += glm::length(V(corners + 3 * i) - at);
        at = V(corners + 3 * i);
    }
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) d += glm::length(V(ag->corridor.getTarget()) - at);
    return d;
}

}  // namespace eng
