/*
 * Gives the light a new random intensity whenever a countdown expires, and holds it in between.
 * Switching BlinkOn off freezes both the countdown and the last intensity.
 */
#include "game/world/QT_LightBlink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"

void QT_LightBlink::Describe(eng::TypeBuilder<QT_LightBlink>& d) {
    d.Field("MinTime", &QT_LightBlink::MinTime);
    d.Field("MaxTime", &QT_LightBlink::MaxTime);
    d.Field("MinIntensity", &QT_LightBlink::MinIntensity);
    d.Field("MaxIntensity", &QT_LightBlink::MaxIntensity);
    d.Field("BlinkOn", &QT_LightBlink::BlinkOn);
    d.Field("pauseTime", &QT_LightBlink::pauseTime);
}

bool QT_LightBlink::Flicker(float& pause, float& intensity, float dt, float minTime, float maxTime,
                            float minIntensity, float maxIntensity) {
    pause -= dt;
    if (pause > 0) return false;
    pause = eng::Random::Range(minTime, maxTime);
    intensity = eng::Random::Range(minIntensity, maxIntensity);
    return true;
}

void QT_LightBlink::OnCreate() {
    m_Light.Reset(gameObject().GetComponent<eng::Light>());
}

void QT_LightBlink::OnUpdate() {
    if (!BlinkOn) return;
    float intensity = 0;
    if (!Flicker(pauseTime, intensity, eng::Time::Delta(), MinTime, MaxTime, MinIntensity, MaxIntensity))
        return;
    if (eng::Light* light = m_Light.get()) light->intensity = intensity;
}

ENG_REGISTER_TYPE(QT_LightBlink, "QT_LightBlink");
