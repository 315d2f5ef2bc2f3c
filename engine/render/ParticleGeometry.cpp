#include "engine/render/ParticleGeometry.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace eng {

Vector4 ParticleGeometry::FrameRect(int frame, int columns, int rows) {
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    const int col = frame % columns, row = frame / columns;
    const float w = 1.0f / static_cast<float>(columns), h = 1.0f / static_cast<float>(rows);
    // Texture rows run bottom to top: the first row of frames is the highest.
    const float top = 1.0f - static_cast<float>(row) * h;
    return {static_cast<float>(col) * w, top - h, static_cast<float>(col + 1) * w, top};
}

void ParticleGeometry::Append(const ParticleSystem& ps, const View& view, const Texture* fallback,
                              CameraPass& pass) {
    const auto& particles = ps.Particles();
    if (particles.empty()) return;
    DynamicBatch batch;
    batch.kind = DynamicBatch::Kind::Particles;
    batch.texture = ps.texture ? ps.texture.get() : fallback;
    batch.blend = ps.additive ? BlendMode::Additive : BlendMode::Transparent;
    batch.first = static_cast<std::uint32_t>(pass.dynamicVertices.size());
    const bool local = !ps.worldSpace && ps.HasOwner();
    const Matrix4 model = local ? ps.transform().LocalToWorld() : Matrix4(1);
    const Vector3 origin = ps.HasOwner() ? ps.transform().Position() : Vector3(0);
    batch.depth = glm::dot(origin - view.position, view.forward);
    const int columns = ps.FlipbookColumns(), rows = ps.FlipbookRows();
    const bool stretched = ps.renderMode == ParticleRenderMode::Stretched;
    auto& out = pass.dynamicVertices;

    for (const auto& p : particles) {
        const float t = Mathf::Clamp01(p.age / p.lifetime);
        const float half = p.size * ps.SizeAt(t) * 0.5f;
        const Color c = ps.ColorAt(p, t);
        const Vector4 r = FrameRect(ps.FrameOf(p), columns, rows);
        const Vector3 at = local ? Vector3(model * Vector4(p.position, 1)) : p.position;
        Vector3 across, along, centre = at;
        const Vector3 velocity = local ? Vector3(model * Vector4(p.velocity, 0)) : p.velocity;
        const float speed = glm::length(velocity);
        if (stretched && speed > 1e-4f) {
            // Head at the particle, tail behind it; the width faces the camera.
            const Vector3 axis = velocity / speed;
            Vector3 side = glm::cross(view.position - at, axis);
            const float len = glm::length(side);
            if (len < 1e-6f) continue;  // flying straight at the camera: nothing to see edge-on
            const float length = 2 * half * ps.lengthScale + speed * ps.velocityScale;
            across = side / len * half;
            along = axis * (length * 0.5f);
            centre = at - along;
        } else if (p.rotation != 0) {
            const float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
            across = (view.right * cs + view.up * sn) * half;
            along = (view.up * cs - view.right * sn) * half;
        } else {
            across = view.right * half;
            along = view.up * half;
        }
        // Bottom-left, bottom-right, top-right, top-left as seen; clockwise triangles.
        const Vector3 q0 = centre - across - along, q1 = centre + across - along,
                      q2 = centre + across + along, q3 = centre - across + along;
        const Vector2 u0(r.x, r.y), u1(r.z, r.y), u2(r.z, r.w), u3(r.x, r.w);
        out.push_back({q0, u0, c});
        out.push_back({q3, u3, c});
        out.push_back({q2, u2, c});
        out.push_back({q0, u0, c});
        out.push_back({q2, u2, c});
        out.push_back({q1, u1, c});
    }
    batch.count = static_cast<std::uint32_t>(out.size()) - batch.first;
    if (batch.count > 0) pass.dynamicBatches.push_back(batch);
}

}  // namespace eng
