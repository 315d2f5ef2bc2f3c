#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Tavrin {

class Vector3Utils {
public:
    // Rotates by the transform's world rotation (no scale, no translation).
    static eng::Vector3 LocalToWorld(eng::Vector3 vector, const eng::Transform& transform);
    // Rotates by the inverse of the transform's world rotation.
    static eng::Vector3 WorldToLocal(eng::Vector3 vector, const eng::Transform& transform);
    // Each component c becomes c × (1 + a random amount in [-jit, +jit] of its axis).
    static eng::Vector3 JitterVector(eng::Vector3 vector, float xJit, float yJit, float zJit);
};

}  // namespace Tavrin
