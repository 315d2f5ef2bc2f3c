/*
 * Derives a world-space capsule from a local radius, height and axis; Shape does the scaling and
 * clamping, and the queries lay its half segment both ways from the pose to get the cap centres.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Geometry.h"

namespace eng {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& d) {
    d.Inherit<Collider>();
    d.Field("center", &CapsuleCollider::center);
    d.Field("radius", &CapsuleCollider::radius);
    d.Field("height", &CapsuleCollider::height);
    d.Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    // Any other direction falls back to y, which also keeps the sc[s.axis] index below in range.
    s.axis = direction >= 0 && direction < 3 ? direction : 1;
    const Vector3 sc = glm::abs(transform().LossyScale());
    // The radius follows the larger of the two scales across the axis.
    const float across = s.axis == 0   ? std::max(sc.y, sc.z)
                         : s.axis == 1 ? std::max(sc.x, sc.z)
                                       : std::max(sc.x, sc.y);
    s.radius = std::fabs(radius) * across;
    // Caps count towards the height, so it is at least the diameter: radius 0.5 and height 2 along
    // y at scale (3, 1, 1) give radius 1.5 and height 3, a plain sphere.
    s.height = std::max(std::fabs(height) * sc[s.axis], 2 * s.radius);
    return s;
}

void CapsuleCollider::CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 pos;
    Quaternion rot;
    WorldPose(pos, rot);
    const ColliderShape s = Shape();
    const Vector3 h = rot * s.CapsuleHalfSegment();
    geom::AppendCapsule(vertices, indices, pos - h, pos + h, s.radius);
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 point) const {
    Vector3 pos;
    Quaternion rot;
    WorldPose(pos, rot);
    const ColliderShape s = Shape();
    const Vector3 h = rot * s.CapsuleHalfSegment();
    const Vector3 q = geom::ClosestOnSegment(point, pos - h, pos + h);
    const Vector3 d = point - q;
    const float len = glm::length(d);
    // A point on the axis has len 0 and returns here unchanged, so the division never sees zero.
    return len <= s.radius ? point : q + d * (s.radius / len);
}

ENG_REGISTER_TYPE(CapsuleCollider, "eng::CapsuleCollider");

}  // namespace eng
