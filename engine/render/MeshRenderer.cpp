/*
 * Puts a mesh renderer on the render system's list while it is enabled and carries its mesh's
 * local bounds into world space. WorldSphere and WorldBounds work from the transform at each call,
 * while DrawSphere takes the matrix from its caller and keeps its last answer in mutable fields.
 * All three start from the bounds stored in the mesh.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& d) {
    d.Inherit<Renderer>();
    d.Field("mesh", &MeshRenderer::sharedMesh);
}
ENG_REGISTER_TYPE(MeshRenderer, "eng::MeshRenderer");

void MeshRenderer::OnEnable() {
    Engine::Get().GetSubsystem<RenderSystem>().Add(this);
}
void MeshRenderer::OnDisable() {
    // Looked up with a null check, so disabling does nothing when there is no render system.
    if (auto* r = Engine::Get().FindSubsystem<RenderSystem>()) r->Remove(this);
}

bool MeshRenderer::WorldSphere(Vector3& center, float& radius) const {
    if (!sharedMesh) return false;
    const Transform& t = transform();
    const Bounds& b = sharedMesh->GetBounds();
    center = t.TransformPoint(b.center);
    const Vector3 s = glm::abs(t.LossyScale());
    // The largest axis scale keeps an unevenly stretched mesh inside the sphere: scale (1, -3, 2)
    // multiplies the radius by 3.
    radius = glm::length(b.extents) * std::max(s.x, std::max(s.y, s.z));
    return true;
}

void MeshRenderer::DrawSphere(const Matrix4& model, Vector3& center, float& radius) const {
    const Mesh* mesh = sharedMesh.get();
    // The version catches a mesh edited in place, whose pointer stays the same.
    if (!mesh || mesh != m_SphereMesh || mesh->Version() != m_SphereMeshVersion || model != m_SphereModel) {
        m_SphereMesh = mesh;
        m_SphereMeshVersion = mesh ? mesh->Version() : 0;
        m_SphereModel = model;
        const Bounds b = mesh ? mesh->GetBounds() : Bounds{};
        m_SphereCenter = Vector3(model * Vector4(b.center, 1));
        const float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        m_SphereRadius = glm::length(b.extents) * scale;
    }
    center = m_SphereCenter;
    radius = m_SphereRadius;
}

Bounds MeshRenderer::WorldBounds() const {
    Bounds out;
    if (!sharedMesh) {
        out.center = transform().Position();
        return out;
    }
    // For example, extents (1, 1, 1) turned 45 degrees about y become about (1.41, 1, 1.41).
    const Matrix4 m = transform().LocalToWorld();
    const Bounds& b = sharedMesh->GetBounds();
    out.center = Vector3(m * Vector4(b.center, 1));
    // Extents of a transformed box: the absolute matrix applied to the extents.
    for (int r = 0; r < 3; ++r)
        out.extents[r] = std::fabs(m[0][r]) * b.extents.x + std::fabs(m[1][r]) * b.extents.y +
                         std::fabs(m[2][r]) * b.extents.z;
    return out;
}

}  // namespace eng
