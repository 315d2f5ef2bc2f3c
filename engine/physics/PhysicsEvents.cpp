// Which pairs of objects Bullet looks at, and the trigger and collision callbacks made from them.
#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using namespace bullet;

namespace {

// What pair classification needs to know about one collision object, whichever proxy type its user
// pointer holds. A default record is invalid, so an object with any other user index pairs with
// nothing.
struct Side {
    bool valid = false, trigger = false, dynamic = false, moving = false;
    const void* body = nullptr;
};

// The user index says which type the user pointer has, so it is tested before either cast. A null
// or parked proxy returns early with valid still false.
Side SideOf(const btCollisionObject* obj) {
    Side s;
    if (obj->getUserIndex() == kColliderObject) {
        auto* p = static_cast<const ColliderProxy*>(obj->getUserPointer());
        s.valid = p != nullptr && !p->parked;
        if (!s.valid) return s;
        s.trigger = p->trigger;
        // A collider object moves if it belongs to a body or is a controller. Its dynamic flag
        // stays false, so a Contact pair needs a dynamic body object on the other side.
        s.moving = p->body != nullptr || p->controller;
        // Used only as an identity: a collider object and the body object it belongs to store the
        // same address here, which is how Classify recognises parts of one body.
        s.body = p->body;
    } else if (obj->getUserIndex() == kBodyObject) {
        auto* b = static_cast<const BodyProxy*>(obj->getUserPointer());
        s.valid = b != nullptr && !b->parked;
        if (!s.valid) return s;
        s.dynamic = b->Dynamic();
        s.moving = true;
        s.body = b;
    }
    return s;
}

// The lower order goes first, so a pair has one key however Bullet lists it: orders 7 and 3 give
// (3, 7) both ways round.
std::pair<std::uint64_t, std::uint64_t> KeyOf(const ColliderProxy& a, const ColliderProxy& b) {
    return a.order < b.order ? std::make_pair(a.order, b.order) : std::make_pair(b.order, a.order);
}

// Null when the collider has no proxy or its proxy has no body.
RigidBody* BodyOf(const Collider& c) {
    auto* p = static_cast<const ColliderProxy*>(c.Proxy());
    return p && p->body ? p->body->body : nullptr;
}

// Calls `call` on every enabled component of the collider's object and of its body's object.
template <class F>
void SendTo(Collider& self, const char* what, F&& call) {
    GameObject* own = &self.gameObject();
    GameObject* targets[2] = {own, nullptr};
    // The body's object is added only when it differs from the collider's own; otherwise its
    // components would hear each event twice.
    if (RigidBody* rb = BodyOf(self); rb && &rb->gameObject() != own) targets[1] = &rb->gameObject();
    for (GameObject* t : targets) {
        if (!t || !t->ActiveInHierarchy()) continue;
        // A callback may destroy this object, so the loop tests the guard before each access to t.
        Ref<GameObject> guard(t);
        // An index with the size read again on each pass copes with callbacks that add or remove
        // components, where a kept iterator could dangle.
        for (size_t i = 0; guard && i < t->Components().size(); ++i) {
            Component* c = t->Components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            // Caught per component, so one failing callback does not keep the event from the rest.
            // Anything not derived from std::exception still propagates to the caller.
            try {
                call(*c);
            } catch (const std::exception& e) {
                Log::Error("{}: {} failed: {}", t->Path(), what, e.what());
            }
        }
    }
}

// Checked between gathering and delivery, because an earlier callback may have destroyed or
// unregistered a collider that was recorded as touching.
bool Alive(const Ref<Collider>& c) {
    return c && c->IsRegistered();
}

enum class TriggerEvent { Enter, Stay, Exit };

// Side a hears the event first. Side b is skipped if those callbacks destroyed either collider,
// since both references are needed to tell it anything.
void SendTrigger(TriggerEvent ev, Collider& a, Collider& b) {
    Ref<Collider> ra(&a), rb(&b);
    auto send = [ev](Collider& self, Collider& other) {
        Ref<Collider> ro(&other);
        SendTo(self, "trigger callback", [&](Component& c) {
            // This runs once per component, and an earlier component may have destroyed the other
            // collider.
            if (!ro) return;
            switch (ev) {
                case TriggerEvent::Enter:
                    c.OnTriggerEnter(*ro);
                    break;
                case TriggerEvent::Stay:
                    c.OnTriggerStay(*ro);
                    break;
                case TriggerEvent::Exit:
                    c.OnTriggerExit(*ro);
                    break;
            }
        });
    };
    send(a, b);
    if (ra && rb) send(b, a);
}

}  // namespace

