#pragma once
#include <cmath>

#include "engine/math/Math.h"

namespace Tavrin {

class MATH_UTILS {
public:
    // Every component that is not a number becomes 0.
    static eng::Vector3 GetNaNSafeVector3(eng::Vector3 v) {
        for (int i = 0; i < 3; ++i)
            if (std::isnan(v[i])) v[i] = 0;
        return v;
    }
};

}  // namespace Tavrin
