#include "engine/render/MeshRenderer.h"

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
    if (auto* r = Engine::Get().FindSubsystem<RenderSystem>()) r->Remove(this);
}

bool MeshRenderer::WorldSphere(Vector3& center, float& radius) const {
    if (!sharedMesh) return false;
    const Transform& t = transform();
    const Bounds& b = sharedMesh->GetBounds();
    center = t.TransformPoint(b.center);
    const Vector3 s = glm::abs(t.LossyScale());
    radius = glm::length(b.extents) * std::max(s.x, std::max(s.y, s.z));
    return true;
}

Bounds MeshRenderer::WorldBounds() const {
    Bounds out;
    if (!sharedMesh) {
        out.center = transform().Position();
        return out;
    }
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
