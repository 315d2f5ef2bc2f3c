#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

template <class T>
class TypeBuilder;
class GameObject;

enum class ForceKind { Force, Acceleration, Impulse, VelocityChange };

// A simulated body. Colliders on its object and below (up to the next body) move with it.
// Forces and impulses are gathered and applied at the next physics step; velocities written to the
// fields take effect there too, and the fields show the simulated values after each step.
class RigidBody : public Component {
public:
    RigidBody() = default;
    RigidBody(const RigidBody& other);
    ~RigidBody() override;
    static void Describe(TypeBuilder<RigidBody>& d);

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7;  // rad/s
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    // Swept collision for fast small bodies (thrown and launched things), so they never pass
    // through a thin wall between two steps.
    bool continuousCollision = false;
    Vector3 velocity{0};
    Vector3 angularVelocity{0};  // rad/s, world axes

    void AddForce(Vector3 force, ForceKind kind = ForceKind::Force);
    void AddRelativeForce(Vector3 force, ForceKind kind = ForceKind::Force);
    void AddTorque(Vector3 torque, ForceKind kind = ForceKind::Force);
    void AddRelativeTorque(Vector3 torque, ForceKind kind = ForceKind::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceKind kind = ForceKind::Force);
    // Pushes the body away from `centre` along centre-of-mass minus (centre moved down by `upwards`),
    // with force * (1 - d / radius), d from the centre to the body's closest point; nothing
    // beyond the radius (a radius of 0 reaches everywhere at full force).
    void AddExplosionForce(float force, Vector3 centre, float radius, float upwards = 0,
                           ForceKind kind = ForceKind::Force);

    Vector3 WorldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Backend side.
    struct Pending {
        Vector3 force{0}, torque{0};            // applied over the next step
        Vector3 impulse{0}, angularImpulse{0};  // applied once
        Vector3 angularAcceleration{0}, angularVelocityChange{0};
        bool any = false;
    };
    Pending& PendingForces() { return m_Pending; }
    void* Proxy() const { return m_Proxy; }
    void SetProxy(void* proxy) { m_Proxy = proxy; }
    // Bullet data kept switched off while the body is disabled.
    void* Parked() const { return m_Parked; }
    void SetParked(void* proxy) { m_Parked = proxy; }

private:
    bool Accepts() const;
    Pending m_Pending;
    void* m_Proxy = nullptr;
    void* m_Parked = nullptr;
    bool m_Duplicate = false;
};

// Adds a rigid body to an object, or returns the one it already has (with a warning).
RigidBody& AddRigidBody(GameObject& object);

}  // namespace eng
