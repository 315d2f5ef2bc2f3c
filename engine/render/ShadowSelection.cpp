/*
 * Picks which spot lights of a frame get a shadow map and builds the view each map is drawn from.
 * The first pass scores every candidate and keeps the best in a small sorted array on the stack;
 * the second fills one ShadowView per winner and links light and view by index in both directions.
 * Lights left out keep a shadow index of -1.
 */
#include "engine/render/ShadowSelection.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderFrame.h"

namespace eng {
namespace {

// A white light of range 10 scores 10 / (1 + 4) = 2 from 4 metres away. From 14 metres the viewer
// is 4 beyond its reach, and it scores 10 / (1 + 14 + 8), about 0.43.
float Importance(const FrameLight& l, Vector3 viewer) {
    const Vector3 c = l.color;
    const float luminance = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
    const float d = glm::length(l.position - viewer);
    // A light whose reach ends well before the viewer still throws shadows they see, but fainter ones.
    const float beyond = std::max(0.0f, d - l.range);
    return luminance * l.range / (1 + d + 2 * beyond);
}

}  // namespace

void SelectShadows(FrameData& frame, Vector3 viewer, int maxMaps, int resolution) {
    frame.shadowCount = 0;
    const int limit = std::clamp(maxMaps, 0, kMaxShadowMaps);
    float scores[kMaxShadowMaps];
    int chosen[kMaxShadowMaps];
    int n = 0;
    for (int i = 0; i < static_cast<int>(frame.lights.size()); ++i) {
        FrameLight& l = frame.lights[static_cast<size_t>(i)];
        l.shadow = -1;
        if (!l.castsShadows || l.type != 0 || limit == 0) continue;
        const float score = Importance(l, viewer);
        if (score <= 0) continue;
        // Insertion into a list sorted from high to low. With a limit of 2 and scores 5, 3, 4, the
        // 4 takes slot 1 and the 3 drops out. Equal scores keep the earlier light ahead.
        int at = n;
        while (at > 0 && scores[at - 1] < score) --at;
        if (at >= limit) continue;
        for (int k = std::min(n, limit - 1); k > at; --k) {
            scores[k] = scores[k - 1];
            chosen[k] = chosen[k - 1];
        }
        scores[at] = score;
        chosen[at] = i;
        n = std::min(n + 1, limit);
    }
    for (int s = 0; s < n; ++s) {
        FrameLight& l = frame.lights[static_cast<size_t>(chosen[s])];
        const float halfAngle = std::acos(std::clamp(l.cosOuter, -1.0f, 1.0f));
        // A cosOuter of 0.866 is a half angle of 30 degrees, so a view of 60. The cap of 3 radians
        // stays below pi, where the tangent used below would blow up.
        const float fov = std::clamp(2 * halfAngle, 0.01f, 3.0f);
        const float nearPlane = std::clamp(l.range * 0.005f, 0.02f, 0.2f);
        // For a light pointing almost straight up or down, the y axis would be nearly parallel to
        // the view direction and lookAt could not derive a sideways axis from it.
        const Vector3 up = std::abs(l.direction.y) > 0.99f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        ShadowView& v = frame.shadows[static_cast<size_t>(s)];
        v.light = chosen[s];
        v.viewProj = glm::perspectiveLH_NO(fov, 1.0f, nearPlane, std::max(l.range, nearPlane * 2)) *
                     glm::lookAtLH(l.position, l.position + l.direction, up);
        // Width covered by one texel at one metre from the light: 60 degrees over 1024 texels
        // gives about 0.0011 metres.
        v.texelPerMetre = 2 * std::tan(fov * 0.5f) / static_cast<float>(std::max(1, resolution));
        l.shadow = s;
    }
    frame.shadowCount = n;
}

}  // namespace eng
