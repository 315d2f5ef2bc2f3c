#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class ParticleSystem;
class Texture;

// Turns a system's live particles into the triangles of one dynamic batch: billboards turned to the
// camera (with their spin) or quads stretched along the velocity, each showing its flipbook frame.
class ParticleGeometry {
public:
    struct View {
        Vector3 position{0};  // the camera
        Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    };
    // Appends the batch to the pass (nothing when the system has no particles); `fallback` is the
    // texture of systems that name none.
    // Lit systems are shaded by the frame's lights (its ambient, exposure and tone curve too).
    static void Append(const ParticleSystem& system, const View& view, const Texture* fallback,
                       const FrameData& frame, CameraPass& pass);
    // The light reaching a point, as the screen shows it on a white surface facing it (0..1 sRGB).
    static Vector3 LightAt(const FrameData& frame, Vector3 point);
    // The texture rectangle of a flipbook frame: min (x, y) and max (z, w), frame 0 at the top left.
    static Vector4 FrameRect(int frame, int columns, int rows);
};

}  // namespace eng
