#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace eng {

enum class NavPathStatus { Complete = 0, Partial = 1, Invalid = 2 };

// A path over the nav mesh: the straightened corners from start to end.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vector3> corners;
    float Length() const {
        float d = 0;
        for (size_t i = 1; i < corners.size(); ++i) d += glm::length(corners[i] - corners[i - 1]);
        return d;
    }
};

// The nearest point on the mesh to a query point.
struct NavHit {
    Vector3 position{0};
    float distance = 0;
};

}  // namespace eng
