#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace eng {

// Upright capsule moved by Move() with collide-and-slide against the world. It keeps skinWidth
// away from what it touches, climbs steps up to stepOffset and slopes up to slopeLimit, and
// treats steeper ground as a wall. Triggers never block it, but it enters them. Setting its
// transform teleports it.
class CharacterController : public Collider {
public:
    CharacterController() = default;
    CharacterController(const CharacterController& other);
    static void Describe(TypeBuilder<CharacterController>& d);

    float slopeLimit = 45;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0;
    float radius = 0.5f;
    float height = 2;
    Vector3 center{0, 1, 0};

    CollisionFlags Move(Vector3 motion);
    CollisionFlags Flags() const { return m_Flags; }
    bool IsGrounded() const { return (m_Flags & CollisionFlags::Below) != 0; }
    // Displacement of the last move divided by the frame time.
    Vector3 Velocity() const { return m_Velocity; }
    // Changes the height keeping the feet where they are (the centre follows).
    void SetHeight(float h);
    void SetCenter(Vector3 c) { center = c; }

    bool IsStatic() const override { return false; }
    ColliderShape Shape() const override;
    void WorldPose(Vector3& position, Quaternion& rotation) const override;
    void CollectTriangles(std::vector<Vector3>&, std::vector<int>&) const override {}
    Vector3 ClosestPoint(Vector3 point) const override;

    // Capsule dimensions in world units.
    float WorldRadius() const;
    float WorldHeight() const;
    Vector3 WorldCenter() const;

private:
    CollisionFlags m_Flags = CollisionFlags::None;
    Vector3 m_Velocity{0};
    bool m_WarnedInactive = false;
    // The last move's hits, kept for the capacity; a move made from a hit callback brings its own.
    std::vector<ControllerHit> m_Hits;
};

}  // namespace eng
