// The character controller's move: a lift by the step offset, a slide along the walls, then the
// way down again, each pass made of Bullet sweeps of the capsule grown by the skin width.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using namespace bullet;

namespace {

constexpr float kBackOff = 0.002f;     // left between the grown capsule and what it hit
constexpr float kGroundProbe = 0.01f;  // ground this close still counts as touched
constexpr int kSlideIterations = 4;
const Vector3 kUp(0, 1, 0);

bool IsUnder(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

struct Mover {
    PhysicsWorld::Backend& be;
    ColliderProxy& self;
    CharacterController& cc;
    PartFilter accept;
    float cosLimit = 0;
    std::vector<ControllerHit>* hits = nullptr;  // of the attempt under way
    CollisionFlags flags = CollisionFlags::None;

    QueryHit Sweep(Vector3 from, Vector3 to) const {
        return CastShape(be, *self.sweepShape, from, to, accept);
    }

    void Record(const QueryHit& h, Vector3 dir, float length) {
        ControllerHit hit;
        hit.controller = &cc;
        hit.collider = h.proxy->collider;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir;
        hit.moveLength = length;
        hits->push_back(hit);
    }

    bool Walkable(Vector3 n) const { return n.y >= cosLimit - 1e-4f; }

    // Whether the contact lies on a face (its normal is the face's), not on an edge or corner.
    bool OnFace(const QueryHit& h) const {
        if (h.normal.y > 0.999f) return true;
        const QueryHit face = CastRay(be, h.point + h.normal * 0.05f, -h.normal, 0.1f, accept);
        return face.hit && glm::dot(face.normal, h.normal) > 0.995f;
    }

    // A contact on an edge has a leaning normal; the faces just beside the contact tell whether
    // it is ground (the top of a step) or not (a steep slope).
    bool WalkableAt(const QueryHit& h) const {
        if (Walkable(h.normal)) return true;
        Vector3 across(h.normal.x, 0, h.normal.z);
        const float len = glm::length(across);
        if (len < 1e-4f) return false;
        across /= len;
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 origin = h.point + across * (0.02f * side) + kUp * 0.05f;
            const QueryHit below = CastRay(be, origin, -kUp, 0.1f, accept);
            if (below.hit && below.point.y >= h.point.y - 0.03f && Walkable(below.normal)) return true;
        }
        return false;
    }

    // Moves along `motion`; returns the distance covered.
    float Straight(Vector3& pos, Vector3 dir, float length, QueryHit* hitOut, float minMove = 0) {
        if (length <= 0) return 0;
        const QueryHit h = Sweep(pos, pos + dir * length);
        if (!h.hit) {
            pos += dir * length;
            return length;
        }
        const float d = std::clamp(h.distance - kBackOff, minMove, length);
        pos += dir * d;
        if (hitOut) *hitOut = h;
        return d;
    }

    void Slide(Vector3& pos, Vector3 motion) {
        const float total = glm::length(motion);
        if (total < 1e-6f) return;
        const Vector3 wanted = motion / total;
        Vector3 remaining = motion;
        Vector3 prevNormal(0);
        bool havePrev = false;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = glm::length(remaining);
            if (len < 1e-5f) break;
            const Vector3 dir = remaining / len;
            QueryHit h;
            const float moved = Straight(pos, dir, len, &h);
            if (!h.hit) break;
            flags |= CollisionFlags::Sides;
            Record(h, dir, moved);
            Vector3 n = h.normal;
            if (!Walkable(n) || !OnFace(h)) {
                // Too steep to climb: a wall, whatever its lean.
                n.y = 0;
                const float l = glm::length(n);
                n = l > 1e-4f ? n / l : -dir;
            }
            remaining = dir * (len - moved);
            remaining -= n * glm::dot(remaining, n);
            if (havePrev && glm::dot(remaining, prevNormal) < 0) {
                // Pinched between two planes: only the crease between them is left.
                Vector3 crease = glm::cross(prevNormal, n);
                const float cl = glm::length(crease);
                remaining = cl > 1e-4f ? (crease / cl) * glm::dot(remaining, crease / cl) : Vector3(0);
            }
            if (glm::dot(remaining, wanted) <= 0) break;
            prevNormal = n;
            havePrev = true;
        }
    }

