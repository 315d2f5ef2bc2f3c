/*
 * Declares an oriented box whose centre and size are in the object's local units, so scale and
 * rotation come from its transform.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& d);

    Vector3 center{0};
    Vector3 size{1};

    ColliderShape Shape() const override;
    void CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    Vector3 ClosestPoint(Vector3 point) const override;

protected:
    Vector3 LocalCenter() const override { return center; }
};

}  // namespace eng
