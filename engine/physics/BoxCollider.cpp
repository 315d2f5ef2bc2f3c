/*
 * Turns a box's local centre and size into world-space geometry: Shape applies the object's scale,
 * WorldPose gives position and rotation, and the triangle and closest-point queries combine the
 * two.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Geometry.h"

namespace eng {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& d) {
    d.Inherit<Collider>();
    d.Field("center", &BoxCollider::center);
    d.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // The absolute value keeps the extents non-negative on mirrored objects: size 2 at scale -3
    // gives a half extent of 3.
    s.halfExtents = glm::abs(size * transform().LossyScale()) * 0.5f;
    return s;
}

void BoxCollider::CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 pos;
    Quaternion rot;
    WorldPose(pos, rot);
    geom::AppendBox(vertices, indices, pos, rot, Shape().halfExtents);
}

Vector3 BoxCollider::ClosestPoint(Vector3 point) const {
    Vector3 pos;
    Quaternion rot;
    WorldPose(pos, rot);
    return geom::ClosestOnBox(point, pos, rot, Shape().halfExtents);
}

ENG_REGISTER_TYPE(BoxCollider, "eng::BoxCollider");

}  // namespace eng
