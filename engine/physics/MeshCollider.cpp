/*
 * Supplies a collider's triangles from a shared mesh or from lists held inline. Edits to the
 * inline lists only mark them dirty; Mesh() normalizes them on the next use and logs what was
 * wrong. Shape() and CollectTriangles() both go through Mesh(), so they do not read unchecked
 * inline lists.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void MeshCollider::Describe(TypeBuilder<MeshCollider>& d) {
    d.Inherit<Collider>();
    d.Field("sharedMesh", &MeshCollider::sharedMesh);
    d.Field("convex", &MeshCollider::convex);
    d.Property<std::vector<Vector3>>(
        "vertices", [](const MeshCollider& m) { return m.m_Inline.vertices; },
        [](MeshCollider& m, std::vector<Vector3> v) {
            m.EditInline([&](TriangleMesh& t) { t.vertices = std::move(v); });
        });
    d.Property<std::vector<int>>(
        "triangles", [](const MeshCollider& m) { return m.m_Inline.triangles; },
        [](MeshCollider& m, std::vector<int> v) {
            // A new plain list replaces sub-meshes made earlier, not ones given alongside it.
            const bool alongside = m.m_InlineDirty;
            // The flag was read before EditInline sets it. If it was already set, another list has
            // arrived since the last check, and sub-meshes among them must survive.
            m.EditInline([&](TriangleMesh& t) {
                t.triangles = std::move(v);
                if (!alongside) t.subMeshes.clear();
            });
        });
    d.Property<std::vector<std::vector<int>>>(
        "subMeshes", [](const MeshCollider& m) { return m.m_Inline.subMeshes; },
        [](MeshCollider& m, std::vector<std::vector<int>> v) {
            m.EditInline([&](TriangleMesh& t) { t.subMeshes = std::move(v); });
        });
}

// Scene files give the lists one at a time; they are checked together when first used.
void MeshCollider::EditInline(const std::function<void(TriangleMesh&)>& edit) {
    edit(m_Inline);
    m_InlineDirty = true;
}

void MeshCollider::SetMesh(TriangleMesh mesh) {
    m_Inline = std::move(mesh);
    m_InlineDirty = true;
    // Checks at once, so problems are logged here rather than at first use. With a shared mesh
    // set, the inline one stays dirty until it is needed.
    Mesh();
}

void MeshCollider::OnAfterLoad() {
    Mesh();
}

const TriangleMesh& MeshCollider::Mesh() const {
    if (sharedMesh) return *sharedMesh;
    if (m_InlineDirty) {
        m_InlineDirty = false;
        for (const std::string& problem : m_Inline.Normalize())
            Log::Error("{}: mesh collider: {}", HasOwner() ? gameObject().Path() : Name(), problem);
    }
    return m_Inline;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    const TriangleMesh& m = Mesh();
    s.kind = convex ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::Mesh;
    // Points into the shared or inline mesh without owning it, so the shape must not outlive that
    // mesh.
    s.mesh = &m;
    s.scale = transform().LossyScale();
    s.dataVersion = m.Version();
    return s;
}

void MeshCollider::CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const TriangleMesh& m = Mesh();
    // Indices count from this mesh's first vertex; with 8 vertices already present, index 2
    // becomes 10.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : m.vertices) vertices.push_back(transform().TransformPoint(v));
    for (int i = 0; i < m.TriangleCount() * 3; ++i) indices.push_back(base + m.triangles[i]);
}

ENG_REGISTER_TYPE(MeshCollider, "eng::MeshCollider");

}  // namespace eng
