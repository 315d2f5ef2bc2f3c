/*
 * Keeps a Bullet dynamics world in step with the engine's collider and rigid body components. A
 * component is given a proxy that owns its Bullet data: solid colliders under a body become part
 * of that body's shape, while triggers and colliders without a body get their own collision
 * object. A fixed step syncs component changes into Bullet, applies velocities and forces,
 * simulates, then writes poses back. Version stamps on the proxies tell a transform moved by hand
 * from one the simulation wrote. Components switched off are parked with their Bullet objects, and
 * the next sync settles where they belong.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TriangleMesh.h"

namespace eng {

using namespace bullet;

namespace bullet {

namespace {
// With a filter callback set, Bullet asks it about a new pair in place of its own group and mask
// test. The answer comes from Classify, so a pair of kind None never reaches the pair cache.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorld::Backend* backend) : m_Backend(backend) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return m_Backend->Classify(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject)) !=
               PairKind::None;
    }

private:
    PhysicsWorld::Backend* m_Backend;
};

// Moves a proxy from one owning list to another, keeping every slot index right.
template <class P>
void MoveSlot(std::vector<std::unique_ptr<P>>& from, std::vector<std::unique_ptr<P>>& to, P& p) {
    // The list stays dense by filling the hole with its last entry, so list order is not kept.
    // With five entries and slot 1 leaving, entry 4 moves to slot 1 and takes that index.
    const size_t slot = p.slot;
    std::unique_ptr<P> owned = std::move(from[slot]);
    // When p is itself the last entry there is no hole to fill. Its pointer has already been moved
    // out, so without this test the next lines would go through a null pointer.
    if (slot + 1 != from.size()) {
        from[slot] = std::move(from.back());
        from[slot]->slot = slot;
    }
    from.pop_back();
    p.slot = to.size();
    to.push_back(std::move(owned));
}

// Drops a proxy from the list that owns it.
template <class P>
void EraseSlot(std::vector<std::unique_ptr<P>>& list, P& p) {
    // The slot is read first because pop_back destroys p. Callers must have dropped their other
    // pointers to the proxy by then and must not touch p afterwards.
    const size_t slot = p.slot;
    std::swap(list[slot], list.back());
    list[slot]->slot = slot;
    list.pop_back();
}

// Removes every occurrence and does nothing if there is none. Both cases arise: a collider parked
// and brought back between two syncs stands twice in the unsettled list. The pointers are not
// owned, so nothing is destroyed.
template <class T>
void EraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

bool IsIdentity(const btTransform& t) {
    // One tolerance serves for the offset's length and for the entries of the rotation matrix. An
    // offset of 0.00002 already fails, while rounding in a pose computed through an inverse
    // usually passes.
    constexpr btScalar kTolerance = 1e-5f;
    if (t.getOrigin().length2() > kTolerance * kTolerance) return false;
    const btMatrix3x3& m = t.getBasis();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(m[i][j] - (i == j ? 1 : 0)) > kTolerance) return false;
    return true;
}

// A compound's inertia: the box of the shape's bounds, as Bullet gives it for a compound of one.
btVector3 BoxInertia(const btCollisionShape& shape, btScalar mass) {
    // For bounds of 1 x 2 x 3 and mass 12 the result is (4 + 9, 1 + 9, 1 + 4) * 1 = (13, 10, 5).
    // Using the same rule as a compound keeps a body's spin unchanged when it goes from a bare
    // shape to a compound.
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 l = hi - lo;
    return btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(),
                     l.x() * l.x() + l.y() * l.y()) *
           (mass / 12);
}

// Drag as game engines give it (v *= 1 / (1 + drag dt) per step) in Bullet's damping terms.
float DragToDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // Bullet scales velocity by (1 - damping)^dt per step, so this solves (1 - damping)^dt = 1 /
    // (1 + drag dt). With drag 1 and dt 0.02, 1.02^-50 is about 0.37 and the damping about 0.63;
    // 0.37^0.02 gives back 0.98, which is 1 / 1.02. The result depends on dt, so it must be worked
    // out again when the fixed step changes.
    return Mathf::Clamp01(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt));
}
}  // namespace

// Turns a Bullet object, and the child index a contact or query reports, back into a collider. A
// parked proxy comes back as null, which hides a parked child that is still in a live body's
// compound until the next settle.
ColliderProxy* ColliderOf(const btCollisionObject* obj, int index) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderObject) {
        auto* p = static_cast<ColliderProxy*>(obj->getUserPointer());
        return p && !p->parked ? p : nullptr;
    }
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<BodyProxy*>(obj->getUserPointer());
    if (!b || b->parked || b->children.empty()) return nullptr;
    // The index matches the childIndex that RebuildBody hands out. A body with a bare shape has no
    // child index to report, so an index out of range falls back to the first child, which in that
    // case is the sole one.
    ColliderProxy* p =
        index >= 0 && index < static_cast<int>(b->children.size()) ? b->children[index] : b->children.front();
    return p->parked ? nullptr : p;
}

}  // namespace bullet

// ---- backend ----

PhysicsWorld::Backend::Backend() {
    dispatcher = std::make_unique<Dispatcher>(&config, this);
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    filter = std::make_unique<PairFilter>(this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->setGravity(ToBt(gravity));
}

// The components may outlive the backend, so their proxy and parked pointers are cleared here. A
// later RemoveCollider or RemoveBody then finds null and returns without touching freed memory.
PhysicsWorld::Backend::~Backend() {
    for (auto& p : colliders) {
        if (p->object) world->removeCollisionObject(p->object.get());
        if (p->collider) p->collider->SetProxy(nullptr);
    }
    for (auto& b : bodies) {
        if (b->rb && b->rb->isInWorld()) world->removeRigidBody(b->rb.get());
        if (b->body) b->body->SetProxy(nullptr);
    }
    for (auto& p : parkedColliders) {
        if (p->object) world->removeCollisionObject(p->object.get());
        if (p->collider) p->collider->SetParked(nullptr);
    }
    for (auto& b : parkedBodies) {
        if (b->rb && b->rb->isInWorld()) world->removeRigidBody(b->rb.get());
        if (b->body) b->body->SetParked(nullptr);
    }
    // The world holds raw pointers to the dispatcher, broadphase, solver and pair filter, so it is
    // destroyed by hand while they still exist.
    world.reset();
}

// Finds the nearest body at or above the collider's object that is registered now. A parked body
// has no proxy and is passed over, so its colliders go to a body further up or stand alone. A
// character controller gets null even when it sits under a body.
BodyProxy* PhysicsWorld::Backend::RegisteredBody(const Collider& c) const {
    if (auto* p = ProxyOf(c); p && p->controller) return nullptr;
    // Runs for every collider placed, so it walks the components without building lists.
    for (const GameObject* o = &c.gameObject(); o; o = o->Parent())
        for (const auto& comp : o->Components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && !rb->IsDestroyed() && rb->Proxy())
                return ProxyOf(*rb);
    return nullptr;
}

// Builds the Bullet shape from p.shape and leaves btShape null when there is nothing usable, such
// as a mesh without triangles; Place then does nothing. The collider must be unplaced first,
// because this frees a shape that a collision object or compound could still point to.
void PhysicsWorld::Backend::BuildShape(ColliderProxy& p) {
    // The shape goes before the arrays it reads: a mesh shape points to meshArray, which points to
    // the vertex and index buffers, and a height field points to heightData. Bullet copies none of
    // them, so they must live as long as the shape.
    p.btShape.reset();
    p.meshArray.reset();
    p.meshVertices.clear();
    p.meshIndices.clear();
    p.heightData.clear();
    const ColliderShape& s = p.shape;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 he = glm::max(s.halfExtents, Vector3(1e-3f));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // Thin boxes need a thinner margin, or Bullet would shrink them inside out.
            box->setMargin(std::min(0.04f, 0.5f * std::min({he.x, he.y, he.z})));
            p.btShape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            p.btShape = std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
            break;
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius, 1e-4f);
            // Bullet's capsule height is the distance between the centres of the two end spheres.
            // A height of 2 with radius 0.5 gives 1; a height of 0.8 with the same radius would
            // give -0.2 and is held at 0, which makes a sphere.
            const float cyl = std::max(0.0f, s.height - 2 * r);
            if (s.axis == 0)
                p.btShape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (s.axis == 2)
                p.btShape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                p.btShape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const TriangleMesh* m = s.mesh;
            if (!m || m->vertices.empty() || m->TriangleCount() == 0) break;
            p.meshVertices.reserve(m->vertices.size() * 3);
            for (const Vector3& v : m->vertices) {
                // The scale is baked into the copied vertices, so the Bullet shape itself stays
                // unscaled and a change of scale needs a new build.
                const Vector3 w = v * s.scale;
                p.meshVertices.insert(p.meshVertices.end(), {w.x, w.y, w.z});
            }
            p.meshIndices.assign(m->triangles.begin(), m->triangles.begin() + m->TriangleCount() * 3);
            p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                m->TriangleCount(), p.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(m->vertices.size()), p.meshVertices.data(),
                static_cast<int>(3 * sizeof(btScalar)));
            p.btShape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true, true);
            break;
        }
        case ColliderShape::Kind::ConvexMesh: {
            const TriangleMesh* m = s.mesh;
            if (!m || m->vertices.empty()) break;
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update for each point; recalcLocalAabb does it
            // once after the last one.
            for (const Vector3& v : m->vertices) hull->addPoint(ToBt(v * s.scale), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            p.btShape = std::move(hull);
            break;
        }
        case ColliderShape::Kind::Terrain: {
            const Terrain* t = s.terrain;
            if (!t || !t->IsUsable()) break;
            const int res = t->resolution;
            // Samples are stored row by row along z. With resolution 101 and size.x 100 they lie 1
            // unit apart, since 101 samples span 100 cells.
            p.heightData.resize(static_cast<size_t>(res) * res);
            float lo = 1e30f, hi = -1e30f;
            for (int z = 0; z < res; ++z)
                for (int x = 0; x < res; ++x) {
                    const float h = t->HeightAt(static_cast<float>(x) * t->size.x / (res - 1),
                                                static_cast<float>(z) * t->size.z / (res - 1));
                    p.heightData[static_cast<size_t>(z) * res + x] = h;
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            // Level ground would give a height range of zero, so the range is opened to a
            // thousandth to leave the bounds some thickness.
            if (hi - lo < 1e-3f) hi = lo + 1e-3f;
            auto hf =
                std::make_unique<btHeightfieldTerrainShape>(res, res, p.heightData.data(), lo, hi, 1, false);
            hf->setLocalScaling(btVector3(t->size.x / (res - 1), 1, t->size.z / (res - 1)));
            // Bullet puts the field's origin halfway between its lowest and highest height. For
            // heights from 2 to 10 that is 6, which ShapePose adds back so the ground ends up at
            // its true height.
            p.terrainMid = 0.5f * (lo + hi);
            p.btShape = std::move(hf);
            break;
        }
        case ColliderShape::Kind::None:
            break;
    }
}

btTransform PhysicsWorld::Backend::ShapePose(const ColliderProxy& p) const {
    Vector3 pos;
    Quaternion rot;
    p.collider->WorldPose(pos, rot);
    if (p.shape.kind == ColliderShape::Kind::Terrain && p.shape.terrain) {
        // Bullet centres a height field on its bounds; ours starts at the corner.
        const Vector3 size = p.shape.terrain->size;
        pos += Vector3(size.x * 0.5f, p.terrainMid, size.z * 0.5f);
        // A height field is placed without rotation, whatever the object's transform says.
        rot = Quat::Identity();
    }
    return MakeTransform(pos, rot);
}

// Bullet puts a body's origin at its centre of mass, so the object's position is shifted by
// comLocal turned into world space. WriteBack does the reverse.
btTransform PhysicsWorld::Backend::BodyFrame(const BodyProxy& b) const {
    const Transform& t = b.body->transform();
    const Quaternion rot = t.Rotation();
    const Vector3 com = t.Position() + rot * FromBt(b.comLocal);
    return MakeTransform(com, rot);
}

// Puts a built collider into the world in one of two ways. A solid collider with a body becomes
// one of its children and the body is rebuilt. A trigger, or a collider without a body, gets its
// own object, and a trigger on a body is listed as a rider so that WriteBack can carry it along.
void PhysicsWorld::Backend::Place(ColliderProxy& p) {
    if (!p.btShape) return;
    BodyProxy* b = RegisteredBody(*p.collider);
    p.body = b;
    if (b && !p.trigger) {
        b->children.push_back(&p);
        RebuildBody(*b);
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(p.btShape.get());
    obj->setWorldTransform(ShapePose(p));
    obj->setUserPointer(&p);
    obj->setUserIndex(kColliderObject);
    obj->setFriction(0.6f);
    int flags = 0;
    // Controllers and riders are moved from outside the simulation, so they are kinematic and kept
    // from falling asleep. The rest is static until its transform changes.
    if (p.controller || b) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Pairs may be filtered from inside this call, so the flags, user pointer and user index are
    // set before it. Group 1 with mask -1 lets the object meet whatever has not been switched off.
    world->addCollisionObject(obj.get(), 1, -1);
    if (b) b->riders.push_back(&p);
    p.object = std::move(obj);
    if (!p.trigger) {
        btVector3 lo, hi;
        p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo, hi);
        WakeArea(lo, hi);
    }
}

// Undoes Place for either form and may be called on a collider that is not placed. A child is
// taken out of its body and the body rebuilt without it; a stand-alone object leaves the world and
// its body's rider list.
void PhysicsWorld::Backend::Unplace(ColliderProxy& p) {
    if (p.childIndex >= 0 && p.body) {
        auto& ch = p.body->children;
        ch.erase(std::remove(ch.begin(), ch.end(), &p), ch.end());
        p.childIndex = -1;
        BodyProxy* b = p.body;
        p.body = nullptr;
        RebuildBody(*b);
        return;
    }
    if (p.object) {
        // The bounds are taken while the object still exists, because WakeArea needs them after it
        // is gone.
        btVector3 lo, hi;
        p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo, hi);
        world->removeCollisionObject(p.object.get());
        p.object.reset();
        if (p.body) {
            auto& r = p.body->riders;
            r.erase(std::remove(r.begin(), r.end(), &p), r.end());
        }
        // Whatever rested on it falls now.
        if (!p.trigger) WakeArea(lo, hi);
    }
    p.body = nullptr;
    p.childIndex = -1;
}

// Makes the body's shape, centre of mass and mass again from its current children, keeping the
// btRigidBody and its velocities. The body is out of the world meanwhile, because its old compound
// is freed before the new shape is set.
void PhysicsWorld::Backend::RebuildBody(BodyProxy& b) {
    if (b.rb && b.rb->isInWorld()) world->removeRigidBody(b.rb.get());
    const Transform& t = b.body->transform();
    const Vector3 objPos = t.Position();
    const Quaternion rot = t.Rotation();

    // Centre of mass: the children's centres weighted by their volume.
    std::vector<btTransform> poses;
    Vector3 com(0);
    float total = 0;
    for (ColliderProxy* c : b.children) {
        poses.push_back(ShapePose(*c));
        btVector3 lo, hi;
        c->btShape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 e = hi - lo;
        // The volume is that of the unrotated bounds, with a small floor so a flat shape still
        // counts. Children of volume 1 at x = 0 and volume 3 at x = 4 give a centre at 12 / 4 = 3.
        const float w = std::max(1e-6f, e.x() * e.y() * e.z());
        com += FromBt(poses.back().getOrigin()) * w;
        total += w;
    }
    com = total > 0 ? com / total : objPos;
    // Stored in the object's rotated frame but in world units, since position and rotation are
    // undone and scale is not. It stays valid while the body moves and turns, until the next
    // rebuild.
    b.comLocal = ToBt(glm::conjugate(rot) * (com - objPos));
    const btTransform frame = MakeTransform(com, rot);

    b.compound.reset();
    btCollisionShape* shape = nullptr;
    // One box or capsule where the body is goes in bare: Bullet's pair algorithms for compounds
    // allocate every time a pair starts, a bare shape's come from its pools. (A bare sphere would
    // meet boxes through Bullet's sphere-box test, which counts the box's margin as depth.)
    const int kind = b.children.size() == 1 ? b.children[0]->btShape->getShapeType() : -1;
    // For a lone child the centre of mass is the shape's own centre, so an offset between collider
    // and object does not rule out the bare form. What does is a shape turned against the body.
    b.single = (kind == BOX_SHAPE_PROXYTYPE || kind == CAPSULE_SHAPE_PROXYTYPE) &&
               IsIdentity(frame.inverse() * poses[0]);
    if (b.single) {
        b.children[0]->childIndex = 0;
        shape = b.children[0]->btShape.get();
    } else if (!b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (size_t i = 0; i < b.children.size(); ++i) {
            b.children[i]->childIndex = static_cast<int>(i);
            b.compound->addChildShape(frame.inverse() * poses[i], b.children[i]->btShape.get());
        }
        shape = b.compound.get();
    } else {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    }
    if (!b.rb) {
        // Mass and inertia are placeholders here; the forced ReadBodyFields below replaces them
        // before the body joins the world.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, btVector3(1, 1, 1));
        info.m_friction = 0.6f;
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b);
        b.rb->setUserIndex(kBodyObject);
    } else {
        b.rb->setCollisionShape(shape);
    }
    // The pose must be in place before ReadBodyFields, whose updateInertiaTensor uses the body's
    // rotation.
    b.rb->setWorldTransform(frame);
    b.rb->setInterpolationWorldTransform(frame);
    // Stamping the body and its children marks these poses as known, so the next Sync does not
    // take them for moves by hand.
    b.version = t.ChainVersion();
    for (ColliderProxy* c : b.children) c->version = c->collider->transform().ChainVersion();
    ReadBodyFields(b, true);
    AddBodyToWorld(b);
    b.rb->activate(true);
}

void PhysicsWorld::Backend::AddBodyToWorld(BodyProxy& b) {
    if (b.rb->isInWorld()) return;
    world->addRigidBody(b.rb.get(), 1, -1);
    // Adding makes a new broadphase entry with the open filter, so a parked body that was rebuilt
    // or had its mass changed has to be switched off again.
    if (b.parked) SwitchOff(*b.rb);
}

// A parked object stays in the broadphase (taking it out and back frees and allocates its
// proxy), filtered out of every pair and query, and out of the simulation.
void PhysicsWorld::Backend::SwitchOff(btCollisionObject& obj) {
    if (btBroadphaseProxy* h = obj.getBroadphaseHandle()) {
        DropPairsOf(&obj);
        h->m_collisionFilterGroup = 0;
        h->m_collisionFilterMask = 0;
    }
    // An ordinary activate or setActivationState does not leave DISABLE_SIMULATION, so a later
    // WakeArea cannot revive a parked object. Entering and leaving the state needs the force
    // variant, here and in SwitchOn.
    obj.forceActivationState(DISABLE_SIMULATION);
}

void PhysicsWorld::Backend::SwitchOn(btCollisionObject& obj) {
    if (btBroadphaseProxy* h = obj.getBroadphaseHandle()) {
        h->m_collisionFilterGroup = 1;
        h->m_collisionFilterMask = -1;
    }
    obj.forceActivationState(obj.isKinematicObject() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    obj.activate(true);
}

// The broadphase only pairs an object when it joins or moves out of its fattened bounds; one that
// comes back where it was parked is paired here.
void PhysicsWorld::Backend::Repair(btCollisionObject& obj) {
    btBroadphaseProxy* self = obj.getBroadphaseHandle();
    if (!self) return;
    // The stored bounds are brought up to date first, since the test below searches with them and
    // the object may have moved while parked.
    world->updateSingleAabb(&obj);
    struct Pairer : btBroadphaseAabbCallback {
        btBroadphaseProxy* self = nullptr;
        btOverlappingPairCache* cache = nullptr;
        bool process(const btBroadphaseProxy* other) override {
            if (other != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
            return true;
        }
    } pairer;
    pairer.self = self;
    pairer.cache = world->getPairCache();
    broadphase.aabbTest(self->m_aabbMin, self->m_aabbMax, pairer);
}

// Once a whole object has been switched: colliders left on where their body went off stand
// alone, colliders switched off on a live body leave its compound, and returning ones find the
// body they belong to now.
void PhysicsWorld::Backend::Settle() {
    // Bodies go first, so a collider already handled with its body is found in place by
    // SettleCollider and skipped. The lists are kept for Rejoin, which runs once poses are up to
    // date. A proxy listed twice is simply found settled the second time.
    for (size_t i = 0; i < unsettledBodies.size(); ++i) SettleBody(*unsettledBodies[i]);
    for (size_t i = 0; i < unsettledColliders.size(); ++i) SettleCollider(*unsettledColliders[i]);
}

void PhysicsWorld::Backend::Rejoin() {
    for (BodyProxy* b : unsettledBodies)
        if (!b->parked && b->rb->isInWorld()) Repair(*b->rb);
    for (ColliderProxy* p : unsettledColliders)
        if (!p->parked && p->object) Repair(*p->object);
    unsettledBodies.clear();
    unsettledColliders.clear();
}

void PhysicsWorld::Backend::SettleBody(BodyProxy& b) {
    // Runs backwards because Unplace takes the current entry out of the list. A child in the same
    // state as its body stays where it is, so an object parked and brought back whole needs no
    // rebuild.
    for (size_t i = b.children.size(); i-- > 0;) {
        ColliderProxy& c = *b.children[i];
        if (c.parked == b.parked) continue;
        Unplace(c);
        if (!c.parked) Place(c);
    }
    for (size_t i = b.riders.size(); i-- > 0;) {
        ColliderProxy& c = *b.riders[i];
        if (b.parked && !c.parked) {
            Unplace(c);
            Place(c);
        }
    }
    if (b.parked) return;
    // Colliders that joined while the body was off, standing alone, ride on it again.
    auto adopt = [this, &b](auto& self, const GameObject& o) -> void {
        for (const auto& comp : o.Components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            ColliderProxy* p = c ? ProxyOf(*c) : nullptr;
            if (!p || p->controller || p->body == &b || RegisteredBody(*c) != &b) continue;
            Unplace(*p);
            Place(*p);
        }
        for (const auto& child : o.Children()) self(self, *child);
    };
    adopt(adopt, b.body->gameObject());
}

void PhysicsWorld::Backend::SettleCollider(ColliderProxy& p) {
    if (p.parked) {
        // A parked child comes out of a live body's compound, where it would still collide. If the
        // body is parked too it stays in, ready for both to return together.
        if (p.childIndex >= 0 && p.body && !p.body->parked) Unplace(p);
        return;
    }
    const bool placed = p.object || p.childIndex >= 0;
    // Being placed is not enough: a body may have come or gone above the collider since. Colliders
    // without a body pass too, as both sides are then null.
    if (placed && RegisteredBody(*p.collider) == p.body) return;
    Unplace(p);
    Place(p);
    ++worldChanges;
}

// Copies the component's settings into Bullet when one differs from the values last applied, or
// when forced. The fixed step length is compared as well because the damping is derived from it.
void PhysicsWorld::Backend::ReadBodyFields(BodyProxy& b, bool force) {
    RigidBody& r = *b.body;
    const float dt = Time::FixedDelta();
    const bool massChanged = force || r.mass != b.mass || r.isKinematic != b.kinematic;
    if (!massChanged && r.drag == b.drag && r.angularDrag == b.angularDrag && r.useGravity == b.gravity &&
        r.freezeRotation == b.freeze && dt == b.fixedDt && r.continuousCollision == b.continuous)
        return;
    btRigidBody& rb = *b.rb;
    // Bullet sorts bodies into static and moving when they are added, so a change of mass or
    // kinematic state is made with the body out of the world.
    const bool readd = massChanged && rb.isInWorld();
    if (readd) world->removeRigidBody(&rb);
    if (massChanged) {
        if (r.mass <= 0 && r.mass != b.mass)
            Log::Warning("{}: rigid body mass must be above 0 (was {}); using 0.0001", r.gameObject().Path(),
                         r.mass);
        const float mass = std::max(r.mass, 1e-4f);
        if (r.isKinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setActivationState(DISABLE_DEACTIVATION);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            // A body without a shape gets a tenth of its mass on each axis, so torque can still
            // turn it.
            if (b.compound)
                b.compound->calculateLocalInertia(mass, inertia);
            else if (b.single)
                inertia = BoxInertia(*rb.getCollisionShape(), mass);
            else
                inertia = btVector3(1, 1, 1) * (0.1f * mass);
            rb.setMassProps(mass, inertia);
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Activation does not leave DISABLE_DEACTIVATION, so without the force a body that was
            // kinematic could never sleep again.
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        rb.updateInertiaTensor();
    }
    if (r.useGravity && !r.isKinematic) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity));
    } else {
        // Clearing the gravity is not enough: adding a body to the world gives it the world's
        // gravity again unless this flag is set.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setAngularFactor(r.freezeRotation ? 0.0f : 1.0f);
    if (r.freezeRotation && !b.freeze) {
        rb.setAngularVelocity(btVector3(0, 0, 0));
        r.angularVelocity = Vector3(0);
    }
    rb.setDamping(DragToDamping(r.drag, dt), DragToDamping(r.angularDrag, dt));
    b.mass = r.mass;
    b.continuous = r.continuousCollision;
    b.kinematic = r.isKinematic;
    b.drag = r.drag;
    b.angularDrag = r.angularDrag;
    b.gravity = r.useGravity;
    b.freeze = r.freezeRotation;
    b.fixedDt = dt;
    if (readd) AddBodyToWorld(b);
}

// Carries a collider's new pose into whichever form it was placed in: bare body shape, compound
// child or own object. Child poses are measured against the body's Bullet transform, so that has
// to be current first.
void PhysicsWorld::Backend::UpdatePose(ColliderProxy& p) {
    const btTransform pose = ShapePose(p);
    if (p.childIndex >= 0 && p.body && p.body->single) {
        // Still where the body is, or the body needs a compound now.
        if (IsIdentity(p.body->rb->getWorldTransform().inverse() * pose))
            p.body->rb->activate(true);
        else
            RebuildBody(*p.body);
        return;
    }
    if (p.childIndex >= 0 && p.body && p.body->compound) {
        btRigidBody& rb = *p.body->rb;
        p.body->compound->updateChildTransform(p.childIndex, rb.getWorldTransform().inverse() * pose, true);
        world->updateSingleAabb(&rb);
        rb.activate(true);
        return;
    }
    if (!p.object) return;
    btVector3 lo0, hi0, lo1, hi1;
    p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo0, hi0);
    p.object->setWorldTransform(pose);
    p.object->setInterpolationWorldTransform(pose);
    world->updateSingleAabb(p.object.get());
    if (!p.controller) ++worldChanges;
    if (!p.trigger && !p.controller) {
        p.object->getCollisionShape()->getAabb(pose, lo1, hi1);
        // The two bounds are joined so that bodies resting at the old place and bodies at the new
        // one both wake. A platform going from x 0..2 to x 5..7 wakes dynamic bodies over 0..7.
        lo0.setMin(lo1);
        hi0.setMax(hi1);
        WakeArea(lo0, hi0);
    }
}

void PhysicsWorld::Backend::WakeArea(const btVector3& lo, const btVector3& hi) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (obj->getUserIndex() == kBodyObject && !obj->isStaticOrKinematicObject()) obj->activate(true);
            return true;
        }
    } waker;
    // The padding catches bodies that rest on the shape with a small gap.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// Brings Bullet up to date with the components. A full sync, run before a step, also reads body
// settings and checks all registered colliders for shape changes; a light one looks at transforms
// and newly joined colliders, and returns early if nothing has changed.
void PhysicsWorld::Backend::Sync(bool full) {
    const bool settling = !unsettledBodies.empty() || !unsettledColliders.empty();
    if (settling) Settle();
    const unsigned long long g = Transform::GlobalVersion();
    if (!full && g == syncedGlobal && fresh.empty() && !settling) {
        if (!pendingExits.empty()) SendPendingExits();
        return;
    }
    const bool moved = full || g != syncedGlobal;
    // Bodies are handled before colliders. If a body and its child both moved by 3, the child's
    // pose relative to the moved body is unchanged; measured against the old body pose it would
    // look like an offset of 3 and force a rebuild.
    for (auto& bp : bodies) {
        BodyProxy& b = *bp;
        if (full) ReadBodyFields(b, false);
        if (!moved) continue;
        const unsigned v = b.body->transform().ChainVersion();
        if (v == b.version) continue;
        // Moved by hand: a teleport for dynamic bodies, the next pose for kinematic ones.
        const btTransform frame = BodyFrame(b);
        b.rb->setWorldTransform(frame);
        if (b.Dynamic()) {
            b.rb->setInterpolationWorldTransform(frame);
            b.rb->activate(true);
        }
        world->updateSingleAabb(b.rb.get());
        ++worldChanges;
        b.version = v;
    }
    auto refresh = [this, full](ColliderProxy& p) {
        const unsigned v = p.collider->transform().ChainVersion();
        if (!full && !p.fresh && v == p.version) return;
        // A collider whose shape was rebuilt has just been placed at its current pose, so only the
        // others need the pose update.
        if (!RefreshShape(p) && v != p.version) UpdatePose(p);
        p.version = v;
    };
    if (moved) {
        for (size_t i = 0; i < colliders.size(); ++i) refresh(*colliders[i]);
    } else {
        // Nothing moved: only the colliders that joined since the last step can have changed, and a
        // query right after one joins must not walk the whole world.
        for (size_t i = 0; i < fresh.size(); ++i) refresh(*fresh[i]);
    }
    if (full) {
        // Colliders stay fresh through light syncs until a full one, so changes made to them after
        // joining are seen by queries before the next step.
        for (ColliderProxy* p : fresh) p->fresh = false;
        fresh.clear();
    }
    syncedGlobal = g;
    // Done last, because pairing tests bounds and these are right only after the poses above have
    // been updated.
    if (settling) Rejoin();
    if (!pendingExits.empty()) SendPendingExits();
}

void PhysicsWorld::Backend::SendPendingExits() {
    // The list is moved out before sending, so exits queued during SendExits collect in a new list
    // instead of changing the one being walked.
    std::vector<TriggerPair> exits = std::move(pendingExits);
    pendingExits.clear();
    SendExits(exits);
}

bool PhysicsWorld::Backend::RefreshShape(ColliderProxy& p) {
    const ColliderShape s = p.collider->Shape();
    const std::size_t h = s.Hash();
    if (h == p.shapeHash && p.collider->isTrigger == p.trigger) return false;
    // Exits are queued rather than sent at once, because Sync is still walking the colliders; it
    // sends them when it is done.
    if (p.collider->isTrigger != p.trigger) ExitTriggersOf(p, &pendingExits);
    // Takes the old shape out of Bullet before BuildShape frees it.
    Unplace(p);
    p.shape = s;
    p.shapeHash = h;
    p.trigger = p.collider->isTrigger;
    BuildShape(p);
    Place(p);
    ++worldChanges;
    return true;
}

void PhysicsWorld::Backend::WriteBack(BodyProxy& b) {
    RigidBody& r = *b.body;
    btRigidBody& rb = *b.rb;
    btVector3 w = rb.getAngularVelocity();
    // A negative limit means no limit. With a limit of 7, a spin of 14 is scaled by 0.5 and keeps
    // its axis.
    if (r.maxAngularVelocity >= 0 && w.length() > r.maxAngularVelocity) {
        w *= r.maxAngularVelocity / w.length();
        rb.setAngularVelocity(w);
    }
    const btTransform& tr = rb.getWorldTransform();
    const Quaternion rot = FromBt(tr.getRotation());
    // Takes the centre of mass back to the object's position. With comLocal (0, 1, 0), no rotation
    // and a Bullet origin at height 5, the object is put at height 4.
    const Vector3 objPos = FromBt(tr.getOrigin()) - rot * FromBt(b.comLocal);
    Transform& t = r.transform();
    t.SetPosition(objPos);
    if (!r.freezeRotation) t.SetRotation(rot);
    // Stamped after the writes above, so Sync does not read the simulation's own move as a
    // teleport.
    b.version = t.ChainVersion();
    for (ColliderProxy* c : b.children) c->version = c->collider->transform().ChainVersion();
    for (ColliderProxy* c : b.riders) {
        // Riders are not part of the body's shape, so Bullet does not move them; their objects are
        // set to follow here.
        UpdatePose(*c);
        c->version = c->collider->transform().ChainVersion();
    }
    // The copies let FixedStep tell a velocity set from outside from one the simulation produced.
    r.velocity = b.seenVelocity = FromBt(rb.getLinearVelocity());
    r.angularVelocity = b.seenAngular = FromBt(rb.getAngularVelocity());
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : m_Backend(std::make_unique<Backend>()) {}
// Defaulted here rather than in the class because deleting the backend needs its full type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().GetSubsystem<PhysicsWorld>();
}
// Returns null when no engine is running, for callers that may run during shutdown or before
// start.
PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    m_Gravity = g;
    m_Backend->gravity = g;
    m_Backend->world->setGravity(ToBt(g));
    for (auto& b : m_Backend->bodies) {
        // ReadBodyFields does not compare gravity, so a mass that no longer matches makes it apply
        // the settings again.
        b->mass = -1;  // re-read on the next step
        if (b->rb) b->rb->activate(true);
    }
}

void PhysicsWorld::SyncTransforms(bool full) {
    m_Backend->Sync(full);
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(m_Backend->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(m_Backend->bodies.size());
}
int PhysicsWorld::ParkedCount() const {
    return static_cast<int>(m_Backend->parkedColliders.size() + m_Backend->parkedBodies.size());
}

// Registers a collider, or revives its parked proxy with the shape it already has. A revived one
// is switched on at once but settled at the next sync, when the rest of its object has been
// switched too. A collider already registered is left as it is.
void PhysicsWorld::AddCollider(Collider& c) {
    Backend& be = *m_Backend;
    if (c.Proxy()) return;
    if (auto* parked = static_cast<ColliderProxy*>(c.Parked())) {
        ColliderProxy& p = *parked;
        c.SetParked(nullptr);
        c.SetProxy(&p);
        p.parked = false;
        MoveSlot(be.parkedColliders, be.colliders, p);
        if (p.object) be.SwitchOn(*p.object);
        p.fresh = true;
        be.fresh.push_back(&p);
        be.unsettledColliders.push_back(&p);
        if (!p.trigger) ++be.worldChanges;
        return;
    }
    auto proxy = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *proxy;
    p.collider = &c;
    p.ref = &c;
    p.order = be.nextOrder++;
    p.slot = be.colliders.size();
    p.controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    c.SetProxy(&p);
    be.colliders.push_back(std::move(proxy));
    p.shape = c.Shape();
    p.shapeHash = p.shape.Hash();
    p.trigger = c.isTrigger;
    p.version = c.transform().ChainVersion();
    be.BuildShape(p);
    be.Place(p);
    be.fresh.push_back(&p);
    if (!p.trigger) ++be.worldChanges;
    if (p.shape.kind == ColliderShape::Kind::Mesh && p.body && p.body->Dynamic())
        Log::Warning("{}: a non-convex mesh collider on a moving body only collides with convex shapes",
                     c.gameObject().Path());
}

// Takes a collider out of play but keeps its proxy and shape. One with its own object is switched
// off here; one inside a body's compound stays there until the next sync and is hidden by the
// parked flag.
void PhysicsWorld::ParkCollider(Collider& c) {
    Backend& be = *m_Backend;
    ColliderProxy* p = be.ProxyOf(c);
    if (!p) return;
    // Trigger exits come first, while the collider is still registered.
    be.ExitTriggersOf(*p);
    be.contacts.erase(
        std::remove_if(be.contacts.begin(), be.contacts.end(),
                       [p](const auto& k) { return k.first == p->order || k.second == p->order; }),
        be.contacts.end());
    EraseValue(be.fresh, p);
    if (!p->trigger) ++be.worldChanges;
    if (p->object) {
        btVector3 lo, hi;
        p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), lo, hi);
        be.SwitchOff(*p->object);
        // Whatever rested on it falls now.
        if (!p->trigger) be.WakeArea(lo, hi);
    }
    p->parked = true;
    c.SetProxy(nullptr);
    c.SetParked(p);
    MoveSlot(be.colliders, be.parkedColliders, *p);
    be.unsettledColliders.push_back(p);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    Backend& be = *m_Backend;
    // A parked collider has had its trigger exits and contacts dealt with by ParkCollider, so only
    // its place and proxy are left to drop.
    if (auto* parked = static_cast<ColliderProxy*>(c.Parked())) {
        EraseValue(be.unsettledColliders, parked);
        be.Unplace(*parked);
        c.SetParked(nullptr);
        EraseSlot(be.parkedColliders, *parked);
        return;
    }
    ColliderProxy* p = be.ProxyOf(c);
    if (!p) return;
    EraseValue(be.unsettledColliders, p);
    be.ExitTriggersOf(*p);
    be.contacts.erase(
        std::remove_if(be.contacts.begin(), be.contacts.end(),
                       [p](const auto& k) { return k.first == p->order || k.second == p->order; }),
        be.contacts.end());
    be.Unplace(*p);
    EraseValue(be.fresh, p);
    if (!p->trigger) ++be.worldChanges;
    c.SetProxy(nullptr);
    // Last, because it destroys the proxy. The unsettled, fresh and contact lists have been
    // cleared of it by then.
    EraseSlot(be.colliders, *p);
}

// Registers a body or revives its parked proxy. A new body starts without children and then takes
// over the colliders below it that now resolve to it; a revived one still has its children, and
// changes among them wait for the next sync.
void PhysicsWorld::AddBody(RigidBody& r) {
    Backend& be = *m_Backend;
    if (r.Proxy()) return;
    if (auto* parked = static_cast<BodyProxy*>(r.Parked())) {
        BodyProxy& b = *parked;
        r.SetParked(nullptr);
        r.SetProxy(&b);
        b.parked = false;
        MoveSlot(be.parkedBodies, be.bodies, b);
        be.SwitchOn(*b.rb);
        // Picks up settings changed while the body was off. The parked flag is already cleared, so
        // a removal and re-adding in there does not switch it off again.
        be.ReadBodyFields(b, false);
        // Forces asked for while the body was off are dropped, and motion starts from the
        // velocities the component holds now.
        r.PendingForces() = {};
        b.rb->clearForces();
        if (b.Dynamic()) {
            b.rb->setLinearVelocity(ToBt(r.velocity));
            b.rb->setAngularVelocity(ToBt(r.angularVelocity));
            b.seenVelocity = r.velocity;
            b.seenAngular = r.angularVelocity;
        }
        be.unsettledBodies.push_back(&b);
        ++be.worldChanges;
        return;
    }
    auto proxy = std::make_unique<BodyProxy>();
    BodyProxy& b = *proxy;
    b.body = &r;
    b.ref = &r;
    b.order = be.nextOrder++;
    b.slot = be.bodies.size();
    b.seenVelocity = r.velocity;
    b.seenAngular = r.angularVelocity;
    r.SetProxy(&b);
    be.bodies.push_back(std::move(proxy));
    be.RebuildBody(b);
    if (b.Dynamic()) {
        b.rb->setLinearVelocity(ToBt(r.velocity));
        b.rb->setAngularVelocity(ToBt(r.angularVelocity));
    }
    // Colliders that were static until now ride on the new body; only the body's own object and its
    // descendants can hold them, so the rest of the world is not looked at.
    for (Collider* c : r.gameObject().GetComponentsInChildren<Collider>(true)) {
        ColliderProxy* p = be.ProxyOf(*c);
        if (!p || p->controller || p->body == &b || be.RegisteredBody(*c) != &b) continue;
        be.Unplace(*p);
        be.Place(*p);
    }
    ++be.worldChanges;
}

void PhysicsWorld::ParkBody(RigidBody& r) {
    Backend& be = *m_Backend;
    BodyProxy* b = be.ProxyOf(r);
    if (!b) return;
    r.SetProxy(nullptr);  // no longer found by its colliders
    r.SetParked(b);
    b->parked = true;
    be.SwitchOff(*b->rb);
    ++be.worldChanges;
    MoveSlot(be.bodies, be.parkedBodies, *b);
    be.unsettledBodies.push_back(b);
}

void PhysicsWorld::RemoveBody(RigidBody& r) {
    Backend& be = *m_Backend;
    BodyProxy* b = be.ProxyOf(r);
    if (!b) b = static_cast<BodyProxy*>(r.Parked());
    if (!b) return;
    EraseValue(be.unsettledBodies, b);
    r.SetProxy(nullptr);  // no longer found by its colliders
    r.SetParked(nullptr);
    // A copy, because Unplace takes riders out of the body's own list during the loop.
    std::vector<ColliderProxy*> carried = b->children;
    carried.insert(carried.end(), b->riders.begin(), b->riders.end());
    for (ColliderProxy* p : carried) {
        if (p->childIndex >= 0) {
            // Children are detached by hand: Unplace would rebuild, once per child, a body that is
            // about to go.
            p->childIndex = -1;
            p->body = nullptr;
        } else {
            be.Unplace(*p);
        }
    }
    b->children.clear();
    b->riders.clear();
    if (b->rb && b->rb->isInWorld()) be.world->removeRigidBody(b->rb.get());
    // Parked colliders are placed when they come back.
    for (ColliderProxy* p : carried)
        if (!p->parked) be.Place(*p);
    ++be.worldChanges;
    EraseSlot(b->parked ? be.parkedBodies : be.bodies, *b);
}

namespace {
// The nearest solid thing a swept body meets, other than itself and trigger volumes.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), m_Self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The test is on the no-contact flag that Place gives to triggers, so a sweep passes
        // through them.
        if (other == m_Self || (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitCollisionObject == m_Self) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const btCollisionObject* m_Self;
};
}  // namespace

// Bullet sweeps only bodies of a single convex shape; ours are compounds. A body that moved more
// than half its size in the step is swept from where it started, and stopped where it first
// touched something, so the next step's contacts handle the bounce.
void PhysicsWorld::Backend::SweepBack(BodyProxy& b) {
    btRigidBody& rb = *b.rb;
    btVector3 centre;
    btScalar radius = 0;
    rb.getCollisionShape()->getBoundingSphere(centre, radius);
    // The probe is a sphere of half the bounding radius, at least 0.005. With a bounding radius of
    // 1, a move of 0.4 is under 0.5 and returns early; a move of 2 that hits at fraction 0.25 is
    // stopped 0.5 from its start. The velocity is left as it is.
    const btScalar inner = std::max(btScalar(0.005), radius * btScalar(0.5));
    const btVector3 from = b.preStepOrigin;
    const btVector3 to = rb.getWorldTransform().getOrigin();
    if ((to - from).length2() <= inner * inner) return;
    btSphereShape probe(inner);
    btTransform start = rb.getWorldTransform(), end = rb.getWorldTransform();
    start.setOrigin(from);
    SweepCallback hit(&rb, from, to);
    // The sweep takes on the body's own group and mask, so it is filtered as the body is.
    hit.m_collisionFilterGroup = rb.getBroadphaseProxy()->m_collisionFilterGroup;
    hit.m_collisionFilterMask = rb.getBroadphaseProxy()->m_collisionFilterMask;
    world->convexSweepTest(&probe, start, end, hit);
    if (!hit.hasHit()) return;
    btTransform stopped = rb.getWorldTransform();
    stopped.setOrigin(from.lerp(to, hit.m_closestHitFraction));
    rb.setWorldTransform(stopped);
    rb.setInterpolationWorldTransform(stopped);
    if (rb.getMotionState()) rb.getMotionState()->setWorldTransform(stopped);
}

// Runs one step: sync, hand over velocities and forces, simulate, write back. Components are
// changed only before and after the simulation call, not during it.
void PhysicsWorld::FixedStep(float dt) {
    Backend& be = *m_Backend;
    be.Sync(true);
    for (auto& bp : be.bodies) {
        BodyProxy& b = *bp;
        RigidBody& r = *b.body;
        RigidBody::Pending& pending = r.PendingForces();
        btRigidBody& rb = *b.rb;
        if (!b.Dynamic()) {
            // Forces on a kinematic body are thrown away, so they do not pile up and fire when it
            // turns dynamic.
            pending = {};
            b.preStepVelocity = rb.getLinearVelocity();
            continue;
        }
        // A difference from the last value seen means the velocity was set from outside and
        // replaces Bullet's. This comes before the pending impulses, which add to it.
        if (r.velocity != b.seenVelocity) {
            rb.setLinearVelocity(ToBt(r.velocity));
            rb.activate(true);
        }
        if (r.angularVelocity != b.seenAngular && !r.freezeRotation) {
            rb.setAngularVelocity(ToBt(r.angularVelocity));
            rb.activate(true);
        }
        if (pending.any) {
            rb.applyCentralForce(ToBt(pending.force));
            rb.applyTorque(ToBt(pending.torque));
            rb.applyCentralImpulse(ToBt(pending.impulse));
            rb.applyTorqueImpulse(ToBt(pending.angularImpulse));
            if (pending.angularAcceleration != Vector3(0)) {
                const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
                if (std::fabs(invI.determinant()) > 1e-12f)
                    rb.applyTorque(invI.inverse() * ToBt(pending.angularAcceleration));
            }
            if (pending.angularVelocityChange != Vector3(0) && !r.freezeRotation)
                rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(pending.angularVelocityChange));
            rb.activate(true);
            pending = {};
        }
        b.preStepVelocity = rb.getLinearVelocity();
        // SweepBack starts its sweep from here.
        b.preStepOrigin = rb.getWorldTransform().getOrigin();
    }
    // Both the elapsed time and the fixed step are dt, with at most one substep, so Bullet neither
    // splits the step nor interpolates poses.
    be.world->stepSimulation(dt, 1, dt);
    for (auto& bp : be.bodies) {
        BodyProxy& b = *bp;
        if (b.Dynamic()) {
            // A sleeping body has not moved, so its transform is left untouched and keeps its
            // version.
            if (!b.rb->isActive()) continue;
            // Before WriteBack, so the transform receives the stopped position and not the one
            // beyond the obstacle.
            if (b.continuous) be.SweepBack(b);
            be.WriteBack(b);
            be.world->updateSingleAabb(b.rb.get());
            ++be.worldChanges;
        } else {
            // For a kinematic body, Bullet's velocities replace whatever was written to the
            // component.
            b.body->velocity = b.seenVelocity = FromBt(b.rb->getLinearVelocity());
            b.body->angularVelocity = b.seenAngular = FromBt(b.rb->getAngularVelocity());
        }
    }
}

void PhysicsWorld::AfterFixedStep() {
    m_Backend->GatherAndDeliver();
}

}  // namespace eng
