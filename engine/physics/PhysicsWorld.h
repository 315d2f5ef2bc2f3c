#pragma once
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace eng {

class CharacterController;
class Collider;
class RigidBody;

// The engine's physics: one Bullet world per engine. Steps once per fixed step, keeps colliders
// and bodies in step with their transforms and delivers trigger and collision callbacks.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world (created on first use).
    static PhysicsWorld& Get();
    // The current engine's world if it exists.
    static PhysicsWorld* Find();

    void FixedStep(float dt) override;
    void AfterFixedStep() override;
    int Order() const override { return -100; }

    Vector3 Gravity() const { return m_Gravity; }
    void SetGravity(Vector3 g);
    bool queriesHitTriggers = true;

    // Pushes pending transform and shape changes into the world. A full sync also re-reads every
    // collider's shape; the quick one only looks when some transform changed.
    void SyncTransforms(bool full = false);

    bool Raycast(Vector3 origin, Vector3 direction, RayHit* hit, float maxDistance, LayerMask mask,
                 TriggerMode triggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit* hit, float maxDistance,
                    LayerMask mask, TriggerMode triggers);
    std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, LayerMask mask, TriggerMode triggers);
    size_t OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results, LayerMask mask,
                         TriggerMode triggers);
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;

    // Membership. Colliders and bodies join from OnEnable; OnDisable parks them: their Bullet data
    // stays in the world switched off, so a pooled object that comes back costs no allocation.
    // Remove (from the destructor) lets go of a joined or parked one for good.
    void AddCollider(Collider& c);
    void ParkCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(RigidBody& b);
    void ParkBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    int ColliderCount() const;
    int BodyCount() const;
    int ParkedCount() const;  // colliders and bodies parked

    // Character controller support.
    CollisionFlags MoveController(CharacterController& cc, Vector3 motion, std::vector<ControllerHit>& hits,
                                  Vector3& displacement);

    // Backend, for the physics sources only.
    struct Backend;
    Backend& GetBackend() { return *m_Backend; }

private:
    std::unique_ptr<Backend> m_Backend;
    Vector3 m_Gravity{0, -9.81f, 0};
};

}  // namespace eng
