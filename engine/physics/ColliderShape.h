#pragma once
#include <cstddef>

#include "engine/math/Math.h"

namespace eng {

class TriangleMesh;
class Terrain;

// A collider's geometry in world units (object scale applied), placed by the collider's pose.
// Plain data, so that the backend and the exact query code read the same description.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Mesh, ConvexMesh, Terrain };
    Kind kind = Kind::None;
    Vector3 halfExtents{0};  // box
    float radius = 0;        // sphere, capsule
    float height = 0;        // capsule, caps included
    int axis = 1;            // capsule: 0 x, 1 y, 2 z
    const TriangleMesh* mesh = nullptr;
    const Terrain* terrain = nullptr;
    Vector3 scale{1};          // mesh vertices
    unsigned dataVersion = 0;  // mesh or terrain contents

    std::size_t Hash() const;
    // Segment between the capsule's cap centres, in the shape's own frame.
    Vector3 CapsuleHalfSegment() const;
};

}  // namespace eng
