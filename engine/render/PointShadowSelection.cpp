/*
 * Scores the frame's shadow-casting lights of type 2 and fills the frame's point shadow data for
 * the winner: six view-projections and the texel size. With no winner the index stays -1.
 */
#include "engine/render/PointShadowSelection.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderFrame.h"

namespace eng {

void SelectPointShadow(FrameData& frame, Vector3 viewer, bool allowed, int resolution) {
    frame.pointShadow.light = -1;
    if (!allowed) return;
    int best = -1;
    float bestScore = 0;
    for (int i = 0; i < static_cast<int>(frame.lights.size()); ++i) {
        const FrameLight& l = frame.lights[static_cast<size_t>(i)];
        if (!l.castsShadows || l.type != 2) continue;
        const float luminance = 0.2126f * l.color.x + 0.7152f * l.color.y + 0.0722f * l.color.z;
        const float d = glm::length(l.position - viewer);
        // With a range of 10, a light 4 m away scores 2 times its luminance; at 12 m the extra
        // term beyond the range cuts that to about 0.59.
        const float score = luminance * l.range / (1 + d + 2 * std::max(0.0f, d - l.range));
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0) return;
    FrameLight& l = frame.lights[static_cast<size_t>(best)];
    const float nearPlane = std::clamp(l.range * 0.005f, 0.02f, 0.1f);
    const Matrix4 projection = glm::perspectiveLH_NO(kPointShadowFov * Mathf::Deg2Rad, 1.0f, nearPlane,
                                                     std::max(l.range, nearPlane * 2));
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        // The up vector must not be parallel to the view axis, so the vertical sides use z.
        const Vector3 up = std::abs(axes[f].y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        frame.pointShadow.viewProj[static_cast<size_t>(f)] =
            projection * glm::lookAtLH(l.position, l.position + axes[f], up);
    }
    frame.pointShadow.light = best;
    // The width seen at one metre over the resolution: about 2.18 / 1024 = 0.0021.
    frame.pointShadow.texelPerMetre =
        2 * std::tan(kPointShadowFov * 0.5f * Mathf::Deg2Rad) / static_cast<float>(std::max(1, resolution));
    l.shadow = kPointShadowSlot;
}

}  // namespace eng
