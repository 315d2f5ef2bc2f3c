/*
 * Turns vectors between a transform's local axes and world axes, and varies vectors at random,
 * without keeping any state.
 */
#include "game/core/Vector3Utils.h"

#include "engine/core/Random.h"

namespace Tavrin {

eng::Vector3 Vector3Utils::LocalToWorld(eng::Vector3 vector, const eng::Transform& transform) {
    return transform.Rotation() * vector;
}

eng::Vector3 Vector3Utils::WorldToLocal(eng::Vector3 vector, const eng::Transform& transform) {
    return glm::inverse(transform.Rotation()) * vector;
}

eng::Vector3 Vector3Utils::JitterVector(eng::Vector3 vector, float xJit, float yJit, float zJit) {
    // The jitter is relative: 10 with a jitter of 0.1 lands between 9 and 11, and a zero component
    // stays zero.
    return {vector.x * (1 + eng::Random::Range(-xJit, xJit)),
            vector.y * (1 + eng::Random::Range(-yJit, yJit)),
            vector.z * (1 + eng::Random::Range(-zJit, zJit))};
}

}  // namespace Tavrin
