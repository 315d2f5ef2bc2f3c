#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavPath.h"

namespace eng {

template <class T>
class TypeBuilder;
class Navigation;

// Walks its object over the nav mesh towards a destination, around walls, obstacles and other
// agents, and turns it towards where it goes. Moves in the animation phase of the frame.
// In a scene without a nav mesh it goes straight towards the destination on the horizontal plane.
class NavAgent : public Component {
public:
    float speed = 3.5f;           // m/s
    float acceleration = 8.0f;    // m/s²
    float angularSpeed = 120.0f;  // degrees/s
    float stoppingDistance = 0.0f;
    bool isStopped = false;  // keeps the path but does not move along it
    float radius = 0.5f;
    float height = 2.0f;

    static void Describe(TypeBuilder<NavAgent>& d);
    NavAgent() = default;
    // Copies carry the authored settings; the path and the place on the mesh start afresh.
    NavAgent(const NavAgent& other);

    // False when the agent or the destination is not on the mesh; the agent then keeps its path.
    bool SetDestination(Vector3 target);
    Vector3 Destination() const { return m_Destination; }
    // Moves the agent onto the mesh at `position` at once and drops its path; false when the
    // point is not near the mesh.
    bool Warp(Vector3 position);
    void ResetPath();
    // Along the path from the agent to its end; 0 without a path.
    float RemainingDistance() const;
    NavPathStatus PathStatus() const;
    bool HasPath() const;
    Vector3 Velocity() const;
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    Vector3 m_Destination{0};
    bool m_WantsPath = false;  // a destination is set and not reached
    NavPathStatus m_Status = NavPathStatus::Complete;
    int m_CrowdId = -1;
    bool m_Registered = false;
    bool m_WarnedOffMesh = false;
    unsigned m_PoseVersion = 0;  // the transform's chain version after the last move we made
    Vector3 m_FreeVelocity{0};   // motion without a mesh
};

}  // namespace eng
