#pragma once
// Bullet side of the physics world. Included by engine/physics sources only, never by a header
// that game code sees.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng::bullet {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform MakeTransform(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct BodyProxy;

// One registered collider and the Bullet data made for it.
struct ColliderProxy {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    std::uint64_t order = 0;
    size_t slot = 0;  // index in Backend::colliders
    ColliderShape shape;
    std::size_t shapeHash = 0;
    bool trigger = false;
    bool controller = false;
    unsigned version = 0;  // transform chain version last synced
    bool fresh = true;     // joined since the last full sync: its fields may still change
    bool parked = false;   // disabled: in Backend::parkedColliders, seen by nothing

    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heightData;
    float terrainMid = 0;  // the height field's vertical centre

    // Standalone object (static colliders, triggers, controllers); null for a body's compound child.
    std::unique_ptr<btCollisionObject> object;
    BodyProxy* body = nullptr;  // attached body
    int childIndex = -1;        // in the body's compound

    // Character controllers: the capsule grown by the skin width, swept by Move.
    std::unique_ptr<btConvexShape> sweepShape;
    float sweepRadius = -1, sweepCylinder = -1;
    std::unique_ptr<btCollisionObject> probe;  // for overlap recovery
    std::unique_ptr<btCollisionShape> probeShape;
    unsigned movedVersion = ~0u;  // transform version after its last move
    unsigned seenWorldChanges = ~0u;

    bool HasGeometry() const { return btShape != nullptr; }
};

// One registered rigid body: a Bullet body whose shape is the compound of its colliders (or the
// one collider's own shape).
struct BodyProxy {
    RigidBody* body = nullptr;
    Ref<RigidBody> ref;
    std::uint64_t order = 0;
    size_t slot = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // null for none or a single child
    bool single = false;                        // one convex child where the body is: its shape is the body's
    std::unique_ptr<btCollisionShape> empty;
    std::vector<ColliderProxy*> children;  // compound children in index order
    std::vector<ColliderProxy*> riders;    // trigger colliders carried by the body
    btVector3 comLocal{0, 0, 0};           // centre of mass in the object's frame (world units)
    unsigned version = 0;
    bool parked = false;  // disabled: in Backend::parkedBodies, not simulated, seen by nothing

    // Values of the component's fields as last given to Bullet.
    float mass = -1, drag = -1, angularDrag = -1, fixedDt = -1;
    bool kinematic = false, gravity = true, freeze = false, continuous = false;
    btVector3 preStepOrigin{0, 0, 0};  // swept bodies: where the step started
    Vector3 seenVelocity{0}, seenAngular{0};
    btVector3 preStepVelocity{0, 0, 0};

    bool Dynamic() const { return !kinematic; }
};

// A collider seen by a query: its shape and where it is.
struct Part {
    ColliderProxy* proxy;
    const btCollisionShape* shape;
    btTransform world;
    const btCollisionObject* object;
};

template <class F>
void ForEachPart(const btCollisionObject* obj, F&& f) {
    if (obj->getUserIndex() == kColliderObject) {
        auto* p = static_cast<ColliderProxy*>(obj->getUserPointer());
        if (p && p->btShape && !p->parked) f(Part{p, p->btShape.get(), obj->getWorldTransform(), obj});
    } else if (obj->getUserIndex() == kBodyObject) {
        auto* b = static_cast<BodyProxy*>(obj->getUserPointer());
        if (!b || b->parked) return;
        if (b->single) {
            if (!b->children.empty() && !b->children[0]->parked)
                f(Part{b->children[0], obj->getCollisionShape(), obj->getWorldTransform(), obj});
            return;
        }
        if (!b->compound) return;
        const int n = b->compound->getNumChildShapes();
        for (int i = 0; i < n && i < static_cast<int>(b->children.size()); ++i)
            if (!b->children[i]->parked)
                f(Part{b->children[i], b->compound->getChildShape(i),
                       obj->getWorldTransform() * b->compound->getChildTransform(i), obj});
    }
}

