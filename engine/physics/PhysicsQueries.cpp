// Rays, sweeps and overlaps: Bullet's broadphase finds the candidates, each collider is then tested
// exactly (simple shapes here, meshes and height fields by Bullet).
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"

namespace eng {

using namespace bullet;

namespace bullet {
namespace {

// Keeps each half extent at 0.001 or more, so a box scaled flat still has a volume to hit: a half
// size of (1, 0, 1) is tested as (1, 0.001, 1).
Vector3 BoxHalf(const ColliderShape& s) {
    return glm::max(s.halfExtents, Vector3(1e-3f));
}

void CapsuleEnds(const Part& part, Vector3& a, Vector3& b) {
    const btVector3 h = ToBt(part.proxy->shape.CapsuleHalfSegment());
    a = FromBt(part.world * -h);
    b = FromBt(part.world * h);
}

// Triangle number of a height-field point: two per cell, cells row by row along z.
int TerrainTriangle(const Part& part, Vector3 point) {
    const Terrain* t = part.proxy->shape.terrain;
    if (!t || !t->IsUsable()) return -1;
    // A grid of `resolution` samples per side has one cell fewer each way. The origin is the
    // middle of the terrain in x and z, so the corner lies half a size back.
    const int cells = t->resolution - 1;
    const Vector3 corner = FromBt(part.world.getOrigin()) - Vector3(t->size.x * 0.5f, 0, t->size.z * 0.5f);
    const float gx = (point.x - corner.x) / t->size.x * cells, gz = (point.z - corner.z) / t->size.z * cells;
    // The far edge gives gx equal to cells, one past the end; the clamp puts it in the last cell,
    // as it does for points slightly outside through rounding.
    const int x = Mathf::Clamp(static_cast<int>(std::floor(gx)), 0, cells - 1);
    const int z = Mathf::Clamp(static_cast<int>(std::floor(gz)), 0, cells - 1);
    const float fx = gx - static_cast<float>(x), fz = gz - static_cast<float>(z);
    // The diagonal where fx + fz = 1 splits a cell. With 2 cells per side, gx = 1.75 and gz = 0.5
    // give x = 1, z = 0 and a sum of 1.25, so the triangle is 2 * 1 + 1 = 3.
    return 2 * (z * cells + x) + (fx + fz > 1 ? 1 : 0);
}

// Keeps the closest hit on one object. `basis` must be set before the test, because a normal
// reported in local space is rotated by it.
struct SingleRay : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    const btTransform* basis = nullptr;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : basis->getBasis() * r.m_hitNormalLocal;
        // Shapes without triangles pass no shape info, which leaves -1.
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// Ray against one part; t is the distance along the unit direction.
bool RayPart(const Part& part, Vector3 o, Vector3 d, float maxT, QueryHit& out) {
    // Simple shapes fill r through the geom functions, the rest through Bullet, and `out` is then
    // filled in one place. The direction must have unit length for r.t to be a distance.
    const ColliderShape& s = part.proxy->shape;
    geom::RayResult r;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            if (!geom::RayBox(o, d, maxT, FromBt(part.world.getOrigin()), FromBt(part.world.getRotation()),
                              BoxHalf(s), r))
                return false;
            break;
        case ColliderShape::Kind::Sphere:
            // The lower limit keeps a sphere of zero radius from becoming a point that no ray can
            // hit.
            if (!geom::RaySphere(o, d, maxT, FromBt(part.world.getOrigin()), std::max(s.radius, 1e-4f), r))
                return false;
            break;
        case ColliderShape::Kind::Capsule: {
            Vector3 a, b;
            CapsuleEnds(part, a, b);
            if (!geom::RayCapsule(o, d, maxT, a, b, std::max(s.radius, 1e-4f), r)) return false;
            break;
        }
        case ColliderShape::Kind::None:
            return false;
        default: {
            SingleRay cb;
            // Triangles facing away are skipped, so a ray starting behind a mesh surface passes
            // out through it unreported.
            cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
            cb.m_closestHitFraction = 1;
            cb.basis = &part.world;
            const btTransform from(btQuaternion::getIdentity(), ToBt(o));
            const btTransform to(btQuaternion::getIdentity(), ToBt(o + d * maxT));
            btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(part.object), part.shape,
                                            part.world, cb);
            if (!cb.hasHit()) return false;
            // A convex hull reports a ray from inside at distance 0: it started inside.
            if (s.kind == ColliderShape::Kind::ConvexMesh && cb.m_closestHitFraction < 1e-5f) return false;
            // Bullet gives a fraction of the segment, which is maxT long: 0.25 of a maxT of 40 is
            // a distance of 10.
            r.t = cb.m_closestHitFraction * maxT;
            r.normal = Vec::Normalized(FromBt(cb.normal));
            out.triangle = cb.triangle;
            break;
        }
    }
    out.hit = true;
    out.distance = r.t;
    out.normal = r.normal;
    out.point = o + d * r.t;
    out.proxy = part.proxy;
    // Terrain triangles are numbered from the hit point, replacing Bullet's index. Only meshes
    // keep that index, and other shapes report -1.
    if (s.kind == ColliderShape::Kind::Terrain)
        out.triangle = TerrainTriangle(part, out.point);
    else if (s.kind != ColliderShape::Kind::Mesh)
        out.triangle = -1;
    return true;
}

// Borrows Bullet's broadphase walk but does its own narrow test: needsCollision tests every part
// of a candidate, stores the nearest hit in `best`, and refuses the object so that Bullet does not
// test it again.
struct RayScan : btCollisionWorld::RayResultCallback {
    Vector3 origin, dir;
    float length = 0;
    const PartFilter* accept = nullptr;
    mutable QueryHit best;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ForEachPart(obj, [&](const Part& part) {
            if (!(*accept)(*part.proxy)) return;
            QueryHit h;
            // The best distance so far limits later tests, so farther parts fail early. On an
            // exact tie the first one found stays.
            if (RayPart(part, origin, dir, best.hit ? best.distance : length, h) &&
                (!best.hit || h.distance < best.distance))
                best = h;
        });
        // Lets Bullet prune objects beyond the best hit: a hit at 25 on a ray of 100 gives 0.25.
        // The floor keeps it above 0, at which Bullet ends the walk. The cast is needed because
        // the overridden method is const.
        const_cast<RayScan*>(this)->m_closestHitFraction =
            best.hit ? std::max(best.distance / length, 1e-7f) : btScalar(1);
        return false;  // every test is done here
    }
    // The base class requires it; hits are recorded in needsCollision instead.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
};

