#include "engine/render/ParticleGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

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

namespace {
float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToSrgb(float c) {
    c = Mathf::Clamp01(c);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}
}  // namespace

Vector3 ParticleGeometry::LightAt(const FrameData& frame, Vector3 point) {
    // What the lit shader does for a surface facing every light, without shadows or highlights.
    Vector3 sum(ToLinear(frame.ambient.r), ToLinear(frame.ambient.g), ToLinear(frame.ambient.b));
    for (int i = 0; i < static_cast<int>(frame.lights.size()); ++i) {
        const FrameLight& l = frame.lights[static_cast<size_t>(i)];
        if (i == frame.directional) {
            sum += l.color;
            continue;
        }
        if (l.type == 1) continue;  // another directional light: the shader takes only the brightest
        const Vector3 d = point - l.position;
        const float dist = glm::length(d);
        const float r = dist / std::max(l.range, 1e-4f);
        if (r >= 1) continue;
        const float window = 1 - r * r;
        float a = window * window / (1 + 4 * r * r);
        if (l.type == 0 && dist > 1e-4f) {
            const float c = glm::dot(d / dist, l.direction);
            const float inner = std::max(l.cosInner, l.cosOuter + 1e-4f);
            const float t = Mathf::Clamp01((c - l.cosOuter) / (inner - l.cosOuter));
            a *= t * t * (3 - 2 * t);
        }
        sum += l.color * a;
    }
    // Exposure and the Reinhard curve on the luminance, as the lit shader has them by default.
    const RenderSettings& s = frame.settings;
    sum *= s.exposure;
    if (s.toneMapping != ToneMapping::None) {
        const float lum = 0.2126f * sum.x + 0.7152f * sum.y + 0.0722f * sum.z;
        const float w2 = s.whitePoint * s.whitePoint;
        const float mapped = lum * (1 + lum / w2) / (1 + lum);
        if (lum > 1e-5f) sum *= mapped / lum;
    }
    return {ToSrgb(sum.x), ToSrgb(sum.y), ToSrgb(sum.z)};
}

void ParticleGeometry::Append(const ParticleSystem& ps, const View& view, const Texture* fallback,
                              const FrameData& frame, CameraPass& pass) {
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
    // Room for the whole pool at once: a system filling up never grows the list in a later frame.
    out.reserve(out.size() + ps.PoolCapacity() * 6);

    // Blended particles are drawn far to near, so that nearer ones cover farther ones; additive ones
    // add up in any order. The order table keeps its room between frames (no allocation per frame).
    static std::vector<std::pair<float, std::uint32_t>> order;
    const bool sorted = !ps.additive && particles.size() > 1;
    if (sorted) {
        order.clear();
        order.reserve(ps.PoolCapacity());
        for (size_t i = 0; i < particles.size(); ++i) {
            const Vector3 at =
                local ? Vector3(model * Vector4(particles[i].position, 1)) : particles[i].position;
            const Vector3 d = at - view.position;
            order.emplace_back(glm::dot(d, d), static_cast<std::uint32_t>(i));
        }
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
    }
    for (size_t k = 0; k < particles.size(); ++k) {
        const auto& p = particles[sorted ? order[k].second : k];
        const float t = Mathf::Clamp01(p.age / p.lifetime);
        const float half = p.size * ps.SizeAt(t) * 0.5f;
        Color c = ps.ColorAt(p, t);
        const Vector4 r = FrameRect(ps.FrameOf(p), columns, rows);
        const Vector3 at = local ? Vector3(model * Vector4(p.position, 1)) : p.position;
        if (ps.lit) {
            const Vector3 light = LightAt(frame, at);
            c = {c.r * light.x, c.g * light.y, c.b * light.z, c.a};
        }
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