// Collider behind a contact on `obj` (`index` names the compound child).
ColliderProxy* ColliderOf(const btCollisionObject* obj, int index);

enum class PairKind { None, Contact, Trigger };

// Which colliders a query looks at: borrows a callable that outlives the query, so handing one on
// copies and allocates nothing. Only a named callable binds, never a temporary that would dangle.
class PartFilter {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cv_t<F>, PartFilter>) PartFilter(F& f)
        : m_Callable(&f), m_Call([](const void* c, const ColliderProxy& p) -> bool {
              return (*static_cast<const F*>(c))(p);
          }) {}
    bool operator()(const ColliderProxy& p) const { return m_Call(m_Callable, p); }

private:
    const void* m_Callable;
    bool (*m_Call)(const void*, const ColliderProxy&);
};

struct QueryHit {
    bool hit = false;
    float distance = 0;  // along the ray or sweep
    Vector3 normal{0};
    Vector3 point{0};
    ColliderProxy* proxy = nullptr;
    int triangle = -1;
};

// Nearest hit of a ray (unit direction) among the accepted colliders; starting inside one hides it.
QueryHit CastRay(PhysicsWorld::Backend& be, Vector3 origin, Vector3 dir, float length,
                 const PartFilter& accept);
// Nearest hit of a convex shape swept from `from` to `to` (no rotation). With startRadius >= 0 the
// shape is a sphere of that radius and colliders overlapping it at the start are skipped. Among hits
// at the same distance the one facing the motion most is kept.
QueryHit CastShape(PhysicsWorld::Backend& be, const btConvexShape& shape, Vector3 from, Vector3 to,
                   const PartFilter& accept, float startRadius = -1);
// Whether a sphere comes within `slack` of the part (negative slack: must overlap by that much).
bool SphereTouches(const Part& part, Vector3 centre, float radius, float slack);

class Dispatcher;

}  // namespace eng::bullet

namespace eng {

struct PhysicsWorld::Backend {
    Backend();
    ~Backend();

    btDefaultCollisionConfiguration config;
    std::unique_ptr<bullet::Dispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<bullet::ColliderProxy>> colliders;
    std::vector<std::unique_ptr<bullet::BodyProxy>> bodies;
    std::vector<bullet::ColliderProxy*> fresh;  // added since the last full sync
    // Disabled ones, their Bullet objects still in the world but switched off.
    std::vector<std::unique_ptr<bullet::ColliderProxy>> parkedColliders;
    std::vector<std::unique_ptr<bullet::BodyProxy>> parkedBodies;
    // Parked or back since the last sync: whether a collider still belongs to its body is decided
    // then, once a whole object has been switched.
    std::vector<bullet::ColliderProxy*> unsettledColliders;
    std::vector<bullet::BodyProxy*> unsettledBodies;
    std::set<std::pair<int, int>> ignored;  // collider instance ids, smaller first
    std::uint64_t nextOrder = 1;
    unsigned long long syncedGlobal = ~0ull;
    unsigned worldChanges = 0;  // anything a controller could be pushed into by
    Vector3 gravity{0, -9.81f, 0};

    // Two colliders' orders, smaller first.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct TriggerPair {
        Ref<Collider> a, b;
        bool entered = false;
    };
    // Pairs after the last step, sorted by key. Vectors rather than trees: each step refills
    // them within the capacity they already have.
    std::vector<std::pair<PairKey, TriggerPair>> triggers;
    std::vector<PairKey> contacts;
    void ForgetContact(PairKey key);

