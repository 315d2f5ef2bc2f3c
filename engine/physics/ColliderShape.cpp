/*
 * Folds a shape's fields into one hash, so descriptions can be compared by a single number, and
 * derives a capsule's inner segment.
 */
#include "engine/physics/ColliderShape.h"

#include <cstring>
#include <functional>

namespace eng {

namespace {
void Mix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
void MixFloat(std::size_t& h, float f) {
    std::uint32_t bits;
    // Hashing the bits means 0.0 and -0.0 count as different values.
    std::memcpy(&bits, &f, sizeof bits);
    Mix(h, bits);
}
}  // namespace

std::size_t ColliderShape::Hash() const {
    std::size_t h = static_cast<std::size_t>(kind) + 1;
    for (int i = 0; i < 3; ++i) MixFloat(h, halfExtents[i]);
    MixFloat(h, radius);
    MixFloat(h, height);
    Mix(h, static_cast<std::size_t>(axis));
    Mix(h, std::hash<const void*>()(mesh));
    Mix(h, std::hash<const void*>()(terrain));
    for (int i = 0; i < 3; ++i) MixFloat(h, scale[i]);
    Mix(h, dataVersion);
    return h;
}

Vector3 ColliderShape::CapsuleHalfSegment() const {
    Vector3 v(0);
    // Height 2 and radius 0.5 give 0.5 along the axis; a height below the diameter gives zero, a
    // sphere.
    v[axis >= 0 && axis < 3 ? axis : 1] = std::max(0.0f, height * 0.5f - radius);
    return v;
}

}  // namespace eng