// Closest hit of a sweep against one object. The caller may lower m_closestHitFraction beforehand,
// so `hit`, not the fraction, says whether anything was struck.
struct SingleSweep : btCollisionWorld::ConvexResultCallback {
    const btTransform* basis = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    int triangle = -1;
    bool hit = false;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = true;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : basis->getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// The sweep counterpart of RayScan, with the same use of needsCollision. It also settles near ties
// by direction, since a swept shape often meets two surfaces at once.
struct ShapeScan : btCollisionWorld::ConvexResultCallback {
    const btConvexShape* shape = nullptr;
    btTransform from, to;
    Vector3 dir{0};
    float length = 0;
    float startRadius = -1;
    const PartFilter* accept = nullptr;
    mutable QueryHit best;
    mutable float bestFraction = 1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ForEachPart(obj, [&](const Part& part) {
            if (part.proxy->shape.kind == ColliderShape::Kind::None || !(*accept)(*part.proxy)) return;
            // Leaves out parts the sphere already overlaps at the start. The negative slack lets
            // one that merely touches still be hit, and a negative startRadius turns the test off.
            if (startRadius >= 0 && SphereTouches(part, FromBt(from.getOrigin()), startRadius, -1e-5f))
                return;
            SingleSweep cb;
            cb.basis = &part.world;
            // Reaches slightly past the best fraction, so a part that nearly ties is still
            // reported and can be compared below.
            cb.m_closestHitFraction = std::min<btScalar>(1, bestFraction + 1e-5f);
            btCollisionWorld::objectQuerySingle(shape, from, to, const_cast<btCollisionObject*>(part.object),
                                                part.shape, part.world, cb, 0);
            if (!cb.hit) return;
            const float f = cb.m_closestHitFraction;
            const Vector3 n = Vec::Normalized(FromBt(cb.normal));
            // Within 1e-5 the surface facing the motion more squarely wins. With a best of 0.5 and
            // a dot of -0.2, a hit at 0.500005 with a dot of -0.9 replaces it.
            const bool better = !best.hit || f < bestFraction - 1e-5f ||
                                (f <= bestFraction + 1e-5f && glm::dot(n, dir) < glm::dot(best.normal, dir));
            if (!better) return;
            // Keeps the smaller fraction even when a slightly later hit wins; otherwise a chain of
            // near ties could creep further along the sweep.
            bestFraction = std::min(f, bestFraction);
            best.hit = true;
            best.distance = f * length;
            best.normal = n;
            best.point = FromBt(cb.point);
            best.proxy = part.proxy;
            if (part.proxy->shape.kind == ColliderShape::Kind::Terrain)
                best.triangle = TerrainTriangle(part, best.point);
            else
                best.triangle = part.proxy->shape.kind == ColliderShape::Kind::Mesh ? cb.triangle : -1;
        });
        // Never 0: Bullet would stop looking, and a tie at the start may still face the motion more.
        const_cast<ShapeScan*>(this)->m_closestHitFraction = best.hit ? std::max(bestFraction, 1e-7f) : 1;
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override { return 1; }
};

// Keeps the smallest squared distance from `centre` to the triangles it is given. The centre must
// be in the shape's local space, like the vertices; with no triangles the huge start value remains
// and nothing touches.
struct NearestTriangle : btTriangleCallback {
    btVector3 centre;
    float best2 = 1e30f;
    void processTriangle(btVector3* tri, int, int) override {
        const Vector3 q =
            geom::ClosestOnTriangle(FromBt(centre), FromBt(tri[0]), FromBt(tri[1]), FromBt(tri[2]));
        best2 = std::min(best2, glm::dot(q - FromBt(centre), q - FromBt(centre)));
    }
};

}  // namespace

