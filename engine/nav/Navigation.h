#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPath.h"

namespace eng {

class NavAgent;
class NavObstacle;

// The navigation of the active scene: builds its nav mesh when it loads (or reads it from the
// disk cache), carves the obstacles and moves the agents in the animation phase.
// Scenes without a "navigation" settings object and without agents get no mesh and cost nothing.
class Navigation : public Subsystem {
public:
    struct Stats {
        int builds = 0;      // meshes voxelised from geometry
        int cacheLoads = 0;  // meshes read back from the disk cache
        bool lastFromCache = false;
        double lastMilliseconds = 0;  // gathering and building or loading the last mesh
    };

    Navigation();
    ~Navigation() override;
    // After animators and tweens (doors are where they are this frame), before sound (which
    // follows the agents).
    int Order() const override { return 40; }
    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    void Animate(float dt) override;

    // The active scene's mesh (prepared on first use if this subsystem came after the load), or null.
    NavMesh* Mesh();
    // Puts in another mesh (tests, tools); agents and obstacles move over to it. Null removes it.
    void SetMesh(std::unique_ptr<NavMesh> mesh);
    // Gathers the scene's static geometry and builds or loads its mesh, asked for or not.
    bool BuildFor(Scene& scene);
    const Stats& GetStats() const { return m_Stats; }

    NavPath CalculatePath(Vector3 from, Vector3 to);
    std::optional<NavHit> SamplePosition(Vector3 point, float maxDistance);

    // Component side.
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void Register(NavObstacle& obstacle);
    void Unregister(NavObstacle& obstacle);
    bool SetDestination(NavAgent& agent, Vector3 target);
    bool Warp(NavAgent& agent, Vector3 position);
    void ResetPath(NavAgent& agent);
    float RemainingDistance(const NavAgent& agent) const;
    NavPathStatus PathStatus(const NavAgent& agent) const;
    bool HasPath(const NavAgent& agent) const;
    Vector3 Velocity(const NavAgent& agent) const;
    bool IsOnNavMesh(const NavAgent& agent) const;

private:
    void Examine(Scene& scene);
    bool Place(NavAgent& agent);
    void GrowCrowd();
    NavAgentParams ParamsOf(const NavAgent& agent) const;
    void WritePose(NavAgent& agent, Vector3 position, Vector3 velocity, float dt);
    void MoveWithoutMesh(float dt);
    void UpdateObstacles();
    void Carve(NavObstacle& obstacle);
    void Uncarve(NavObstacle& obstacle);

    std::unique_ptr<NavMesh> m_Mesh;
    std::unique_ptr<NavCrowd> m_Crowd;  // after the mesh: goes first
    unsigned m_MeshVersion = 0;
    std::vector<Ref<NavAgent>> m_Agents;
    std::vector<Ref<NavObstacle>> m_Obstacles;
    const Scene* m_Examined = nullptr;
    bool m_WarnedNoMesh = false;
    Stats m_Stats;
};

}  // namespace eng
