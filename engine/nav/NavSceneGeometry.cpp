/*
 * Walks the scene's object trees to collect collider triangles for the nav mesh and to decide
 * whether a scene needs one at all. Both walks are depth first from the roots and change nothing
 * in the scene.
 */
#include "engine/nav/NavSceneGeometry.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Returning here skips the children too, so one inactive object or one door component leaves out
// its whole subtree.
void Collect(const GameObject& o, unsigned mask, NavGeometry& out) {
    if (!o.ActiveInHierarchy() || o.GetComponent<NavObstacle>() || o.GetComponent<NavAgent>() ||
        o.GetComponent<CharacterController>())
        return;
    for (const Collider* c : o.GetComponents<Collider>()) {
        // Kinematic bodies count as static for physics, but they are moved (doors, hit boxes):
        // only colliders without any body are the building.
        if (!c->IsActiveAndEnabled() || c->isTrigger || !c->IsStatic() || c->AttachedBody()) continue;
        const int layer = c->Layer();
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined. A
        // mask of 5 takes layers 0 and 2.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        c->CollectTriangles(out.vertices, out.indices);
    }
    for (const auto& child : o.Children()) Collect(*child, mask, out);
}

// Inactive objects count as well.
bool HasAgent(const GameObject& o) {
    if (o.GetComponent<NavAgent>()) return true;
    for (const auto& child : o.Children())
        if (HasAgent(*child)) return true;
    return false;
}

}  // namespace

NavGeometry NavSceneGeometry::Gather(const Scene& scene, unsigned layerMask) {
    NavGeometry g;
    for (const auto& root : scene.Roots()) Collect(*root, layerMask, g);
    return g;
}

bool NavSceneGeometry::Wanted(const Scene& scene) {
    if (scene.Settings().contains("navigation")) return true;
    for (const auto& root : scene.Roots())
        if (HasAgent(*root)) return true;
    return false;
}

}  // namespace eng