bool SphereTouches(const Part& part, Vector3 c, float r, float slack) {
    const ColliderShape& s = part.proxy->shape;
    // Slack widens or narrows the test: at radius 0.5, the 1e-5 used for overlaps reaches 0.50001,
    // while the -1e-5 used at a sweep's start reaches 0.49999.
    const float reach = r + slack;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 q = geom::ClosestOnBox(c, FromBt(part.world.getOrigin()),
                                                 FromBt(part.world.getRotation()), BoxHalf(s));
            // The centre in the box's own axes. A centre inside the box touches it whatever the
            // reach, which the distance test alone would miss when reach is 0 or less.
            const Vector3 lc =
                glm::conjugate(FromBt(part.world.getRotation())) * (c - FromBt(part.world.getOrigin()));
            const Vector3 h = BoxHalf(s);
            if (std::fabs(lc.x) <= h.x && std::fabs(lc.y) <= h.y && std::fabs(lc.z) <= h.z) return true;
            return reach > 0 && glm::dot(q - c, q - c) < reach * reach;
        }
        case ColliderShape::Kind::Sphere: {
            const float d = glm::length(c - FromBt(part.world.getOrigin()));
            return d < reach + s.radius;
        }
        case ColliderShape::Kind::Capsule: {
            Vector3 a, b;
            CapsuleEnds(part, a, b);
            const Vector3 q = geom::ClosestOnSegment(c, a, b);
            return glm::length(c - q) < reach + s.radius;
        }
        case ColliderShape::Kind::Mesh:
        case ColliderShape::Kind::Terrain: {
            // The comparison below squares the reach, so a negative one would otherwise pass as
            // positive.
            if (reach <= 0) return false;
            NearestTriangle cb;
            // Moving the centre into local space avoids transforming every triangle; the transform
            // is only a rotation and a translation, so distances stay the same.
            cb.centre = part.world.inverse() * ToBt(c);
            const btVector3 ext(reach, reach, reach);
            static_cast<const btConcaveShape*>(part.shape)
                ->processAllTriangles(&cb, cb.centre - ext, cb.centre + ext);
            return cb.best2 < reach * reach;
        }
        case ColliderShape::Kind::ConvexMesh: {
            btSphereShape sphere(std::max(r, 1e-4f));
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver epa;
            btGjkPairDetector gjk(&sphere, static_cast<const btConvexShape*>(part.shape), &simplex, &epa);
            btGjkPairDetector::ClosestPointInput in;
            in.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(c));
            in.m_transformB = part.world;
            btPointCollector out;
            gjk.getClosestPoints(in, out, nullptr);
            // The distance is measured from the sphere's surface, so it is compared with slack
            // alone. Overlap makes it negative, with the depth solver giving the amount: 0.02 deep
            // is -0.02, which passes even a slack of -1e-5.
            return out.m_hasResult && out.m_distance < slack;
        }
        case ColliderShape::Kind::None:
            return false;
    }
    return false;
}

