/*
 * Sets the lamp's intensity every update, either to the value saved at creation or to a flickering
 * one while the ghost is in range. The random timing comes from QT_LightBlink::Flicker, with the
 * state kept here.
 */
#include "game/world/QT_LightBlinkTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "game/world/QT_LightBlink.h"

namespace {
constexpr float kMaxDrop = 3;          // metres below the lamp
constexpr float kMaxDistanceSq = 400;  // 20 m
}  // namespace

void QT_LightBlinkTrigger::Describe(eng::TypeBuilder<QT_LightBlinkTrigger>& d) {
    d.Field("MinTime", &QT_LightBlinkTrigger::MinTime);
    d.Field("MaxTime", &QT_LightBlinkTrigger::MaxTime);
    d.Field("MinIntensity", &QT_LightBlinkTrigger::MinIntensity);
    d.Field("MaxIntensity", &QT_LightBlinkTrigger::MaxIntensity);
    d.Field("m_HatMan", &QT_LightBlinkTrigger::m_HatMan);
}

// The steady intensity is read from the light here, before OnUpdate starts overwriting it.
void QT_LightBlinkTrigger::OnCreate() {
    m_Light.Reset(gameObject().GetComponent<eng::Light>());
    if (eng::Light* light = m_Light.get()) m_Intensity = light->intensity;
    m_CurIntensity = m_Intensity;
}

void QT_LightBlinkTrigger::OnStart() {
    // Replaces any reference loaded from the scene.
    m_HatMan.Reset(eng::GameObject::Find("GameObjectHatman"));
}

// A lamp at height 5 reacts to a ghost at 3 but not at 1.5, where the drop is 3.5. The distance
// includes the drop: 2 down and 19 sideways gives 365, which is under 400.
bool QT_LightBlinkTrigger::GhostBelow(const eng::Vector3& lamp, const eng::Vector3& ghost) {
    const float drop = lamp.y - ghost.y;
    const eng::Vector3 d = lamp - ghost;
    return drop > 0 && drop < kMaxDrop && glm::dot(d, d) < kMaxDistanceSq;
}

void QT_LightBlinkTrigger::OnUpdate() {
    eng::Light* light = m_Light.get();
    if (!light) return;
    eng::GameObject* ghost = m_HatMan.get();
    if (!ghost || !ghost->ActiveInHierarchy() ||
        !GhostBelow(transform().Position(), ghost->transform().Position())) {
        light->intensity = m_Intensity;
        return;
    }
    // The result can be ignored, because m_CurIntensity keeps its value until the next draw.
    QT_LightBlink::Flicker(m_PauseTime, m_CurIntensity, eng::Time::Delta(), MinTime, MaxTime, MinIntensity,
                           MaxIntensity);
    light->intensity = m_CurIntensity;
}

ENG_REGISTER_TYPE(QT_LightBlinkTrigger, "QT_LightBlinkTrigger");
