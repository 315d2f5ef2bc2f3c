/*
 * Gathers the forces, torques and impulses put on a body and ties the body's life to the physics
 * world. The Add calls only sum into m_Pending, scaling linear accelerations and velocity changes
 * by the mass; nothing here moves the object. Enabling, disabling and destroying go through
 * PhysicsWorld, while queries such as WorldCenterOfMass read Bullet through m_Proxy and fall back
 * to a plain answer when there is none.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using namespace bullet;

// Pending forces, both proxy pointers and the duplicate mark keep their defaults, so a copy starts
// outside the world and never shares Bullet data with its source.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      maxAngularVelocity(o.maxAngularVelocity),
      isKinematic(o.isKinematic),
      useGravity(o.useGravity),
      freezeRotation(o.freezeRotation),
      continuousCollision(o.continuousCollision),
      velocity(o.velocity),
      angularVelocity(o.angularVelocity) {}

RigidBody::~RigidBody() {
    if (!m_Proxy && !m_Parked) return;
    // Find rather than Get, so destroying a body never creates a world just to leave it.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(*this);
}

void RigidBody::Describe(TypeBuilder<RigidBody>& d) {
    d.Field("mass", &RigidBody::mass);
    d.Field("drag", &RigidBody::drag);
    d.Field("angularDrag", &RigidBody::angularDrag);
    d.Field("maxAngularVelocity", &RigidBody::maxAngularVelocity);
    d.Field("isKinematic", &RigidBody::isKinematic);
    d.Field("useGravity", &RigidBody::useGravity);
    d.Field("freezeRotation", &RigidBody::freezeRotation);
    d.Field("continuousCollision", &RigidBody::continuousCollision);
    d.Field("velocity", &RigidBody::velocity);
    d.Field("angularVelocity", &RigidBody::angularVelocity);
}

void RigidBody::OnCreate() {
    // One body per object: a later one steps aside (and goes away) with a warning.
    for (const auto& c : gameObject().Components()) {
        // Reaching itself ends the search, so only an earlier live body counts and the first one
        // stays.
        if (c.get() == this) break;
        if (dynamic_cast<RigidBody*>(c.get()) && !c->IsDestroyed()) {
            Log::Warning("{}: already has a rigid body; the second one is removed", gameObject().Path());
            // OnEnable and Accepts check this mark, so the duplicate neither joins the world nor
            // gathers forces.
            m_Duplicate = true;
            Destroy(this);
            return;
        }
    }
}

void RigidBody::OnEnable() {
    if (m_Duplicate || !Engine::Current()) return;
    PhysicsWorld::Get().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ParkBody(*this);
}

bool RigidBody::Accepts() const {
    return !isKinematic && !m_Duplicate;
}

void RigidBody::AddForce(Vector3 f, ForceKind kind) {
    if (!Accepts()) return;
    switch (kind) {
        case ForceKind::Force:
            m_Pending.force += f;
            break;
        case ForceKind::Acceleration:
            // The mass is read at the call, not at the step: an acceleration of 10 on mass 2 adds
            // a force of 20, and a later mass change does not rescale it.
            m_Pending.force += f * mass;
            break;
        case ForceKind::Impulse:
            m_Pending.impulse += f;
            break;
        case ForceKind::VelocityChange:
            m_Pending.impulse += f * mass;
            break;
    }
    m_Pending.any = true;
}

void RigidBody::AddRelativeForce(Vector3 f, ForceKind kind) {
    AddForce(transform().TransformDirection(f), kind);
}

void RigidBody::AddTorque(Vector3 t, ForceKind kind) {
    if (!Accepts()) return;
    switch (kind) {
        case ForceKind::Force:
            m_Pending.torque += t;
            break;
        case ForceKind::Acceleration:
            // Angular acceleration and velocity change keep their own sums, because turning them
            // into torque takes the inertia, not just the mass.
            m_Pending.angularAcceleration += t;
            break;
        case ForceKind::Impulse:
            m_Pending.angularImpulse += t;
            break;
        case ForceKind::VelocityChange:
            m_Pending.angularVelocityChange += t;
            break;
    }
    m_Pending.any = true;
}

void RigidBody::AddRelativeTorque(Vector3 t, ForceKind kind) {
    AddTorque(transform().TransformDirection(t), kind);
}

void RigidBody::AddForceAtPosition(Vector3 f, Vector3 position, ForceKind kind) {
    if (!Accepts()) return;
    AddForce(f, kind);
    // AddForce has already added the linear part and set the any flag, so only the spin is left.
    // With arm (1,0,0) and f (0,3,0) the lever is (0,0,3); Acceleration on mass 2 then adds a
    // torque of (0,0,6).
    const Vector3 arm = position - WorldCenterOfMass();
    Vector3 lever = glm::cross(arm, f);
    switch (kind) {
        case ForceKind::Force:
            m_Pending.torque += lever;
            break;
        case ForceKind::Acceleration:
            m_Pending.torque += lever * mass;
            break;
        case ForceKind::Impulse:
            m_Pending.angularImpulse += lever;
            break;
        case ForceKind::VelocityChange:
            m_Pending.angularImpulse += lever * mass;
            break;
    }
}

void RigidBody::AddExplosionForce(float force, Vector3 centre, float radius, float upwards, ForceKind kind) {
    if (!Accepts()) return;
    const Vector3 com = WorldCenterOfMass();
    // Distance to the nearest point of the body's colliders (the centre of mass without any).
    float distance = glm::length(com - centre);
    if (auto* b = static_cast<BodyProxy*>(m_Proxy)) {
        bool any = false;
        for (const auto* list : {&b->children, &b->riders})
            for (ColliderProxy* p : *list) {
                const float d = glm::length(p->collider->ClosestPoint(centre) - centre);
                // The first collider replaces the centre-of-mass distance even if it is farther;
                // later ones can only lower it.
                distance = any ? std::min(distance, d) : d;
                any = true;
            }
    }
    if (radius > 0 && distance > radius) return;
    // Falls off linearly: distance 4 with radius 10 gives 0.6.
    const float scale = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vector3 dir = com - (centre - Vector3(0, upwards, 0));
    const float len = glm::length(dir);
    // A centre that coincides with the centre of mass gives no direction, so the push goes
    // straight up instead of dividing by zero.
    dir = len > 1e-6f ? dir / len : Vector3(0, 1, 0);
    AddForce(dir * (force * scale), kind);
}

Vector3 RigidBody::WorldCenterOfMass() const {
    if (auto* b = static_cast<BodyProxy*>(m_Proxy); b && b->rb)
        return FromBt(b->rb->getCenterOfMassPosition());
    return transform().Position();
}

bool RigidBody::IsSleeping() const {
    auto* b = static_cast<BodyProxy*>(m_Proxy);
    return b && b->rb && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (auto* b = static_cast<BodyProxy*>(m_Proxy); b && b->rb) b->rb->activate(true);
}

RigidBody& AddRigidBody(GameObject& object) {
    // Checking first matters: a second component would mark itself for destruction in OnCreate,
    // and the caller would hold a reference to it.
    if (RigidBody* existing = object.GetComponent<RigidBody>()) {
        Log::Warning("{}: already has a rigid body; keeping it", object.Path());
        return *existing;
    }
    return object.AddComponent<RigidBody>();
}

ENG_REGISTER_TYPE(RigidBody, "eng::RigidBody");

}  // namespace eng
