/*
 * Lets game code query and configure physics without holding a world: each call looks up the
 * current engine's PhysicsWorld and forwards to it. With no engine running, queries find nothing,
 * setters do nothing and getters return fixed defaults. The hit accessors derive the object, body
 * and transform from the stored collider, so they are valid only while that collider exists.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng {

// Null when nothing was hit; otherwise whatever body the collider reports.
RigidBody* RayHit::rigidbody() const {
    return collider ? collider->AttachedBody() : nullptr;
}
Transform* RayHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

GameObject* ControllerHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
RigidBody* ControllerHit::rigidbody() const {
    return collider ? collider->AttachedBody() : nullptr;
}
Transform* ControllerHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

namespace Physics {

namespace {
PhysicsWorld* World() {
    // Asks for the engine first, so PhysicsWorld::Get() is not called without one. The result is
    // looked up afresh on each call and not cached.
    return Engine::Current() ? &PhysicsWorld::Get() : nullptr;
}
}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, RayHit* hit, float maxDistance, LayerMask mask,
             TriggerMode triggers) {
    PhysicsWorld* w = World();
    if (!w) {
        // Clears the caller's hit, so a reused one does not keep the collider of an earlier query.
        if (hit) *hit = RayHit{};
        return false;
    }
    return w->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Raycast(const Ray& ray, RayHit* hit, float maxDistance, LayerMask mask, TriggerMode triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
}

bool Linecast(Vector3 from, Vector3 to, RayHit* hit, LayerMask mask, TriggerMode triggers) {
    const float length = glm::length(to - from);
    // Points this close give no usable direction, and dividing by the length could yield NaN.
    // Otherwise the length becomes the maximum distance: (0,0,0) to (0,0,5) casts along (0,0,1)
    // for 5.
    if (length < 1e-6f) {
        if (hit) *hit = RayHit{};
        return false;
    }
    return Raycast(from, (to - from) / length, hit, length, mask, triggers);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit* hit, float maxDistance,
                LayerMask mask, TriggerMode triggers) {
    PhysicsWorld* w = World();
    if (!w) {
        if (hit) *hit = RayHit{};
        return false;
    }
    return w->SphereCast(origin, radius, direction, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, LayerMask mask, TriggerMode triggers) {
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(centre, radius, mask, triggers) : std::vector<Collider*>{};
}

size_t OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results, LayerMask mask,
                     TriggerMode triggers) {
    // Emptied before the world is looked up, so old results vanish even when there is no world.
    // Reusing one vector saves allocating a new one per query.
    results.clear();
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(centre, radius, results, mask, triggers) : 0;
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreCollision(a, b, ignore);
}

bool GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* w = World();
    return w && w->IsIgnored(a, b);
}

Vector3 Gravity() {
    PhysicsWorld* w = World();
    // Earth-like gravity stands in when there is no world to ask.
    return w ? w->Gravity() : Vector3(0, -9.81f, 0);
}

void SetGravity(Vector3 gravity) {
    if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

bool QueriesHitTriggers() {
    PhysicsWorld* w = World();
    // Without a world the answer is true.
    return !w || w->queriesHitTriggers;
}

void SetQueriesHitTriggers(bool hit) {
    // Dropped when there is no world; the value is not remembered for a later one.
    if (PhysicsWorld* w = World()) w->queriesHitTriggers = hit;
}

void SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms(false);
}

}  // namespace Physics
}  // namespace eng
