#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class CharacterController;
class Collider;
class GameObject;
class RigidBody;
class Transform;

// Which sides of a character controller touched something during its last move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// Gives an int so that `if (flags & CollisionFlags::Below)` reads naturally.
constexpr int operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<int>(a) & static_cast<int>(b);
}

struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};  // points towards the receiving side
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;
};

// Handed to OnCollisionEnter; every field describes the other side.
struct Collision {
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;
};

// Handed to OnControllerHit, once per contact made while a controller moves.
struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point{0};
    Vector3 normal{0};
    Vector3 moveDirection{0};
    float moveLength = 0;

    GameObject* gameObject() const;
    RigidBody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace eng