QueryHit CastRay(PhysicsWorld::Backend& be, Vector3 origin, Vector3 dir, float length,
                 const PartFilter& accept) {
    // `dir` must be a unit vector and `length` above 0, because RayScan divides by it. The scan
    // keeps only a pointer to the filter, which is enough as it does not outlive this call.
    RayScan scan;
    scan.origin = origin;
    scan.dir = dir;
    scan.length = length;
    scan.accept = &accept;
    be.world->rayTest(ToBt(origin), ToBt(origin + dir * length), scan);
    return scan.best;
}

QueryHit CastShape(PhysicsWorld::Backend& be, const btConvexShape& shape, Vector3 from, Vector3 to,
                   const PartFilter& accept, float startRadius) {
    ShapeScan scan;
    scan.shape = &shape;
    scan.from = btTransform(btQuaternion::getIdentity(), ToBt(from));
    scan.to = btTransform(btQuaternion::getIdentity(), ToBt(to));
    scan.length = glm::length(to - from);
    // A sweep this short has no usable direction; returning an empty hit avoids dividing by zero
    // below.
    if (scan.length < 1e-7f) return {};
    scan.dir = (to - from) / scan.length;
    scan.startRadius = startRadius;
    scan.accept = &accept;
    be.world->convexSweepTest(&shape, scan.from, scan.to, scan, 0);
    return scan.best;
}

}  // namespace bullet

namespace {

// Decides per collider rather than per collision object, so the parts of one compound body may
// differ in layer and trigger state.
struct QueryFilter {
    LayerMask mask;
    bool triggers;
    bool operator()(const ColliderProxy& p) const {
        return (triggers || !p.trigger) && LayerInMask(p.collider->Layer(), mask);
    }
};

// A null `out` means the caller wants only the yes or no. The record is emptied first, so a miss
// never leaves an older hit in it.
void Fill(const QueryHit& h, RayHit* out) {
    if (!out) return;
    *out = RayHit{};
    if (!h.hit) return;
    out->collider = h.proxy->collider;
    out->point = h.point;
    out->normal = h.normal;
    out->distance = h.distance;
    out->triangleIndex = h.triangle;
}

// An infinite maxDistance is allowed, being the default, but NaN is not. The direction must be
// longer than about 1e-6, so that normalising it is well defined.
bool ValidRay(Vector3 origin, Vector3 direction, float maxDistance) {
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
           std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z) &&
           !std::isnan(maxDistance) && maxDistance > 0 && glm::dot(direction, direction) > 1e-12f;
}

