/*
 * Moves an upright capsule through the physics world and reports what it hit. Move checks its
 * input, lets PhysicsWorld work out the motion, stores the resulting flags and velocity, then
 * calls OnControllerHit on the object's components. Those callbacks may call Move again or destroy
 * the controller, so the end of Move works from locals and Ref handles. The capsule's size follows
 * the object's scale but not its rotation.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Flags, velocity, the warning latch and the hit list aren't copied, so a duplicate starts with no
// move behind it.
CharacterController::CharacterController(const CharacterController& o)
    : Collider(o),
      slopeLimit(o.slopeLimit),
      stepOffset(o.stepOffset),
      skinWidth(o.skinWidth),
      minMoveDistance(o.minMoveDistance),
      radius(o.radius),
      height(o.height),
      center(o.center) {}

void CharacterController::Describe(TypeBuilder<CharacterController>& d) {
    d.Inherit<Collider>();
    d.Field("slopeLimit", &CharacterController::slopeLimit);
    d.Field("stepOffset", &CharacterController::stepOffset);
    d.Field("skinWidth", &CharacterController::skinWidth);
    d.Field("minMoveDistance", &CharacterController::minMoveDistance);
    d.Field("radius", &CharacterController::radius);
    d.Field("height", &CharacterController::height);
    d.Field("center", &CharacterController::center);
}

float CharacterController::WorldRadius() const {
    const Vector3 s = glm::abs(transform().LossyScale());
    // The lower limit keeps a zero radius or scale from giving a degenerate capsule.
    return std::max(std::fabs(radius) * std::max(s.x, s.z), 1e-3f);
}

float CharacterController::WorldHeight() const {
    return std::max(std::fabs(height) * std::fabs(transform().LossyScale().y), 2 * WorldRadius());
}

Vector3 CharacterController::WorldCenter() const {
    return transform().TransformPoint(center);
}

void CharacterController::SetHeight(float h) {
    height = h;
    // The capsule's bottom lands at local y 0: h = 1.2 puts the centre at 0.6, replacing any other
    // centre height.
    center.y = h * 0.5f;
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = 1;
    s.radius = WorldRadius();
    s.height = WorldHeight();
    return s;
}

// The capsule stays upright whatever the object's rotation.
void CharacterController::WorldPose(Vector3& position, Quaternion& rotation) const {
    position = WorldCenter();
    rotation = Quat::Identity();
}

Vector3 CharacterController::ClosestPoint(Vector3 point) const {
    const ColliderShape s = Shape();
    const Vector3 c = WorldCenter(), h = s.CapsuleHalfSegment();
    const Vector3 q = geom::ClosestOnSegment(point, c - h, c + h);
    const Vector3 d = point - q;
    const float len = glm::length(d);
    return len <= s.radius ? point : q + d * (s.radius / len);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Error("{}: character controller asked to move by {}; not moved", gameObject().Path(),
                   ToString(motion));
        // A rejected move leaves flags and velocity as the previous one set them.
        return m_Flags;
    }
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || !IsRegistered()) {
        if (!m_WarnedInactive)
            Log::Warning("{}: Move on a character controller that is disabled or inactive",
                         gameObject().Path());
        m_WarnedInactive = true;
        return CollisionFlags::None;
    }
    // Taking the list leaves m_Hits free for a nested Move, which would otherwise refill the
    // vector being walked below.
    std::vector<ControllerHit> hits = std::move(m_Hits);
    hits.clear();
    Vector3 displacement(0);
    m_Flags = world->MoveController(*this, motion, hits, displacement);
    const float dt = Time::Delta();
    m_Velocity = dt > 0 ? displacement / dt : Vector3(0);

    // Copied because the early return for a destroyed controller can't read the member.
    const CollisionFlags flags = m_Flags;
    Ref<CharacterController> me(this);
    Ref<GameObject> self(&gameObject());
    for (const ControllerHit& hit : hits) {
        Ref<Collider> other(hit.collider);
        // The size and both handles are checked again on each pass, since a callback may remove
        // components or destroy either object.
        for (size_t i = 0; self && other && i < self->Components().size(); ++i) {
            Component* c = self->Components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            try {
                c->OnControllerHit(hit);
            } catch (const std::exception& e) {
                Log::Error("{}: OnControllerHit failed: {}", self->Path(), e.what());
            }
        }
    }
    if (!me) return flags;  // a callback destroyed this controller outright
    m_Hits = std::move(hits);
    // If a callback moved the controller again, these are that later move's flags.
    return m_Flags;
}

ENG_REGISTER_TYPE(CharacterController, "eng::CharacterController");

}  // namespace eng
