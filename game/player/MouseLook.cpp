#include "game/player/MouseLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Tavrin {

namespace {
// Local Euler angles read back in 0..360; the look angles are signed.
float Signed(float degrees) {
    return eng::Mathf::DeltaAngle(0, degrees);
}
}  // namespace

void MouseLook::Describe(eng::TypeBuilder<MouseLook>& d) {
    d.Field("m_LookRoot", &MouseLook::m_LookRoot);
    d.Field("m_PlayerRoot", &MouseLook::m_PlayerRoot);
    d.Field("m_Invert", &MouseLook::m_Invert);
    d.Field("m_Sensitivity", &MouseLook::m_Sensitivity);
    d.Field("m_AimSensitivity", &MouseLook::m_AimSensitivity);
    d.Field("m_RollAngle", &MouseLook::m_RollAngle);
    d.Field("m_RollSpeed", &MouseLook::m_RollSpeed);
    d.Field("m_DefaultLookLimits", &MouseLook::m_DefaultLookLimits);
    d.Property<eng::Vector2>(
        "LookAngles", [](const MouseLook& m) { return m.m_LookAngles; },
        [](MouseLook& m, eng::Vector2 v) { m.m_LookAngles = v; });
    d.Property<float>(
        "SensitivityFactor", [](const MouseLook& m) { return m.m_SensitivityFactor; },
        [](MouseLook& m, float v) { m.m_SensitivityFactor = v; });
}

void MouseLook::OnCreate() {
    m_SensitivityFactor = 1;
}

void MouseLook::OnStart() {
    if (!m_LookRoot) {
        eng::Log::Error("Assign the look root in the inspector!");
        SetEnabled(false);
    }
    const float pitch = Signed(transform().LocalEulerAngles().x);
    const eng::Transform* root = m_PlayerRoot.get();
    const float yaw = root ? Signed(root->LocalEulerAngles().y) : 0.0f;
    m_LookAngles = eng::Vector2(pitch, yaw);
}

// Nothing turns the angles during the late step, so this stays zero; the recoil relies on that.
void MouseLook::OnLateUpdate() {
    const eng::Vector2 before = m_LookAngles;
    m_LastMovement = m_LookAngles - before;
}

void MouseLook::MoveCamera(float verticalMove, float horizontalMove) {
    m_LookAngles.x += verticalMove;
    m_LookAngles.y += horizontalMove;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::MouseLook, "Tavrin::MouseLook");
