#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {
class GameObject;
class Light;
template <class T>
class TypeBuilder;
}  // namespace eng

// A lamp that flickers only while the ghost walks on the floor below it, close by; steady otherwise.
class QT_LightBlinkTrigger : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<QT_LightBlinkTrigger>& d);

    float MinTime = 0;
    float MaxTime = 0.005f;
    float MinIntensity = 0;
    float MaxIntensity = 4;
    float m_Intensity = 0;
    float m_CurIntensity = 0;
    float m_PauseTime = 0;
    eng::Ref<eng::GameObject> m_HatMan;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // Whether a ghost at `ghost` makes a lamp at `lamp` flicker.
    static bool GhostBelow(const eng::Vector3& lamp, const eng::Vector3& ghost);

private:
    eng::Ref<eng::Light> m_Light;
};
