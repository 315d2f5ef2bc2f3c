#pragma once
#include "engine/math/Math.h"

namespace eng {

// Lines for looking at what the code does (rays, sweeps). Kept for `duration` seconds of game time
// (0: one frame); recorded always, drawn when the render system's debug lines are switched on.
class Debug {
public:
    static void DrawLine(Vector3 a, Vector3 b, Color color = Color::White(), float duration = 0);
    static void DrawRay(Vector3 origin, Vector3 direction, Color color = Color::White(), float duration = 0);
};

}  // namespace eng
