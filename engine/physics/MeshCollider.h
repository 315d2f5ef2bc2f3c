#pragma once
#include <functional>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace eng {

// Triangle mesh collider: a shared mesh asset ("sharedMesh": {"asset": "meshes/x.json"}) or inline
// "vertices", "triangles" and "subMeshes". Non-convex meshes report the struck triangle; convex ones
// collide as the hull of their vertices (what dynamic bodies need).
class MeshCollider : public Collider {
public:
    static void Describe(TypeBuilder<MeshCollider>& d);

    std::shared_ptr<TriangleMesh> sharedMesh;
    bool convex = false;

    // The mesh in use: the shared one if set, else the inline one.
    const TriangleMesh& Mesh() const;
    // Replaces the inline mesh (sharedMesh must be empty for it to be used).
    void SetMesh(TriangleMesh mesh);
    int SubMeshOfTriangle(int triangleIndex) const { return Mesh().SubMeshOfTriangle(triangleIndex); }

    ColliderShape Shape() const override;
    void CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    void OnAfterLoad() override;

private:
    void EditInline(const std::function<void(TriangleMesh&)>& edit);
    mutable TriangleMesh m_Inline;
    mutable bool m_InlineDirty = false;
};

}  // namespace eng
