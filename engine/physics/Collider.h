#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ColliderShape.h"

namespace eng {

template <class T>
class TypeBuilder;
class RigidBody;

// Base of every collider. A collider joins the physics world when enabled and leaves it when
// disabled; its layer is its object's layer.
class Collider : public Component {
public:
    Collider() = default;
    // Copies carry authored state only.
    Collider(const Collider& other);
    ~Collider() override;
    static void Describe(TypeBuilder<Collider>& d);

    bool isTrigger = false;

    int Layer() const;
    Bounds WorldBounds() const;
    // Nearest rigid body on this object or above it (null for static colliders).
    RigidBody* AttachedBody() const;
    // No rigid body, or a kinematic one: geometry the navigation builder may bake.
    virtual bool IsStatic() const;
    // World-space triangles of the collider appended to the lists (indices offset into `vertices`).
    // Front faces have (b - a) x (c - a) pointing out of the solid.
    virtual void CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;
    // Closest point of the collider to `point` (the point itself when inside).
    virtual Vector3 ClosestPoint(Vector3 point) const;

    // Geometry and pose in the world (pose: where the shape's own frame sits).
    virtual ColliderShape Shape() const = 0;
    virtual void WorldPose(Vector3& position, Quaternion& rotation) const;
    // True while the collider is part of the physics world.
    bool IsRegistered() const { return m_Proxy != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // Backend side.
    void* Proxy() const { return m_Proxy; }
    void SetProxy(void* proxy) { m_Proxy = proxy; }
    // Bullet data kept switched off while the collider is disabled.
    void* Parked() const { return m_Parked; }
    void SetParked(void* proxy) { m_Parked = proxy; }

protected:
    // Local offset of the shape's centre on this object (scaled and rotated with it).
    virtual Vector3 LocalCenter() const { return Vector3(0); }

private:
    void* m_Proxy = nullptr;
    void* m_Parked = nullptr;
};

}  // namespace eng
