/*
 * Keeps the active scene's nav mesh, the crowd that runs on it and the registered agents and
 * obstacles in step. A new mesh comes in through SetMesh, which drops the old crowd, carves the
 * obstacles and then places the agents, so crowd and obstacle ids hold only for the current mesh.
 * Animate refreshes the cuts, hands outside moves and parameters to the crowd, steps it and writes
 * the results to the transforms. The pose version stored after a write lets the next frame tell an
 * outside move from its own. Without a mesh, agents walk in straight lines.
 */
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSceneGeometry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace eng {
namespace {

constexpr int kInitialCrowd = 32;
constexpr float kArrive = 0.05f;     // metres past the stopping distance that count as there
constexpr float kTurnSpeed = 0.1f;   // slower than this, an agent keeps its heading
constexpr float kCarveMove = 0.05f;  // an obstacle moved less than this keeps its cut
constexpr float kCarveTurn = 1.0f;   // degrees

Scene* ActiveScene() {
    Engine* e = Engine::Current();
    return e ? e->Scenes().Active() : nullptr;
}

struct ObstacleShape {
    NavObstacleShape kind = NavObstacleShape::Box;
    bool aabb = false;
    Vector3 center{0};   // box centre, or the cylinder's bottom centre
    Vector3 extents{0};  // box half extents, or (radius, height, radius)
    float yaw = 0;
};

// Gives the obstacle's shape in world space, in the form Carve passes on and UpdateObstacles
// compares. Negative sizes and scales are made positive first.
ObstacleShape WorldShape(const NavObstacle& o) {
    const Transform& t = o.transform();
    const Vector3 scale = glm::abs(t.LossyScale());
    const Quaternion q = t.Rotation();
    ObstacleShape s;
    s.kind = o.shape;
    if (o.shape == NavObstacleShape::Cylinder) {
        // The cylinder stays upright whatever the rotation, and its centre drops by half the
        // height to reach the bottom: height 2 at scale 1.5 gives h = 3 and a drop of 1.5.
        const float h = std::fabs(o.height) * scale.y;
        s.center = t.TransformPoint(o.center) - Vector3(0, h * 0.5f, 0);
        // The larger horizontal scale wins, so an unevenly scaled cylinder is cut too wide rather
        // than too narrow. Carve reads x as the radius and y as the height; z is unused.
        s.extents = Vector3(std::fabs(o.radius) * std::max(scale.x, scale.z), h, 0);
        return s;
    }
    s.center = t.TransformPoint(o.center);
    const Vector3 he = glm::abs(o.size) * scale * 0.5f;
    const Vector3 up = q * Vector3(0, 1, 0);
    // 0.9995 is the cosine of about 1.8 degrees; a box leaning less than that is treated as
    // upright and keeps its yaw.
    if (up.y > 0.9995f) {
        const Vector3 f = q * Vector3(0, 0, 1);
        s.yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        s.extents = he;
        return s;
    }
    // Tilted: carve the box that holds it.
    s.aabb = true;
    // Each of the three low bits of i picks the sign on one axis, which visits all eight corners.
    // A cube with half extents of 1, rolled 45 degrees about z, ends up with half extents of about
    // (1.41, 1.41, 1).
    Vector3 lo(INFINITY), hi(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? he.x : -he.x, (i & 2) ? he.y : -he.y, (i & 4) ? he.z : -he.z);
        const Vector3 w = s.center + q * corner;
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    s.center = (lo + hi) * 0.5f;
    s.extents = (hi - lo) * 0.5f;
    return s;
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

}  // namespace

Navigation::Navigation() = default;

Navigation::~Navigation() {
    // Components outlive nothing here, but a late one must not reach a freed crowd.
    for (auto& a : m_Agents)
        if (a) a->m_CrowdId = -1, a->m_Registered = false;
    for (auto& o : m_Obstacles)
        if (o) o->m_Id = 0, o->m_On = nullptr, o->m_Registered = false;
}

// ---- the mesh ----

void Navigation::SceneLoaded(Scene& scene) {
    // Scenes loaded beside the active one do not touch the mesh.
    if (&scene == ActiveScene()) Examine(scene);
}

void Navigation::SceneUnloading(Scene& scene) {
    if (&scene != m_Examined) return;
    SetMesh(nullptr);
    // Has to follow SetMesh, which marks the active scene as examined. Null makes the next Mesh()
    // call examine whichever scene is active then.
    m_Examined = nullptr;
}

void Navigation::Examine(Scene& scene) {
    m_Examined = &scene;
    m_WarnedNoMesh = false;
    if (NavSceneGeometry::Wanted(scene)) {
        BuildFor(scene);
    } else {
        SetMesh(nullptr);
    }
    m_Examined = &scene;
}

// Examines the active scene once, when it differs from the last one examined. A scene that ends up
// without a mesh is remembered too, so a failed build is not repeated every frame.
NavMesh* Navigation::Mesh() {
    if (Scene* active = ActiveScene(); active && active != m_Examined) Examine(*active);
    return m_Mesh.get();
}

// Gathers the geometry, tries the cache and voxelises only on a miss. Every failure removes the
// current mesh, so the agents never stay on one that belongs to other geometry.
bool Navigation::BuildFor(Scene& scene) {
    const std::string origin = scene.Path().empty() ? scene.Name() : scene.Path();
    const auto t0 = std::chrono::steady_clock::now();
    const NavSettings settings =
        NavSettings::FromJson(scene.Settings().value("navigation", nlohmann::json()), origin);
    const NavGeometry geometry = NavSceneGeometry::Gather(scene, settings.layerMask);
    if (geometry.Empty()) {
        Log::Warning("{}: navigation: no static colliders to build a nav mesh from", origin);
        SetMesh(nullptr);
        return false;
    }
    // The key covers both geometry and settings, so a change to either looks for a different cache
    // entry.
    const std::uint64_t hash = NavMeshCache::Hash(geometry, settings);
    std::unique_ptr<NavMesh> mesh = NavMeshCache::Load(hash);
    const bool fromCache = mesh != nullptr;
    if (!mesh) {
        std::string error;
        mesh = NavMeshBuilder::Build(geometry, settings, &error);
        if (!mesh) {
            Log::Error("{}: navigation: the nav mesh could not be built: {}", origin, error);
            SetMesh(nullptr);
            return false;
        }
        // Stored before SetMesh carves anything, so the cached mesh holds the bare building
        // without this session's obstacles.
        NavMeshCache::Store(*mesh);
    }
    m_Stats.lastFromCache = fromCache;
    (fromCache ? m_Stats.cacheLoads : m_Stats.builds) += 1;
    m_Stats.lastMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    Log::Info("{}: nav mesh {} in {:.1f} ms ({} tiles)", origin, fromCache ? "read from the cache" : "built",
              m_Stats.lastMilliseconds, mesh->TileCount());
    SetMesh(std::move(mesh));
    return true;
}

// The order matters throughout: ids are cleared while their owners are known, the old crowd goes
// before the mesh it was made on, and obstacles are carved before agents are placed.
void Navigation::SetMesh(std::unique_ptr<NavMesh> mesh) {
    Compact(m_Agents);
    Compact(m_Obstacles);
    if (m_Crowd)
        for (auto& a : m_Agents) a->m_CrowdId = -1;
    for (auto& o : m_Obstacles) o->m_Id = 0, o->m_On = nullptr;
    m_Crowd.reset();
    m_Mesh = std::move(mesh);
    // Marks the active scene as examined, so that Mesh() does not replace a mesh put in by hand
    // with one built from the scene.
    if (Scene* active = ActiveScene()) m_Examined = active;
    if (!m_Mesh) return;
    m_MeshVersion = m_Mesh->Version();
    // The crowd is created for the widest agent known now, and at least for the radius the mesh
    // was built with.
    float maxRadius = m_Mesh->Settings().agentRadius;
    for (auto& a : m_Agents) maxRadius = std::max(maxRadius, a->radius);
    // Capacity doubles from 32 until the agents fit: 33 agents get 64 places.
    int capacity = kInitialCrowd;
    while (capacity < static_cast<int>(m_Agents.size())) capacity *= 2;
    m_Crowd = std::make_unique<NavCrowd>(*m_Mesh, capacity, maxRadius);
    for (auto& o : m_Obstacles) Carve(*o);
    // Applies the cuts now, so agents are placed on the carved mesh. The version is read again
    // afterwards, or the next Animate would take these cuts for a change and replan everyone.
    m_Mesh->Flush();
    m_MeshVersion = m_Mesh->Version();
    for (auto& a : m_Agents) Place(*a);
}

NavPath Navigation::CalculatePath(Vector3 from, Vector3 to) {
    NavMesh* m = Mesh();
    return m ? m->CalculatePath(from, to) : NavPath{};
}

std::optional<NavHit> Navigation::SamplePosition(Vector3 point, float maxDistance) {
    NavMesh* m = Mesh();
    return m ? m->SamplePosition(point, maxDistance) : std::nullopt;
}

// ---- agents ----

NavAgentParams Navigation::ParamsOf(const NavAgent& a) const {
    NavAgentParams p;
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    // A stopped agent stays in the crowd with a top speed of 0, and keeps its path.
    p.maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
    // Braking is for complete paths only; a partial one ends short of the destination, where the
    // stopping distance has no meaning.
    if (!a.isStopped && a.m_WantsPath && a.stoppingDistance > 0 && m_Crowd &&
        m_Crowd->Status(a.m_CrowdId) == NavPathStatus::Complete) {
        // Brake so as to come to rest at the stopping distance rather than overshoot it.
        const float left = m_Crowd->QuickRemaining(a.m_CrowdId) - a.stoppingDistance;
        // From v = sqrt(2 * a * d): with an acceleration of 8 and 1 m left, the limit is 4.05 m/s.
        // The extra 0.05 keeps the limit above zero, so the agent can still creep over the last
        // bit.
        p.maxSpeed = std::min(
            p.maxSpeed, std::sqrt(2.0f * std::max(0.0f, a.acceleration) * std::max(0.0f, left)) + 0.05f);
    }
    return p;
}

// Without a crowd the agent just waits in the list, and SetMesh places it later.
void Navigation::Register(NavAgent& agent) {
    if (agent.m_Registered) return;
    agent.m_Registered = true;
    m_Agents.emplace_back(&agent);
    if (m_Crowd) Place(agent);
}

// The destination and the wish for a path are kept, so an agent that is registered again plans its
// way once more in Place.
void Navigation::Unregister(NavAgent& agent) {
    if (!agent.m_Registered) return;
    if (m_Crowd) m_Crowd->Remove(agent.m_CrowdId);
    agent.m_CrowdId = -1;
    agent.m_Registered = false;
    agent.m_FreeVelocity = Vector3(0);
    m_Agents.erase(std::remove_if(m_Agents.begin(), m_Agents.end(),
                                  [&](const Ref<NavAgent>& r) { return !r || r.get() == &agent; }),
                   m_Agents.end());
}

// Replaces the crowd with one twice as large. Positions are read out first, because the old ids
// mean nothing in the new crowd; position, parameters and destination are all that is handed over.
void Navigation::GrowCrowd() {
    struct Saved {
        NavAgent* agent;
        Vector3 position;
    };
    std::vector<Saved> saved;
    for (auto& a : m_Agents)
        if (a && a->m_CrowdId >= 0) {
            saved.push_back({a.get(), m_Crowd->Position(a->m_CrowdId)});
            a->m_CrowdId = -1;
        }
    float maxRadius = m_Mesh->Settings().agentRadius;
    for (auto& a : m_Agents)
        if (a) maxRadius = std::max(maxRadius, a->radius);
    const int capacity = m_Crowd->Capacity() * 2;
    m_Crowd = std::make_unique<NavCrowd>(*m_Mesh, capacity, maxRadius);
    for (auto& s : saved) {
        // An agent that cannot be added keeps a negative id, and Animate then treats it as off the
        // mesh.
        s.agent->m_CrowdId = m_Crowd->Add(s.position, ParamsOf(*s.agent), nullptr);
        if (s.agent->m_CrowdId >= 0 && s.agent->m_WantsPath)
            s.agent->m_Status = m_Crowd->Plan(s.agent->m_CrowdId, s.agent->m_Destination);
    }
}

// Puts an agent into the crowd, snaps its transform to the mesh and plans any path it was still
// waiting for. Does nothing for an agent that already has a crowd id, so callers that want it
// placed anew must clear the id first.
bool Navigation::Place(NavAgent& agent) {
    if (!m_Crowd || !agent.HasOwner()) return false;
    if (agent.m_CrowdId >= 0) return true;
    if (m_Crowd->Count() >= m_Crowd->Capacity()) GrowCrowd();
    Transform& t = agent.transform();
    Vector3 placed;
    agent.m_CrowdId = m_Crowd->Add(t.Position(), ParamsOf(agent), &placed);
    // Noted before the failure check: Animate tries again only when this version changes, not
    // every frame.
    agent.m_PoseVersion = t.ChainVersion();
    if (agent.m_CrowdId < 0) {
        // One warning per stay off the mesh; a successful placement arms it again.
        if (!agent.m_WarnedOffMesh)
            Log::Warning("{}: nav agent is not on the nav mesh ({})", agent.gameObject().Path(),
                         ToString(t.Position()));
        agent.m_WarnedOffMesh = true;
        return false;
    }
    agent.m_WarnedOffMesh = false;
    t.SetPosition(placed);
    // SetPosition has changed the version, so it is noted again, or the next frame would see the
    // snap as an outside move.
    agent.m_PoseVersion = t.ChainVersion();
    if (agent.m_WantsPath) {
        const NavPathStatus st = m_Crowd->Plan(agent.m_CrowdId, agent.m_Destination);
        agent.m_Status = st;
        if (st == NavPathStatus::Invalid) agent.m_WantsPath = false;
    }
    return true;
}

bool Navigation::SetDestination(NavAgent& agent, Vector3 target) {
    // The target is only remembered here. The status reads Complete although nothing has been
    // planned; Place sets the real one when it plans.
    if (!agent.m_Registered || !m_Mesh) {
        // Not in the world yet (planned when it is), or a scene without a mesh (walks straight).
        agent.m_Destination = target;
        agent.m_WantsPath = true;
        agent.m_Status = NavPathStatus::Complete;
        return true;
    }
    if (agent.m_CrowdId < 0 && !Place(agent)) {
        agent.m_Status = NavPathStatus::Invalid;
        return false;
    }
    const NavPathStatus st = m_Crowd->Plan(agent.m_CrowdId, target);
    // A target that cannot be planned leaves the remembered destination, wish and status as they
    // were.
    if (st == NavPathStatus::Invalid) return false;
    agent.m_Destination = target;
    agent.m_WantsPath = true;
    agent.m_Status = st;
    return true;
}

bool Navigation::Warp(NavAgent& agent, Vector3 position) {
    if (!agent.m_Registered) return false;
    Transform& t = agent.transform();
    // Cleared first so that Place does not plan towards the old destination. The path is lost even
    // when no mesh is found near the new position.
    agent.m_WantsPath = false;
    agent.m_FreeVelocity = Vector3(0);
    if (!m_Mesh) {
        t.SetPosition(position);
        agent.m_PoseVersion = t.ChainVersion();
        return true;
    }
    // Searches at least 2 m around the point, or the agent height if that is more.
    std::optional<NavHit> hit =
        m_Mesh->SamplePosition(position, std::max(2.0f, m_Mesh->Settings().agentHeight));
    if (!hit) return false;
    if (m_Crowd && agent.m_CrowdId >= 0) m_Crowd->Remove(agent.m_CrowdId);
    // Without this, Place would return early and leave the agent out of the crowd.
    agent.m_CrowdId = -1;
    t.SetPosition(hit->position);
    return Place(agent);
}

void Navigation::ResetPath(NavAgent& agent) {
    agent.m_WantsPath = false;
    agent.m_FreeVelocity = Vector3(0);
    if (m_Crowd) m_Crowd->ClearPath(agent.m_CrowdId);
}

float Navigation::RemainingDistance(const NavAgent& agent) const {
    if (!agent.m_WantsPath) return 0;
    // With no mesh this is the straight horizontal distance, the same measure MoveWithoutMesh
    // walks by.
    if (!m_Mesh) {
        if (!agent.HasOwner()) return 0;
        Vector3 d = agent.m_Destination - agent.transform().Position();
        d.y = 0;
        return glm::length(d);
    }
    return m_Crowd ? m_Crowd->Remaining(agent.m_CrowdId) : 0;
}

NavPathStatus Navigation::PathStatus(const NavAgent& agent) const {
    // While the crowd is following a path its own status is the fresh one; otherwise the last
    // recorded status stands, also after arrival.
    if (m_Crowd && agent.m_WantsPath && m_Crowd->Following(agent.m_CrowdId))
        return m_Crowd->Status(agent.m_CrowdId);
    return agent.m_Status;
}

bool Navigation::HasPath(const NavAgent& agent) const {
    if (!agent.m_WantsPath) return false;
    // On a scene without a mesh, wanting to get somewhere is as good as a path.
    if (!m_Mesh) return agent.m_Registered;
    return m_Crowd && m_Crowd->Following(agent.m_CrowdId);
}

Vector3 Navigation::Velocity(const NavAgent& agent) const {
    if (!m_Mesh) return agent.m_FreeVelocity;
    return m_Crowd && agent.m_CrowdId >= 0 ? m_Crowd->Velocity(agent.m_CrowdId) : Vector3(0);
}

bool Navigation::IsOnNavMesh(const NavAgent& agent) const {
    return m_Crowd && m_Crowd->OnMesh(agent.m_CrowdId);
}

// ---- obstacles ----

void Navigation::Register(NavObstacle& obstacle) {
    // Registering twice would list the obstacle twice and lose the id of its first cut.
    if (obstacle.m_Registered) return;
    obstacle.m_Registered = true;
    m_Obstacles.emplace_back(&obstacle);
    Carve(obstacle);
}

void Navigation::Unregister(NavObstacle& obstacle) {
    if (!obstacle.m_Registered) return;
    Uncarve(obstacle);
    obstacle.m_Registered = false;
    m_Obstacles.erase(std::remove_if(m_Obstacles.begin(), m_Obstacles.end(),
                                     [&](const Ref<NavObstacle>& r) { return !r || r.get() == &obstacle; }),
                      m_Obstacles.end());
}

// Without a mesh nothing is recorded, and SetMesh carves the obstacle when one arrives.
void Navigation::Carve(NavObstacle& o) {
    if (!m_Mesh || !o.HasOwner()) return;
    const ObstacleShape s = WorldShape(o);
    if (s.kind == NavObstacleShape::Cylinder)
        o.m_Id = m_Mesh->AddCylinderObstacle(s.center, s.extents.x, s.extents.y);
    else if (s.aabb)
        o.m_Id = m_Mesh->AddAabbObstacle(s.center - s.extents, s.center + s.extents);
    else
        o.m_Id = m_Mesh->AddBoxObstacle(s.center, s.extents, s.yaw);
    // Recorded whatever id came back: an obstacle that got 0 is tried again only once it moves,
    // changes shape or meets another mesh.
    o.m_On = m_Mesh.get();
    o.m_CarvedShape = s.kind;
    o.m_CarvedCenter = s.center;
    o.m_CarvedExtents = s.extents;
    o.m_CarvedYaw = s.yaw;
    o.m_PoseVersion = o.transform().ChainVersion();
}

void Navigation::Uncarve(NavObstacle& o) {
    // An id is only good for the mesh that gave it out; on another mesh the same number could
    // belong to a different obstacle.
    if (o.m_Id && m_Mesh && o.m_On == m_Mesh.get()) m_Mesh->RemoveObstacle(o.m_Id);
    o.m_Id = 0;
    o.m_On = nullptr;
}

void Navigation::UpdateObstacles() {
    for (auto& r : m_Obstacles) {
        NavObstacle* o = r.get();
        if (!o) continue;
        const ObstacleShape s = WorldShape(*o);
        // Compares with the shape last carved, not with the last frame, so slow drift adds up: at
        // 0.02 m a frame the cut moves on the third frame, at 0.06 m. The limit for extents is
        // tighter, 0.01 m.
        const bool same = o->m_On == m_Mesh.get() && s.kind == o->m_CarvedShape &&
                          glm::length(s.center - o->m_CarvedCenter) < kCarveMove &&
                          glm::length(s.extents - o->m_CarvedExtents) < kCarveMove * 0.2f &&
                          std::fabs(Mathf::DeltaAngle(s.yaw, o->m_CarvedYaw)) < kCarveTurn;
        if (same) continue;
        Uncarve(*o);
        Carve(*o);
    }
}

// ---- the frame ----

void Navigation::WritePose(NavAgent& a, Vector3 position, Vector3 velocity, float dt) {
    Transform& t = a.transform();
    t.SetPosition(position);
    // Only horizontal motion turns the agent, so climbing a slope or stairs does not tilt it.
    const Vector3 flat(velocity.x, 0, velocity.z);
    if (glm::length(flat) > kTurnSpeed && dt > 0) {
        const Quaternion to = Quat::LookRotation(glm::normalize(flat));
        t.SetRotation(Quat::RotateTowards(t.Rotation(), to, std::max(0.0f, a.angularSpeed) * dt));
    }
    // Marks this pose as our own, so Animate does not place the agent again next frame.
    a.m_PoseVersion = t.ChainVersion();
}

void Navigation::MoveWithoutMesh(float dt) {
    for (auto& r : m_Agents) {
        NavAgent* a = r.get();
        if (!a) continue;
        a->m_FreeVelocity = Vector3(0);
        if (!a->m_WantsPath || a->isStopped || dt <= 0) continue;
        if (!m_WarnedNoMesh) {
            Log::Info("navigation: the scene has no nav mesh; agents walk straight to their destinations");
            m_WarnedNoMesh = true;
        }
        const Vector3 at = a->transform().Position();
        Vector3 d = a->m_Destination - at;
        // Height is ignored, so the agent keeps its own y for the whole walk.
        d.y = 0;
        const float dist = glm::length(d);
        const float stop = std::max(0.0f, a->stoppingDistance);
        // Also keeps dist above zero for the division further down.
        if (dist <= stop + 1e-4f) {
            a->m_WantsPath = false;
            continue;
        }
        // Never steps past the stopping distance: at speed 3 and dt 0.1 a step is 0.3 m, but with
        // 1.2 m to go and a stop at 1 it is cut to 0.2 m, and the reported velocity becomes 2 m/s.
        const float step = std::min(std::max(0.0f, a->speed) * dt, dist - stop);
        const Vector3 dir = d / dist;
        a->m_FreeVelocity = dir * (step / dt);
        WritePose(*a, at + dir * step, a->m_FreeVelocity, dt);
        // Ends the walk in the frame that arrives instead of one frame later.
        if (dist - step <= stop + 1e-4f) a->m_WantsPath = false;
    }
}

// Runs in two passes around the crowd step. The first brings the crowd up to date with cuts,
// outside moves and parameters; the second copies the results out and ends finished paths.
void Navigation::Animate(float dt) {
    Compact(m_Agents);
    Compact(m_Obstacles);
    if (!Mesh()) {
        MoveWithoutMesh(dt);
        return;
    }
    UpdateObstacles();
    // Obstacle changes have to be applied before the version is compared, or agents would replan a
    // frame late.
    m_Mesh->Flush();
    const bool meshChanged = m_Mesh->Version() != m_MeshVersion;
    m_MeshVersion = m_Mesh->Version();

    for (auto& r : m_Agents) {
        NavAgent* a = r.get();
        if (!a) continue;
        Transform& t = a->transform();
        if (a->m_CrowdId < 0) {
            // Off the mesh: try again once something moved it.
            if (t.ChainVersion() != a->m_PoseVersion) Place(*a);
            continue;
        }
        // A new version alone is not enough, since it need not mean a new position. Only a gap of
        // more than 1 mm to the crowd's position causes a new placement.
        if (t.ChainVersion() != a->m_PoseVersion &&
            glm::length(t.Position() - m_Crowd->Position(a->m_CrowdId)) > 1e-3f) {
            // Someone else moved it: carry on from there (Place plans again).
            m_Crowd->Remove(a->m_CrowdId);
            a->m_CrowdId = -1;
            if (!Place(*a)) continue;
        } else if (meshChanged && a->m_WantsPath) {
            // A door opened or closed: the best way may be another one now.
            const NavPathStatus st = m_Crowd->Replan(a->m_CrowdId);
            // A failed replan leaves the recorded status alone.
            if (st != NavPathStatus::Invalid) a->m_Status = st;
        }
        // Sent every frame because the braking limit shrinks with the distance left, and speed or
        // isStopped may have changed.
        m_Crowd->SetParams(a->m_CrowdId, ParamsOf(*a));
    }

    m_Crowd->Update(dt);

    for (auto& r : m_Agents) {
        NavAgent* a = r.get();
        if (!a || a->m_CrowdId < 0 || !m_Crowd->OnMesh(a->m_CrowdId)) continue;
        WritePose(*a, m_Crowd->Position(a->m_CrowdId), m_Crowd->Velocity(a->m_CrowdId), dt);
        // A stopped agent is not checked for arrival, so it still wants its path when it is
        // released.
        if (!a->m_WantsPath || a->isStopped || !m_Crowd->Following(a->m_CrowdId)) continue;
        const NavPathStatus st = m_Crowd->Status(a->m_CrowdId);
        a->m_Status = st;
        // With a stopping distance of 0.5 the agent has arrived at 0.55 m. A partial path never
        // ends here: the agent goes on wanting its destination, and a later mesh change can still
        // open the way.
        if (st == NavPathStatus::Complete &&
            m_Crowd->QuickRemaining(a->m_CrowdId) <= std::max(0.0f, a->stoppingDistance) + kArrive) {
            m_Crowd->Halt(a->m_CrowdId);
            a->m_WantsPath = false;
        }
    }
}

}  // namespace eng
