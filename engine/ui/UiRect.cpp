/*
 * Turns anchors, pivot and sizes into a rect on screen. GeometryOf climbs the parents until it
 * meets a root canvas or runs out of them, then ChildGeometry applies one level at a time on the
 * way back down. Nothing is cached, so a changed field shows in the next call, and each call costs
 * a walk up the hierarchy.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void UiRect::Describe(TypeBuilder<UiRect>& d) {
    d.Field("anchorMin", &UiRect::anchorMin);
    d.Field("anchorMax", &UiRect::anchorMax);
    d.Field("pivot", &UiRect::pivot);
    d.Field("sizeDelta", &UiRect::sizeDelta);
    d.Field("anchoredPosition", &UiRect::anchoredPosition);
}
ENG_REGISTER_TYPE(UiRect, "eng::UiRect");

UiGeometry UiRect::ChildGeometry(const UiGeometry& parent, const UiRect* r, const Transform& t) {
    if (!r) return parent;
    const Rect& p = parent.local;
    const Vector2 pmin{p.x, p.y}, psize{p.width, p.height};
    const Vector2 amin = pmin + r->anchorMin * psize;
    const Vector2 amax = pmin + r->anchorMax * psize;
    // With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 180; with equal
    // anchors the size is sizeDelta alone.
    const Vector2 size = (r->anchorMax - r->anchorMin) * psize + r->sizeDelta;
    const Vector2 at = amin + (amax - amin) * r->pivot + r->anchoredPosition;
    // Rotation and scale of the transform, seen in the screen plane.
    const Quaternion q = t.LocalRotation();
    const Vector3 s = t.LocalScale();
    // Keeping only x and y of the turned axes flattens any tilt out of the screen plane into a
    // shorter axis.
    const Vector3 ax = q * Vector3(1, 0, 0), ay = q * Vector3(0, 1, 0);
    UiAffine local;
    local.x = Vector2(ax.x, ax.y) * s.x;
    local.y = Vector2(ay.x, ay.y) * s.y;
    local.t = at;
    UiGeometry g;
    g.toScreen = parent.toScreen * local;
    // The pivot is the frame's origin, so a 100 wide rect with pivot 0.5 starts at -50.
    g.local = {-r->pivot.x * size.x, -r->pivot.y * size.y, size.x, size.y};
    return g;
}

UiGeometry UiRect::ScreenGeometry() {
    Vector2 screen{1280, 720};
    if (Engine* e = Engine::Current()) screen = e->GetSubsystem<UiSystem>().ScreenSize();
    UiGeometry g;
    g.local = {0, 0, screen.x, screen.y};
    return g;
}

UiGeometry UiRect::GeometryOf(const GameObject& o) {
    // A root canvas ends the climb: whatever lies above it has no effect.
    if (const Canvas* c = o.GetComponent<Canvas>(); c && c->IsRootCanvas()) {
        Vector2 screen{1280, 720};
        if (Engine* e = Engine::Current()) screen = e->GetSubsystem<UiSystem>().ScreenSize();
        return c->RootGeometry(screen);
    }
    const UiGeometry parent = o.Parent() ? GeometryOf(*o.Parent()) : ScreenGeometry();
    return ChildGeometry(parent, o.GetComponent<UiRect>(), o.transform());
}

UiGeometry UiRect::Geometry() const {
    if (!HasOwner()) return ScreenGeometry();
    return GeometryOf(gameObject());
}

void UiRect::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    UiGeometry parent = ScreenGeometry();
    if (HasOwner() && gameObject().Parent()) parent = GeometryOf(*gameObject().Parent());
    const float psize = i == 0 ? parent.local.width : parent.local.height;
    // Solves the size formula of ChildGeometry for sizeDelta: to be 150 wide across a 200 wide
    // parent, sizeDelta becomes -50.
    sizeDelta[i] = size - psize * (anchorMax[i] - anchorMin[i]);
}

void UiRect::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
    const bool far = edge == Edge::Right || edge == Edge::Top;
    anchorMin[i] = anchorMax[i] = far ? 1.0f : 0.0f;
    sizeDelta[i] = size;
    // At the right edge with inset 10, size 50 and pivot 0.5 this gives -35, so the rect spans -60
    // to -10 from that edge.
    anchoredPosition[i] = far ? -inset - size * (1 - pivot[i]) : inset + size * pivot[i];
}

}  // namespace eng
