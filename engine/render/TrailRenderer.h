#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace eng {

// A ribbon behind a moving object (thrown bolts): points are dropped while `emitting` and fade out
// after `time` seconds; the ribbon narrows from `width` to `endWidth` and blends from `color` to
// `endColor` along its length. It faces the camera.
class TrailRenderer : public Component {
public:
    static void Describe(TypeBuilder<TrailRenderer>& d);
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other);

    bool emitting = true;
    float time = 5;
    float width = 0.1f;
    float endWidth = 0;
    Color color = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool additive = false;

    void Clear() { m_Points.clear(); }

    struct Point {
        Vector3 position;
        float born;
    };
    const std::deque<Point>& Points() const { return m_Points; }

    void OnEnable() override;
    void OnDisable() override;

    // Render side, once per frame at `now` (game time): drops old points, adds the current position.
    void Sample(float now);

private:
    std::deque<Point> m_Points;
};

}  // namespace eng