    struct Outcome {
        Vector3 pos;
        CollisionFlags flags;
        const std::vector<ControllerHit>* hits;
        bool downHit = false, downWalkable = true;
        float contactY = 0;  // where it stands
    };

    // Records the hits in `buffer`, which the outcome then refers to.
    Outcome Attempt(Vector3 start, Vector3 motion, float step, std::vector<ControllerHit>& buffer) {
        flags = CollisionFlags::None;
        buffer.clear();
        hits = &buffer;
        Vector3 pos = start;
        const float vertical = motion.y;
        const Vector3 side(motion.x, 0, motion.z);
        const float up = std::max(vertical, 0.0f);

        // Up: the rise asked for plus the step offset.
        float lifted = 0;
        if (up + step > 0) {
            QueryHit h;
            lifted = Straight(pos, kUp, up + step, &h);
            if (h.hit) {
                Record(h, kUp, lifted);
                if (lifted < up - 1e-4f) flags |= CollisionFlags::Above;
            }
        }
        const float stepUsed = std::max(0.0f, lifted - up);

        // Sideways.
        Slide(pos, side);

        // Down: back over the step, plus the fall asked for; probe a little further for ground.
        Outcome out;
        const float down = stepUsed + std::max(-vertical, 0.0f);
        const float probe = std::max(down, 0.0f) + kGroundProbe;
        const QueryHit h = Sweep(pos, pos - kUp * probe);
        if (h.hit) {
            const float d = std::clamp(h.distance - kBackOff, -kBackOff, down);
            pos -= kUp * d;
            flags |= CollisionFlags::Below;
            Record(h, -kUp, std::max(d, 0.0f));
            out.downHit = true;
            out.downWalkable = WalkableAt(h);
            out.contactY = h.point.y;
        } else {
            pos -= kUp * down;
        }
        out.pos = pos;
        out.flags = flags;
        out.hits = &buffer;
        return out;
    }
};

bool HitAbove(const Mover::Outcome& out, float height) {
    for (const ControllerHit& h : *out.hits)
        if (h.point.y > height - 0.01f) return true;
    return false;
}

