#pragma once
#include "engine/math/Math.h"

namespace eng {

struct FrameData;

// Gives the six-sided shadow map to the point light of the frame that asks for one and matters most
// (brighter, nearer the viewer); the others light without shadows. Allocation-free.
void SelectPointShadow(FrameData& frame, Vector3 viewer, bool allowed, int resolution);

// The six views' field of view: a little over a right angle, so that the filter's taps at a side's
// edge still fall inside that side.
inline constexpr float kPointShadowFov = 95.0f;

}  // namespace eng
