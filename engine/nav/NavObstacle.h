#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMesh.h"

namespace eng {

template <class T>
class TypeBuilder;
class Navigation;

enum class NavObstacleShape { Box = 0, Cylinder = 1 };

// Cuts its shape out of the nav mesh while it exists and is enabled, so that agents plan around
// it (a closed door). Moving it moves the cut once it has moved far enough to matter.
class NavObstacle : public Component {
public:
    NavObstacleShape shape = NavObstacleShape::Box;
    Vector3 center{0};    // local
    Vector3 size{1};      // box, local
    float radius = 0.5f;  // cylinder
    float height = 2.0f;  // cylinder

    static void Describe(TypeBuilder<NavObstacle>& d);
    NavObstacle() = default;
    NavObstacle(const NavObstacle& other);

    bool IsCarving() const { return m_Id != 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    NavMesh::ObstacleId m_Id = 0;
    const NavMesh* m_On = nullptr;  // the mesh m_Id belongs to
    bool m_Registered = false;
    unsigned m_PoseVersion = 0;
    // What was carved, to tell a real move from jitter.
    Vector3 m_CarvedCenter{0}, m_CarvedExtents{0};
    float m_CarvedYaw = 0;
    NavObstacleShape m_CarvedShape = NavObstacleShape::Box;
};

}  // namespace eng
