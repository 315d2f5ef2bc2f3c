/*
 * Declares a capsule lying along one of the object's local axes, its dimensions in local units
 * until Shape applies the object's scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& d);

    Vector3 center{0};
    float radius = 0.5f;
    float height = 2;   // caps included
    int direction = 1;  // axis: 0 x, 1 y, 2 z

    ColliderShape Shape() const override;
    void CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    Vector3 ClosestPoint(Vector3 point) const override;

protected:
    Vector3 LocalCenter() const override { return center; }
};

}  // namespace eng