// Long enough for any level, short enough for Bullet's float maths.
constexpr float kMaxQueryDistance = 1e5f;

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RayHit* hit, float maxDistance, LayerMask mask,
                           TriggerMode triggers) {
    // Emptied before validation, so a rejected query also leaves the empty record.
    if (hit) *hit = RayHit{};
    if (!ValidRay(origin, direction, maxDistance)) return false;
    Backend& be = *m_Backend;
    // Has to come before the cast, which reads the transforms held by the physics world.
    be.Sync(false);
    const bool withTriggers =
        triggers == TriggerMode::Hit || (triggers == TriggerMode::Default && queriesHitTriggers);
    const QueryFilter accept{mask, withTriggers};
    // Normalising makes distances world units whatever the direction's length: (0, 0, 5) with a
    // maxDistance of 10 reaches 10, not 50. Infinity becomes 1e5.
    const QueryHit h =
        CastRay(be, origin, glm::normalize(direction), std::min(maxDistance, kMaxQueryDistance), accept);
    Fill(h, hit);
    return h.hit;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit* hit, float maxDistance,
                              LayerMask mask, TriggerMode triggers) {
    if (hit) *hit = RayHit{};
    // Written as a negation so that a NaN radius is refused along with negative ones.
    if (!ValidRay(origin, direction, maxDistance) || !(radius >= 0)) return false;
    // A sphere this small is treated as a ray, which also covers radius 0.
    if (radius < 1e-4f) return Raycast(origin, direction, hit, maxDistance, mask, triggers);
    Backend& be = *m_Backend;
    be.Sync(false);
    const bool withTriggers =
        triggers == TriggerMode::Hit || (triggers == TriggerMode::Default && queriesHitTriggers);
    const QueryFilter accept{mask, withTriggers};
    const Vector3 d = glm::normalize(direction);
    const btSphereShape sphere(radius);
    // The radius is passed again as startRadius, which switches on the test that leaves out
    // colliders overlapping the start sphere.
    const QueryHit h =
        CastShape(be, sphere, origin, origin + d * std::min(maxDistance, kMaxQueryDistance), accept, radius);
    Fill(h, hit);
    return h.hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, LayerMask mask,
                                                   TriggerMode triggers) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out, mask, triggers);
    return out;
}

size_t PhysicsWorld::OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results,
                                   LayerMask mask, TriggerMode triggers) {
    // Emptied before the checks, so invalid input returns 0 with an empty list.
    results.clear();
    if (!(radius >= 0) || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z))
        return 0;
    Backend& be = *m_Backend;
    be.Sync(false);
    const bool withTriggers =
        triggers == TriggerMode::Hit || (triggers == TriggerMode::Default && queriesHitTriggers);
    const QueryFilter accept{mask, withTriggers};
    // Only gathers candidates; returning true keeps the walk going. The exact tests run after it
    // has finished.
    struct Collect : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*>* objects;
        bool process(const btBroadphaseProxy* proxy) override {
            objects->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collect;
    // These buffers belong to the backend and keep their capacity between queries, so each query
    // must clear them first.
    be.overlapObjects.clear();
    be.overlapFound.clear();
    collect.objects = &be.overlapObjects;
    const btVector3 ext(radius, radius, radius);
    // Finds objects whose bounds meet the cube around the sphere. Some lie only near its corners,
    // and SphereTouches rejects those.
    be.broadphase.aabbTest(ToBt(centre) - ext, ToBt(centre) + ext, collect);
    for (const btCollisionObject* obj : be.overlapObjects)
        ForEachPart(obj, [&](const Part& part) {
            if (accept(*part.proxy) && SphereTouches(part, centre, radius, 1e-5f))
                be.overlapFound.push_back(part.proxy);
        });
    // Gives the join order promised to callers and puts repeats of one collider side by side,
    // which std::unique needs.
    std::sort(be.overlapFound.begin(), be.overlapFound.end(),
              [](auto* a, auto* b) { return a->order < b->order; });
    be.overlapFound.erase(std::unique(be.overlapFound.begin(), be.overlapFound.end()), be.overlapFound.end());
    for (ColliderProxy* p : be.overlapFound) results.push_back(p->collider);
    return results.size();
}

}  // namespace eng