// The order of the tests matters: exclusions come first, then triggers, then contacts. A trigger
// overlapping a dynamic body is therefore Trigger and never Contact.
PairKind PhysicsWorld::Backend::Classify(const btCollisionObject* a, const btCollisionObject* b) const {
    const Side sa = SideOf(a), sb = SideOf(b);
    if (!sa.valid || !sb.valid) return PairKind::None;
    if (sa.body && sa.body == sb.body) return PairKind::None;  // parts of one body
    // Testing for an empty set first avoids walking the parts of both objects when nothing is
    // ignored.
    if (!ignored.empty() && ObjectsIgnored(a, b)) return PairKind::None;
    // Trigger events need something that moves on at least one side.
    if (sa.trigger || sb.trigger) return sa.moving || sb.moving ? PairKind::Trigger : PairKind::None;
    // A non-dynamic body against a bodiless collider ends up below as None, so it produces no
    // collision callbacks.
    if (sa.dynamic || sb.dynamic) return PairKind::Contact;
    return PairKind::None;
}

// Looks the pair up with the smaller instance id first, the same form IgnoreCollision stores. The
// two must stay in step or entries are never found.
bool PhysicsWorld::Backend::Ignored(const Collider& a, const Collider& b) const {
    if (ignored.empty()) return false;
    const int x = a.InstanceId(), y = b.InstanceId();
    return ignored.count(x < y ? std::make_pair(x, y) : std::make_pair(y, x)) != 0;
}

// Compares every part of one object with every part of the other; a single ignored pair of
// colliders is enough for the whole object pair to count as ignored.
bool PhysicsWorld::Backend::ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
    bool any = false;
    ForEachPart(a, [&](const Part& pa) {
        ForEachPart(b, [&](const Part& pb) {
            if (!any && Ignored(*pa.proxy->collider, *pb.proxy->collider)) any = true;
        });
    });
    return any;
}

// Releases the collision data cached for the object's pairs so that stale contacts are not reused.
// A null object or one without a broadphase handle is skipped.
void PhysicsWorld::Backend::DropPairsOf(btCollisionObject* obj) {
    if (obj && obj->getBroadphaseHandle())
        world->getPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), dispatcher.get());
}

// Stops tracking every trigger pair that contains this collider. With `later` the exits are handed
// to the caller, who must send them; without it they are sent here, after the erase, so callbacks
// already see the shortened list.
void PhysicsWorld::Backend::ExitTriggersOf(ColliderProxy& p, std::vector<TriggerPair>* later) {
    std::vector<TriggerPair> gone;
    auto ends = [&](const std::pair<PairKey, TriggerPair>& t) {
        if (t.first.first != p.order && t.first.second != p.order) return false;
        // Only a pair whose Enter was delivered is owed an Exit.
        if (t.second.entered) (later ? *later : gone).push_back(t.second);
        return true;
    };
    triggers.erase(std::remove_if(triggers.begin(), triggers.end(), ends), triggers.end());
    if (!later) SendExits(gone);
}

// Asks only that both colliders still exist, not that they are registered, so a collider that has
// just left the world can still be told of the exit.
void PhysicsWorld::Backend::SendExits(std::vector<TriggerPair>& exits) {
    for (TriggerPair& t : exits)
        if (t.a && t.b) SendTrigger(TriggerEvent::Exit, *t.a, *t.b);
}

// The list is sorted, so a binary search finds the key. Once it is gone, the next touch of that
// pair counts as new and sends OnCollisionEnter again.
void PhysicsWorld::Backend::ForgetContact(PairKey key) {
    auto it = std::lower_bound(contacts.begin(), contacts.end(), key);
    if (it != contacts.end() && *it == key) contacts.erase(it);
}

namespace {
// Needs a vector sorted by key. An absent key gives end(), not the insertion position that
// lower_bound returns.
template <class V>
auto FindPair(V& sorted, const PhysicsWorld::Backend::PairKey& key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const auto& e, const auto& k) { return e.first < k; });
    return it != sorted.end() && it->first == key ? it : sorted.end();
}
}  // namespace

