/*
 * Stores a pitch and yaw pair in degrees and can turn the player to face a world point. OnStart
 * seeds the angles from the transforms, MoveCamera adds to them and FaceTowards overwrites them.
 * While enabled, the component is installed as the view turner, so outside requests reach
 * FaceTowards. That call writes the body, the turned object and the rotation controller's own
 * angles together, because they must agree for the view to hold.
 */
#include "game/player/MouseLook.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/player/RotationController.h"

namespace Tavrin {

namespace {
// Local Euler angles read back in 0..360; the look angles are signed.
float Signed(float degrees) {
    // For example, 350 becomes -10, while 90 stays 90.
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

// The console's `face` turns the view through here while this look is enabled.
void MouseLook::OnEnable() {
    eng::ViewTurner::Install(this, [this](const eng::Vector3& point, eng::ViewTurner::Result& out) {
        return FaceTowards(point, out);
    });
}

void MouseLook::OnDisable() {
    // The installed callback captures this component, so it has to be withdrawn before the
    // component goes.
    eng::ViewTurner::Uninstall(this);
}

void MouseLook::OnDestroy() {
    eng::ViewTurner::Uninstall(this);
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

std::string MouseLook::FaceTowards(eng::Vector3 point, eng::ViewTurner::Result& out) {
    eng::Transform* look = m_LookRoot.get();
    if (!look) return "the player's look has no look root";
    const eng::Vector3 d = point - look->Position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A point straight overhead still passes: flat is 0 but the height is not, and the pitch comes
    // out as 90.
    if (flat < 1e-4f && std::fabs(d.y) < 1e-4f) return "the point is at the player's eye";
    // Yaw is measured from +Z towards +X: an offset of (1, 0, 1) gives 45 and (1, 0, 0) gives 90.
    const float yaw = std::atan2(d.x, d.z) * eng::Mathf::Rad2Deg;
    float pitch = std::atan2(d.y, flat) * eng::Mathf::Rad2Deg;

    eng::Transform* body = m_PlayerRoot.get();
    if (body) body->SetRotation(eng::Quat::AngleAxis(yaw, eng::Vector3(0, 1, 0)));
    // The controller rebuilds the look root's rotation every frame from its own angles: set those,
    // the smoothed and the target ones alike, or the view swings back.
    RotationController* rc = look->gameObject().GetComponent<RotationController>();
    // With a body, the yaw is already in its rotation and the look below it must add none, or the
    // turn would count twice. Without one, the look carries the whole yaw.
    const float bodyYawLeft = body ? 0.0f : yaw;
    if (rc) {
        // Clamped before its first use, so the controller, the kept angles and the reported result
        // share one pitch.
        pitch = eng::Mathf::Clamp(pitch, rc->minimumY, rc->maximumY);
        rc->rotationX = rc->rotationXtemp = bodyYawLeft;
        rc->rotationY = rc->rotationYtemp = pitch;
        eng::GameObject& turned = rc->ObjectToRotate ? *rc->ObjectToRotate.get() : rc->gameObject();
        turned.transform().SetLocalRotation(rc->originalRotation *
                                            eng::Quat::AngleAxis(bodyYawLeft, eng::Vector3(0, 1, 0)) *
                                            eng::Quat::AngleAxis(pitch + rc->stunY, eng::Vector3(-1, 0, 0)));
    } else {
        look->SetLocalRotation(eng::Quat::AngleAxis(bodyYawLeft, eng::Vector3(0, 1, 0)) *
                               eng::Quat::AngleAxis(pitch, eng::Vector3(-1, 0, 0)));
    }
    // The kept pitch grows downwards, like the Euler x read in OnStart and opposite to the
    // controller's: looking up by 30 is kept as -30, while out reports 30.
    m_LookAngles = eng::Vector2(-pitch, yaw);
    out.yaw = yaw;
    out.pitch = pitch;
    return {};
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::MouseLook, "Tavrin::MouseLook");
