#pragma once
#include "engine/math/Math.h"

namespace eng {

struct FrameData;

// Gives shadow maps to the spot lights of a frame that ask for one, the most important first: the
// brighter and the nearer the viewer, the more a light's shadows show. At most `maxMaps` (clamped to
// kMaxShadowMaps); the rest light without shadows. Allocation-free.
void SelectShadows(FrameData& frame, Vector3 viewer, int maxMaps, int resolution);

}  // namespace eng
