#pragma once
#include "engine/math/Math.h"

namespace eng {

enum class TouchPhase { Began = 0, Moved, Stationary, Ended, Canceled };

// One finger in this frame's snapshot. Positions are screen pixels with the origin at the bottom left.
struct Touch {
    int fingerId = -1;
    Vector2 position{0};
    Vector2 deltaPosition{0};  // since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace eng
