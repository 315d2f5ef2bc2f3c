#pragma once
#include <memory>

#include "engine/math/Math.h"
#include "engine/nav/NavPath.h"

namespace eng {

class NavMesh;

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
};

// The crowd simulation over one nav mesh: agents steer along their corridors, around walls and
// around each other. Ids are slots; -1 is no agent.
class NavCrowd {
public:
    NavCrowd(NavMesh& mesh, int capacity, float maxAgentRadius);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    int Capacity() const { return m_Capacity; }
    int Count() const { return m_Count; }
    NavMesh& Mesh() const { return m_Mesh; }

    // Puts an agent on the mesh near `position` (written back to `placed`); -1 when the point is
    // not near the mesh or the crowd is full.
    int Add(Vector3 position, const NavAgentParams& params, Vector3* placed);
    void Remove(int id);
    void SetParams(int id, const NavAgentParams& params);

    // Plans to `destination` now and starts following the path. Invalid when either end is not on
    // the mesh; the agent keeps its previous path then.
    NavPathStatus Plan(int id, Vector3 destination);
    // Plans again to the destination of the last successful Plan (after the mesh changed).
    NavPathStatus Replan(int id);
    // Drops the path; the agent slows down to a stop.
    void ClearPath(int id);
    // Ends all motion at once (arrival).
    void Halt(int id);

    void Update(float dt);

    bool OnMesh(int id) const;
    bool Following(int id) const;
    Vector3 Position(int id) const;
    Vector3 Velocity(int id) const;
    NavPathStatus Status(int id) const;
    // Along the corners the crowd already knows; exact near the end of the path.
    float QuickRemaining(int id) const;
    // Along the whole corridor.
    float Remaining(int id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    NavMesh& m_Mesh;
    int m_Capacity;
    int m_Count = 0;
};

}  // namespace eng