// Runs every fixed step, so it works in kept vectors: a steady frame allocates nothing.
void PhysicsWorld::Backend::GatherAndDeliver() {
    EventScratch& x = eventScratch;
    if (x.inUse) return;  // a callback stepped the world again; its pairs come next step
    struct InUse {
        bool& flag;
        ~InUse() { flag = false; }
    };
    x.inUse = true;
    // Clears the flag on every way out, including an exception from a callback; a flag left set
    // would silence all later steps.
    const InUse inUse{x.inUse};
    x.triggersNow.clear();
    x.contactSamples.clear();

    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        // Classified afresh on each step, because triggers, parking and ignored pairs may have
        // changed since Bullet created the manifold.
        const PairKind kind = Classify(oa, ob);
        if (kind == PairKind::None) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Resolved per contact point, since one manifold may touch several parts of a compound
            // object and so yield several collider pairs.
            ColliderProxy* pa = ColliderOf(oa, pt.m_index0);
            ColliderProxy* pb = ColliderOf(ob, pt.m_index1);
            if (!pa || !pb || pa == pb) continue;
            const PairKey key = KeyOf(*pa, *pb);
            ColliderProxy* lo = pa->order < pb->order ? pa : pb;
            ColliderProxy* hi = lo == pa ? pb : pa;
            if (kind == PairKind::Trigger) {
                // Bullet also keeps points that are close but not touching; a trigger counts only
                // real penetration, a negative distance.
                if (pt.getDistance() >= 0) continue;
                // A cheap skip for consecutive points of one pair. Repeats further apart are
                // removed by the sort and unique below.
                if (!x.triggersNow.empty() && x.triggersNow.back().first == key) continue;
                TriggerPair t;
                t.a = lo->collider;
                t.b = hi->collider;
                x.triggersNow.emplace_back(key, std::move(t));
            } else {
                // Controllers get no collision callbacks. A gap of up to 0.01 still counts as
                // touching, so 0.005 is kept and 0.02 is dropped.
                if (pa->controller || pb->controller || pt.getDistance() > 0.01f) continue;
                // Bullet's normal points from body 1 towards body 0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                // After this the stored normal points from hi towards lo, whichever of them was
                // body 0.
                if (lo != pa) normal = -normal;
                // The running index records the gathering order; std::sort is not stable, so it
                // serves as the tie-break within a pair.
                ContactSample cs{key, x.contactSamples.size(), lo, hi, {}};
                cs.point.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cs.point.normal = normal;
                cs.point.separation = pt.getDistance();
                x.contactSamples.push_back(cs);
            }
        }
    }

    // Trigger transitions.
    auto byKey = [](const auto& l, const auto& r) { return l.first < r.first; };
    std::sort(x.triggersNow.begin(), x.triggersNow.end(), byKey);
    x.triggersNow.erase(std::unique(x.triggersNow.begin(), x.triggersNow.end(),
                                    [](const auto& l, const auto& r) { return l.first == r.first; }),
                        x.triggersNow.end());
    x.enters.clear();
    x.stays.clear();
    x.exits.clear();
    for (auto& [key, old] : triggers) {
        auto it = FindPair(x.triggersNow, key);
        if (it == x.triggersNow.end()) {
            if (old.entered) x.exits.push_back(old);
            continue;
        }
        // Carries delivery state over from the last step. A pair whose Enter was never delivered
        // stays false and is offered as an enter again.
        it->second.entered = old.entered;
    }
    // Keys are kept rather than iterators, because callbacks may erase entries from `triggers`
    // before their turn comes.
    for (auto& [key, t] : x.triggersNow) (t.entered ? x.stays : x.enters).push_back(key);
    // Swapped in before any callback runs, so that ExitTriggersOf, if called from one, edits the
    // current list.
    triggers.swap(x.triggersNow);
    x.triggersNow.clear();

    // Collision enters: pairs touching now that were not touching after the previous step.
    std::sort(x.contactSamples.begin(), x.contactSamples.end(),
              [](const auto& l, const auto& r) { return l.key != r.key ? l.key < r.key : l.seq < r.seq; });
    x.contactsNow.clear();
    x.newContacts.clear();
    // Each pass handles one run of equal keys as the range [i, end): for keys A, A, B the runs are
    // [0, 2) and [2, 3).
    for (size_t i = 0; i < x.contactSamples.size();) {
        size_t end = i + 1;
        while (end < x.contactSamples.size() && x.contactSamples[end].key == x.contactSamples[i].key) ++end;
        const ContactSample& first = x.contactSamples[i];
        x.contactsNow.push_back(first.key);
        // `contacts` still holds the previous step's keys here, so this test has to come before
        // the swap below.
        if (!std::binary_search(contacts.begin(), contacts.end(), first.key)) {
            auto velocityOf = [](const ColliderProxy& p) {
                // A collider without a body counts as standing still.
                return p.body ? FromBt(p.body->preStepVelocity) : Vector3(0);
            };
            NewContact nc{i, end, first.a->collider, first.b->collider};
            nc.velocityA = velocityOf(*first.a);
            nc.velocityB = velocityOf(*first.b);
            x.newContacts.push_back(std::move(nc));
        }
        i = end;
    }
    // The new list is sorted and free of repeats, because it took one key per run of sorted
    // samples. The binary searches here and in ForgetContact rely on that.
    contacts.swap(x.contactsNow);

    for (const PairKey& key : x.enters) {
        auto it = FindPair(triggers, key);
        if (it == triggers.end() || !Alive(it->second.a) || !Alive(it->second.b)) continue;
        // Set before the callback: if the callback makes the pair end through ExitTriggersOf, it
        // is already owed its Exit.
        it->second.entered = true;
        // Copies, because the callback may erase the entry that `it` points to.
        Ref<Collider> a = it->second.a, b = it->second.b;
        SendTrigger(TriggerEvent::Enter, *a, *b);
    }
    for (const PairKey& key : x.stays) {
        auto it = FindPair(triggers, key);
        if (it == triggers.end() || !it->second.entered || !Alive(it->second.a) || !Alive(it->second.b))
            continue;
        Ref<Collider> a = it->second.a, b = it->second.b;
        SendTrigger(TriggerEvent::Stay, *a, *b);
    }
    SendExits(x.exits);

    // The ranges in these records index contactSamples, which stays unchanged during callbacks
    // because a nested step returns at the inUse test.
    for (NewContact& nc : x.newContacts) {
        if (!Alive(nc.a) || !Alive(nc.b)) continue;
        // Filled in place: the records keep their contact lists' capacity from step to step.
        auto build = [&](Collision& c, Collider& self, Collider& other, Vector3 vSelf, Vector3 vOther,
                         bool flip) -> Collision& {
            c.collider = &other;
            c.rigidbody = BodyOf(other);
            c.gameObject = &other.gameObject();
            c.transform = &other.transform();
            // Velocity of the other as seen from self: self at 2 and other at -1 along x gives -3,
            // and the opposite call gives 3.
            c.relativeVelocity = vOther - vSelf;
            c.contacts.clear();
            for (size_t i = nc.begin; i < nc.end; ++i) {
                ContactPoint p = x.contactSamples[i].point;
                p.thisCollider = &self;
                p.otherCollider = &other;
                // The stored normal points towards a, so it is reversed for b; each side then gets
                // a normal that points towards itself.
                if (flip) p.normal = -p.normal;
                c.contacts.push_back(p);
            }
            return c;
        };
        const Collision& forA = build(x.collisionA, *nc.a, *nc.b, nc.velocityA, nc.velocityB, false);
        SendTo(*nc.a, "collision callback", [&](Component& c) { c.OnCollisionEnter(forA); });
        // Side a's callbacks may have removed either collider, so both are tested again before b's
        // record is built.
        if (!Alive(nc.a) || !Alive(nc.b)) continue;
        const Collision& forB = build(x.collisionB, *nc.b, *nc.a, nc.velocityB, nc.velocityA, true);
        SendTo(*nc.b, "collision callback", [&](Component& c) { c.OnCollisionEnter(forB); });
    }
}

