#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Light;
template <class T>
class TypeBuilder;
}  // namespace eng

// A faulty lamp: the light on this object jumps to a random intensity after each random pause.
class QT_LightBlink : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<QT_LightBlink>& d);

    float MinTime = 0;
    float MaxTime = 0.005f;
    float MinIntensity = 0;
    float MaxIntensity = 4;
    bool BlinkOn = true;
    float pauseTime = 0;

    void OnCreate() override;
    void OnUpdate() override;

    // Counts `pause` down by `dt`; on expiry draws a new pause and returns true with a new `intensity`.
    static bool Flicker(float& pause, float& intensity, float dt, float minTime, float maxTime,
                        float minIntensity, float maxIntensity);

private:
    eng::Ref<eng::Light> m_Light;
};