    // One point of a touching pair, as gathered from the manifolds.
    struct ContactSample {
        PairKey key;
        size_t seq = 0;            // gathering order, kept among the points of a pair
        bullet::ColliderProxy* a;  // the lower-ordered side; normals point towards it
        bullet::ColliderProxy* b;
        ContactPoint point;
    };
    struct NewContact {
        size_t begin, end;  // its points in contactSamples
        Ref<Collider> a, b;
        Vector3 velocityA{0}, velocityB{0};
    };
    // What GatherAndDeliver works in, kept for its capacity.
    struct EventScratch {
        std::vector<std::pair<PairKey, TriggerPair>> triggersNow;
        std::vector<ContactSample> contactSamples;
        std::vector<PairKey> contactsNow;
        std::vector<PairKey> enters, stays;
        std::vector<TriggerPair> exits;
        std::vector<NewContact> newContacts;
        Collision collisionA, collisionB;  // what the two sides of a new contact are handed
        bool inUse = false;
    } eventScratch;

    // Membership and placement.
    bullet::ColliderProxy* ProxyOf(const Collider& c) const {
        return static_cast<bullet::ColliderProxy*>(c.Proxy());
    }
    bullet::BodyProxy* ProxyOf(const RigidBody& b) const {
        return static_cast<bullet::BodyProxy*>(b.Proxy());
    }
    bullet::BodyProxy* RegisteredBody(const Collider& c) const;
    void BuildShape(bullet::ColliderProxy& p);
    btTransform ShapePose(const bullet::ColliderProxy& p) const;
    btTransform BodyFrame(const bullet::BodyProxy& b) const;
    void Place(bullet::ColliderProxy& p);
    void Unplace(bullet::ColliderProxy& p);
    void RebuildBody(bullet::BodyProxy& b);
    void ReadBodyFields(bullet::BodyProxy& b, bool force);
    void SweepBack(bullet::BodyProxy& b);
    void AddBodyToWorld(bullet::BodyProxy& b);
    void SwitchOff(btCollisionObject& obj);
    void SwitchOn(btCollisionObject& obj);
    void Repair(btCollisionObject& obj);
    void Settle();
    void Rejoin();
    void SettleCollider(bullet::ColliderProxy& p);
    void SettleBody(bullet::BodyProxy& b);
    void UpdatePose(bullet::ColliderProxy& p);
    // Rebuilds the collider's Bullet shape if its fields changed; true if it did. Trigger exits
    // this causes wait in pendingExits.
    bool RefreshShape(bullet::ColliderProxy& p);
    void WakeArea(const btVector3& lo, const btVector3& hi);
    void Sync(bool full);
    void WriteBack(bullet::BodyProxy& b);

    // Pairs.
    bullet::PairKind Classify(const btCollisionObject* a, const btCollisionObject* b) const;
    bool Ignored(const Collider& a, const Collider& b) const;
    bool ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const;
    void DropPairsOf(btCollisionObject* obj);

    // Events.
    void GatherAndDeliver();
    // Ends the collider's trigger pairs; the exits go out now, or into `later` to be sent when the
    // caller is done with the lists it walks.
    void ExitTriggersOf(bullet::ColliderProxy& p, std::vector<TriggerPair>* later = nullptr);
    static void SendExits(std::vector<TriggerPair>& exits);
    void SendPendingExits();
    std::vector<TriggerPair> pendingExits;

    // A controller move's two attempts record their hits here (kept for the capacity).
    std::vector<ControllerHit> moveHits[2];
    // OverlapSphere's candidates and finds.
    std::vector<const btCollisionObject*> overlapObjects;
    std::vector<bullet::ColliderProxy*> overlapFound;
    // Recover's deepest overlap per collider.
    std::vector<std::pair<bullet::ColliderProxy*, std::pair<float, Vector3>>> deepest;
};

}  // namespace eng

namespace eng::bullet {

// Asks the world which pairs need narrow-phase work.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, PhysicsWorld::Backend* backend)
        : btCollisionDispatcher(config), m_Backend(backend) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const PairKind k = m_Backend->Classify(a, b);
        if (k == PairKind::None) return false;
        // Trigger pairs are checked every step, so that a body asleep in a volume stays inside it.
        if (k == PairKind::Contact && !a->isActive() && !b->isActive()) return false;
        return true;
    }

private:
    PhysicsWorld::Backend* m_Backend;
};

}  // namespace eng::bullet