// Records the choice by instance id first, so it holds even for colliders with no object in the
// world; the rest brings a live pair up to date at once.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Backend& be = *m_Backend;
    const int x = a.InstanceId(), y = b.InstanceId();
    const auto key = x < y ? std::make_pair(x, y) : std::make_pair(y, x);
    if (ignore)
        be.ignored.insert(key);
    else
        be.ignored.erase(key);
    // A collider either has a collision object of its own or is part of its body's, and either may
    // be missing.
    auto objectOf = [&](Collider& c) -> btCollisionObject* {
        ColliderProxy* p = be.ProxyOf(c);
        if (!p) return nullptr;
        if (p->object) return p->object.get();
        return p->body && p->body->rb ? p->body->rb.get() : nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (!oa || !ob || oa == ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
    btOverlappingPairCache* cache = be.world->getPairCache();
    // Wakes both objects, so that something asleep on top of the other reacts to the change
    // instead of hanging there.
    oa->activate(true);
    ob->activate(true);
    if (ignore) {
        cache->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(),
                                     be.dispatcher.get());
        // Without this the pair would still count as touching, and restoring it before the next
        // step would send no OnCollisionEnter.
        if (auto* pa = be.ProxyOf(a); pa)
            if (auto* pb = be.ProxyOf(b); pb) be.ForgetContact(KeyOf(*pa, *pb));
    } else if (be.Classify(oa, ob) != PairKind::None) {
        // Bullet only finds new pairs when something moves; hand it this one if they overlap.
        btVector3 alo, ahi, blo, bhi;
        oa->getCollisionShape()->getAabb(oa->getWorldTransform(), alo, ahi);
        ob->getCollisionShape()->getAabb(ob->getWorldTransform(), blo, bhi);
        if (TestAabbAgainstAabb2(alo, ahi, blo, bhi) &&
            !cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle()))
            cache->addOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle());
    }
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const {
    return m_Backend->Ignored(a, b);
}

}  // namespace eng
