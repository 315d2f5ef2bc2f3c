/*
 * Turns a camera's fields and its object's transform into view and projection matrices, and
 * converts points between window pixels, viewport units and the world. The screen conversions add
 * the PixelRect() mapping to the viewport ones. Those going from viewport to world undo the
 * projection by hand instead of inverting ProjectionMatrix(), so the field of view clamp is
 * repeated there and has to stay equal. The render system lists the enabled cameras and supplies
 * the window size.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void Camera::Describe(TypeBuilder<Camera>& d) {
    d.Field("fieldOfView", &Camera::fieldOfView);
    d.Field("nearClipPlane", &Camera::nearClipPlane);
    d.Field("farClipPlane", &Camera::farClipPlane);
    d.Field("backgroundColor", &Camera::backgroundColor);
    d.Field("clearFlags", &Camera::clearFlags);
    d.Field("depth", &Camera::depth);
    d.Field("rect", &Camera::rect);
    d.Field("cullingMask", &Camera::cullingMask);
    d.Field("orthographic", &Camera::orthographic);
    d.Field("orthographicSize", &Camera::orthographicSize);
}
ENG_REGISTER_TYPE(Camera, "eng::Camera");

void Camera::OnEnable() {
    Engine::Get().GetSubsystem<RenderSystem>().Add(this);
}
void Camera::OnDisable() {
    // The lookup may give null, and then there is no list to leave.
    if (auto* r = Engine::Get().FindSubsystem<RenderSystem>()) r->Remove(this);
}

namespace {
Vector2 ScreenSize() {
    if (Engine* e = Engine::Current())
        if (auto* r = e->FindSubsystem<RenderSystem>()) return r->ScreenSize();
    return {1280, 720};
}
}  // namespace

Rect Camera::PixelRect() const {
    const Vector2 s = ScreenSize();
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty rectangle has no ratio; 16:9 keeps the projection finite.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 16.0f / 9.0f;
}

Matrix4 Camera::ViewMatrix() const {
    // Scale does not reach the view: only position and rotation.
    const Transform& t = transform();
    const Matrix4 world = glm::translate(Matrix4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    const float n = std::max(nearClipPlane, 1e-4f);
    // Both projections divide by far minus near, so far is kept beyond near.
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    // The projection divides by the tangent of half this angle, which is 0 at 0 degrees and blows
    // up at 180.
    const float fov = Mathf::Clamp(fieldOfView, 1e-2f, 179.0f);
    return glm::perspectiveLH_NO(fov * Mathf::Deg2Rad, Aspect(), n, f);
}

Ray Camera::ViewportPointToRay(Vector2 p) const {
    const Transform& t = transform();
    const Quaternion rot = t.Rotation();
    const float n = std::max(nearClipPlane, 1e-4f);
    const float sx = p.x * 2 - 1, sy = p.y * 2 - 1;
    if (orthographic) {
        const float h = orthographicSize, w = h * Aspect();
        return {t.Position() + rot * Vector3(sx * w, sy * h, n), rot * Vector3(0, 0, 1)};
    }
    const float tanHalf = std::tan(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    // The offset on a plane one unit ahead: with a 90 degree field of view tanHalf is 1, so the
    // right edge at 16:9 lies at x = 1.78.
    const Vector3 local(sx * tanHalf * Aspect(), sy * tanHalf, 1);
    const Vector3 dir = Vec::Normalized(rot * local);
    // Scales the unnormalized vector, whose z is 1, so the start lies exactly on the near plane
    // off centre too.
    return {t.Position() + rot * (local * n), dir};
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    const Rect r = PixelRect();
    if (r.width <= 0 || r.height <= 0) return ViewportPointToRay({0.5f, 0.5f});
    // Pixels outside the rectangle are not clamped; they give rays outside the view.
    return ViewportPointToRay({(pixel.x - r.x) / r.width, (pixel.y - r.y) / r.height});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector4 v = ViewMatrix() * Vector4(world, 1);
    const Vector4 c = ProjectionMatrix() * v;
    // Behind the camera the projected point mirrors; w keeps its magnitude so the sign of z tells.
    const float w = std::fabs(c.w) > 1e-8f ? c.w : 1e-8f;
    // z is the view-space distance, not the projected depth, so the result can go straight back
    // into ViewportToWorldPoint().
    return {(c.x / w) * 0.5f + 0.5f, (c.y / w) * 0.5f + 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
    const Transform& t = transform();
    const float sx = p.x * 2 - 1, sy = p.y * 2 - 1;
    Vector3 local;
    if (orthographic) {
        const float h = orthographicSize, w = h * Aspect();
        local = {sx * w, sy * h, p.z};
    } else {
        const float tanHalf = std::tan(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        // The view widens with distance, hence the factor p.z; the orthographic branch has none
        // because its width is constant.
        local = {sx * tanHalf * Aspect() * p.z, sy * tanHalf * p.z, p.z};
    }
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const Rect r = PixelRect();
    if (r.width <= 0 || r.height <= 0) return transform().Position();
    return ViewportToWorldPoint({(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z});
}

Camera* Camera::Main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto* r = e->FindSubsystem<RenderSystem>();
    return r ? r->MainCamera() : nullptr;
}

}  // namespace eng
