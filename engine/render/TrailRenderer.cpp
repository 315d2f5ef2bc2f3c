/*
 * Keeps the points of a ribbon trail and registers the component with the RenderSystem while it is
 * enabled. Sample drops expired points from the front of the deque, then appends or moves the
 * newest at the back, so points stay in order of age.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& d) {
    d.Field("emitting", &TrailRenderer::emitting);
    d.Field("time", &TrailRenderer::time);
    d.Field("width", &TrailRenderer::width);
    d.Field("endWidth", &TrailRenderer::endWidth);
    d.Field("color", &TrailRenderer::color);
    d.Field("endColor", &TrailRenderer::endColor);
    d.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    d.Field("additive", &TrailRenderer::additive);
    d.Method("Clear", &TrailRenderer::Clear);
}
ENG_REGISTER_TYPE(TrailRenderer, "eng::TrailRenderer");

// The copy starts with no points: m_Points is left out, so a clone does not show the trail of its
// original.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Component(o),
      emitting(o.emitting),
      time(o.time),
      width(o.width),
      endWidth(o.endWidth),
      color(o.color),
      endColor(o.endColor),
      minVertexDistance(o.minVertexDistance),
      additive(o.additive) {}

void TrailRenderer::OnEnable() {
    Engine::Get().GetSubsystem<RenderSystem>().Add(this);
}
void TrailRenderer::OnDisable() {
    m_Points.clear();
    if (auto* r = Engine::Get().FindSubsystem<RenderSystem>()) r->Remove(this);
}

void TrailRenderer::Sample(float now) {
    // A time of zero or less still gives a point a life of one millisecond.
    const float life = std::max(time, 1e-3f);
    while (!m_Points.empty() && now - m_Points.front().born > life) m_Points.pop_front();
    if (!emitting) return;
    const Vector3 p = transform().Position();
    // The newest point follows the object; a new one is kept once it is far enough from the last kept.
    if (m_Points.size() >= 2) {
        // With a distance of 0.1, a position 0.05 from the kept point overwrites the last point,
        // and one 0.2 away is appended.
        const Point& kept = m_Points[m_Points.size() - 2];
        if (Vec::SqrMagnitude(p - kept.position) < minVertexDistance * minVertexDistance) {
            m_Points.back() = {p, now};
            return;
        }
    }
    m_Points.push_back({p, now});
    // Never more than a few thousand points, whatever the settings.
    while (m_Points.size() > 4096) m_Points.pop_front();
}

}  // namespace eng