// Pushes the capsule out of whatever overlaps it (moved into it, or it was put there).
void Recover(PhysicsWorld::Backend& be, ColliderProxy& self, const PartFilter& accept, Vector3& centre,
             float skin) {
    struct Contacts : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        const btCollisionObject* own = nullptr;
        const PartFilter* accept = nullptr;
        std::vector<std::pair<ColliderProxy*, std::pair<float, Vector3>>>* deepest = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (obj == probe || obj == own) return false;
            // Only what the move may be pushed out of gets a contact test (tests against bodies
            // allocate in Bullet).
            bool wanted = false;
            ForEachPart(obj, [&](const Part& part) { wanted = wanted || (*accept)(*part.proxy); });
            return wanted;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            const bool weAreA = w0->getCollisionObject() == probe;
            ColliderProxy* p = weAreA ? ColliderOf(w1->getCollisionObject(), index1)
                                      : ColliderOf(w0->getCollisionObject(), index0);
            if (!p || !(*accept)(*p)) return 0;
            const float depth = -cp.getDistance();
            if (depth <= 1e-4f) return 0;
            Vector3 n = FromBt(cp.m_normalWorldOnB);
            if (!weAreA) n = -n;
            auto it =
                std::find_if(deepest->begin(), deepest->end(), [p](const auto& e) { return e.first == p; });
            if (it == deepest->end()) {
                deepest->emplace_back(p, std::make_pair(depth, n));
            } else if (depth > it->second.first) {
                it->second = {depth, n};
            }
            return 0;
        }
    };
    for (int i = 0; i < 4; ++i) {
        self.probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
        Contacts cb;
        cb.probe = self.probe.get();
        cb.own = self.object.get();
        cb.accept = &accept;
        be.deepest.clear();
        cb.deepest = &be.deepest;
        be.world->contactTest(self.probe.get(), cb);
        if (be.deepest.empty()) return;
        Vector3 push(0);
        for (auto& [p, d] : be.deepest) push += d.second * (d.first + 0.5f * skin + 0.001f);
        centre += push;
    }
}

}  // namespace

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, Vector3 motion,
                                            std::vector<ControllerHit>& hitsOut, Vector3& displacement) {
    displacement = Vector3(0);
    Backend& be = *m_Backend;
    ColliderProxy* self = be.ProxyOf(cc);
    if (!self || !self->object) return CollisionFlags::None;
    be.RefreshShape(*self);
    be.Sync(false);         // also sends any trigger exits the refresh caused
    self = be.ProxyOf(cc);  // a callback may have switched the controller off
    if (!self || !self->object) return CollisionFlags::None;

    const float r = cc.WorldRadius();
    const float h = std::max(cc.WorldHeight(), 2 * r);
    const float skin = std::max(cc.skinWidth, 0.0f);
    const float cyl = h - 2 * r;
    if (self->sweepRadius != r + skin || self->sweepCylinder != cyl || !self->sweepShape) {
        self->sweepShape = std::make_unique<btCapsuleShape>(r + skin, cyl);
        self->sweepRadius = r + skin;
        self->sweepCylinder = cyl;
        // The overlap probe reaches half-way into the skin, so ordinary moves never trip it.
        self->probe = std::make_unique<btCollisionObject>();
        self->probeShape = std::make_unique<btCapsuleShape>(r + 0.5f * skin, cyl);
        self->probe->setCollisionShape(self->probeShape.get());
        self->seenWorldChanges = ~0u;
    }

    const GameObject& own = cc.gameObject();
    const auto accept = [&be, self, &own](const ColliderProxy& p) {
        return &p != self && !p.trigger && !IsUnder(p.collider->gameObject(), own) &&
               !be.Ignored(*self->collider, *p.collider);
    };

    Transform& t = cc.transform();
    const Vector3 pivot = t.Position();
    const Vector3 start = cc.WorldCenter();
    Vector3 centre = start;
    if (self->movedVersion != t.ChainVersion() || self->seenWorldChanges != be.worldChanges)
        Recover(be, *self, accept, centre, skin);

    Mover mover{be, *self, cc, accept};
    mover.cosLimit = std::cos(Mathf::Clamp(cc.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const bool wasGrounded = cc.IsGrounded();
    const Vector3 side(motion.x, 0, motion.z);
    const bool moving = glm::length(motion) >= std::max(cc.minMoveDistance, 0.0f);
    const Vector3 request = moving ? motion : Vector3(0);
    const float step =
        (wasGrounded && glm::length(side) > 1e-6f && moving) ? std::max(cc.stepOffset, 0.0f) : 0;

    Mover::Outcome out = mover.Attempt(centre, request, step, be.moveHits[0]);
    // Lifted by the step offset onto something too steep to stand on, or onto an edge higher than
    // a step: do it again without the lift.
    const float feet = centre.y - (0.5f * cyl + r + skin);
    if (step > 0 && out.downHit && out.pos.y > centre.y + 1e-4f &&
        (!out.downWalkable || out.contactY > feet + step + 0.01f)) {
        out = mover.Attempt(centre, request, 0, be.moveHits[1]);
    } else if (step > 0 && (out.flags & CollisionFlags::Sides) &&
               HitAbove(out, centre.y + 0.5f * cyl + r + skin)) {
        // The lift raised the head into a lintel or a low ceiling ahead (a doorway, a crawlspace)
        // that the capsule may pass unlifted: keep whichever gets further along. Only a touch above
        // the unlifted head can be such a thing; walls are touched lower and need no second try.
        Mover::Outcome flat = mover.Attempt(centre, request, 0, be.moveHits[1]);
        const Vector3 along = glm::normalize(side);
        if (glm::dot(flat.pos - centre, along) > glm::dot(out.pos - centre, along) + 1e-4f) out = flat;
    }

    displacement = out.pos - start;
    t.SetPosition(pivot + displacement);

    // The controller's own object follows at once, so rays cast next see it where it is.
    be.UpdatePose(*self);
    self->version = t.ChainVersion();
    self->movedVersion = self->version;
    self->seenWorldChanges = be.worldChanges;
    hitsOut.assign(out.hits->begin(), out.hits->end());
    return out.flags;
}

}  // namespace eng
