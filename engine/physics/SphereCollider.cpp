/*
 * Describes a sphere to the physics code as a shape, as triangles and by its closest point, all
 * three using the scaled radius from Shape().
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Geometry.h"

namespace eng {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& d) {
    d.Inherit<Collider>();
    d.Field("center", &SphereCollider::center);
    d.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    const Vector3 sc = glm::abs(transform().LossyScale());
    // The largest axis decides, so the sphere stays round: radius 0.5 under scale (1, -3, 2)
    // becomes 1.5.
    s.radius = std::fabs(radius) * std::max({sc.x, sc.y, sc.z});
    return s;
}

void SphereCollider::CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 pos;
    Quaternion rot;
    WorldPose(pos, rot);
    // A capsule whose two ends coincide is a sphere.
    geom::AppendCapsule(vertices, indices, pos, pos, Shape().radius);
}

Vector3 SphereCollider::ClosestPoint(Vector3 point) const {
    Vector3 pos;
    Quaternion rot;
    WorldPose(pos, rot);
    const float r = Shape().radius;
    const Vector3 d = point - pos;
    const float len = glm::length(d);
    // An inside point is its own answer; this also catches len 0 before the division.
    return len <= r ? point : pos + d * (r / len);
}

ENG_REGISTER_TYPE(SphereCollider, "eng::SphereCollider");

}  // namespace eng
