/*
 * Connects a collider component to the physics world and supplies geometry queries its subclasses
 * share. Enabling adds it to the world, disabling parks it, and destruction removes it from either
 * state while a world exists. Bounds are built from the virtual Shape, WorldPose and
 * CollectTriangles, so they follow whatever a subclass reports.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng {

// Both proxy pointers stay null, so the copy has no backend data until it is enabled itself.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
    if (!m_Proxy && !m_Parked) return;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(*this);
}

void Collider::Describe(TypeBuilder<Collider>& d) {
    d.Field("isTrigger", &Collider::isTrigger);
}

int Collider::Layer() const {
    return HasOwner() ? gameObject().Layer() : 0;
}

// A registered body wins even when an unregistered one sits nearer. The first unregistered body is
// returned only while this collider is itself out of the world; once registered, it reports no
// body rather than an inactive one.
RigidBody* Collider::AttachedBody() const {
    if (!HasOwner()) return nullptr;
    RigidBody* fallback = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        for (RigidBody* rb : o->GetComponents<RigidBody>()) {
            if (rb->Proxy()) return rb;
            if (!fallback) fallback = rb;
        }
    // Not in the world (inactive): the body it would ride on.
    return IsRegistered() ? nullptr : fallback;
}

bool Collider::IsStatic() const {
    const RigidBody* rb = AttachedBody();
    return !rb || rb->isKinematic;
}

void Collider::WorldPose(Vector3& position, Quaternion& rotation) const {
    position = transform().TransformPoint(LocalCenter());
    rotation = transform().Rotation();
}

Bounds Collider::WorldBounds() const {
    Bounds b;
    Vector3 pos;
    Quaternion rot;
    WorldPose(pos, rot);
    const ColliderShape s = Shape();
    const glm::mat3 m = glm::mat3_cast(rot);
    auto orientedBox = [&](Vector3 half) {
        Vector3 e(0);
        // Column j of m is the box's axis j in world space, so each extent sums the axes' absolute
        // reach: half (1, 1, 1) turned 45 degrees about z gives about (1.41, 1.41, 1).
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * half[j];
        b.center = pos;
        b.extents = e;
    };
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            orientedBox(s.halfExtents);
            break;
        case ColliderShape::Kind::Sphere:
            b.center = pos;
            b.extents = Vector3(s.radius);
            break;
        case ColliderShape::Kind::Capsule: {
            const Vector3 seg = rot * s.CapsuleHalfSegment();
            b.center = pos;
            b.extents = glm::abs(seg) + Vector3(s.radius);
            break;
        }
        default: {
            std::vector<Vector3> v;
            std::vector<int> idx;
            CollectTriangles(v, idx);
            // With no triangles there is no v[0] to start the minimum and maximum from.
            if (v.empty()) {
                b.center = pos;
                break;
            }
            Vector3 lo = v[0], hi = v[0];
            for (const Vector3& p : v) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            b.center = (lo + hi) * 0.5f;
            b.extents = (hi - lo) * 0.5f;
        }
    }
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    const Bounds b = WorldBounds();
    // Clamping to the bounds treats the shape as its axis-aligned box; the box and capsule
    // colliders override this with their own geometry.
    return glm::clamp(point, b.Min(), b.Max());
}

void Collider::CollectTriangles(std::vector<Vector3>&, std::vector<int>&) const {}

void Collider::OnEnable() {
    if (Engine::Current()) PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ParkCollider(*this);
}

}  // namespace eng
