#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class Collider;
class RigidBody;
class Transform;

// Bit n selects layer n; -1 is every layer.
using LayerMask = std::int32_t;
inline constexpr LayerMask kAllLayers = -1;
inline bool LayerInMask(int layer, LayerMask mask) {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(mask) >> layer) & 1u) != 0;
}

// Whether a query sees trigger volumes. Default follows Physics::QueriesHitTriggers() (true).
enum class TriggerMode { Default, Ignore, Hit };

// What a ray or sweep struck. A value-initialised record is the empty record.
struct RayHit {
    Collider* collider = nullptr;
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    int triangleIndex = -1;  // mesh and terrain hits only

    RigidBody* rigidbody() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

// Queries against the current engine's physics world. A ray or sweep that starts inside a collider
// does not report that collider; disabled colliders and those on inactive objects are never seen.
namespace Physics {
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool Raycast(Vector3 origin, Vector3 direction, RayHit* hit = nullptr, float maxDistance = kInfinity,
             LayerMask mask = kAllLayers, TriggerMode triggers = TriggerMode::Default);
bool Raycast(const Ray& ray, RayHit* hit = nullptr, float maxDistance = kInfinity,
             LayerMask mask = kAllLayers, TriggerMode triggers = TriggerMode::Default);
// Ray from `from` to `to`.
bool Linecast(Vector3 from, Vector3 to, RayHit* hit = nullptr, LayerMask mask = kAllLayers,
              TriggerMode triggers = TriggerMode::Default);
// Sweeps a sphere; colliders overlapping the start sphere are not reported.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit* hit = nullptr,
                float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                TriggerMode triggers = TriggerMode::Default);
// Every collider touching the sphere, once each, in the order they joined the world.
std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, LayerMask mask = kAllLayers,
                                     TriggerMode triggers = TriggerMode::Default);
// The same into `results` (emptied first), which keeps its capacity: a query made every frame
// allocates nothing once the buffer has grown. Returns how many were found.
size_t OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results,
                     LayerMask mask = kAllLayers, TriggerMode triggers = TriggerMode::Default);

void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

Vector3 Gravity();
void SetGravity(Vector3 gravity);
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
// Pushes transform changes to the physics world now (queries do this by themselves).
void SyncTransforms();
}  // namespace Physics

}  // namespace eng
