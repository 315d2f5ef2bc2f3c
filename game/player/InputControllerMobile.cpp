#include "game/player/InputControllerMobile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/MouseMode.h"
#include "engine/input/Screen.h"
#include "engine/render/Texture.h"
#include "game/player/RotationController.h"

namespace Tavrin {

namespace {
// A finger's smoothed drag adds up to twice the distance it moved (each frame the pad reports all
// that is left and then takes in half of it), so one pixel of mouse motion counts as two.
constexpr float kFingerDragGain = 2;
}  // namespace

void InputControllerMobile::Describe(eng::TypeBuilder<InputControllerMobile>& d) {
    d.Field("RController", &InputControllerMobile::RController);
    d.Field("touchAim", &InputControllerMobile::touchAim);
    d.Field("touchShoot", &InputControllerMobile::touchShoot);
    d.Field("touchZoom", &InputControllerMobile::touchZoom);
    d.Field("touchJump", &InputControllerMobile::touchJump);
    d.Field("touchSwitch", &InputControllerMobile::touchSwitch);
    d.Field("ImgButton", &InputControllerMobile::ImgButton);
    d.Field("TouchSensMult", &InputControllerMobile::TouchSensMult);
    d.Field("aimdir", &InputControllerMobile::aimdir);
    d.Field("m_StickLookSpeed", &InputControllerMobile::m_StickLookSpeed);
}

void InputControllerMobile::OnCreate() {
    RController.Reset(gameObject().GetComponent<RotationController>());
}

void InputControllerMobile::OnEnable() {
    // While the look is live the desktop mouse turns the view instead of pointing, unless it plays
    // as a finger on the touch controls.
    eng::MouseMode::SetCursorLocked(!eng::Screen::TouchControls());
}

void InputControllerMobile::OnStart() {
    // The engine paces its own frames (60 on phones); the areas are placed before the first drag.
    touchAim.Initial();
    touchShoot.Initial();
}

void InputControllerMobile::OnDisable() {
    // A stale look input would keep the view turning while this component is off.
    if (RotationController* controller = RController.get()) controller->mouseDirection = eng::Vector2(0);
}

void InputControllerMobile::OnDestroy() {
    eng::MouseMode::SetCursorLocked(false);
}

eng::Vector2 InputControllerMobile::DesktopLookDrag() const {
    eng::Vector2 drag(0);
    if (eng::MouseMode::CursorLocked()) {
        const eng::Vector2 mouse =
            eng::Input::HasAxis("Look X")
                ? eng::Vector2(eng::Input::GetAxisRaw("Look X"), eng::Input::GetAxisRaw("Look Y"))
                : eng::Input::MouseDelta();
        drag += eng::Vector2(mouse.x, -mouse.y) * kFingerDragGain;
    }
    if (eng::Input::HasAxis("Look Stick X")) {
        const eng::Vector2 stick(eng::Input::GetAxisRaw("Look Stick X"),
                                 eng::Input::GetAxisRaw("Look Stick Y"));
        drag += eng::Vector2(stick.x, -stick.y) *
                (m_StickLookSpeed * eng::Time::UnscaledDelta() * kFingerDragGain);
    }
    return drag;
}

void InputControllerMobile::OnUpdate() {
    aimdir = touchAim.OnDragDirectionMultiTouch(true);
    touchShoot.OnDragDirectionMultiTouch(true);
    aimdir += DesktopLookDrag();
    if (!RController) RController.Reset(gameObject().GetComponent<RotationController>());
    // Interface y grows downwards; the look turns up for an upward drag.
    if (RotationController* controller = RController.get())
        controller->mouseDirection = eng::Vector2(aimdir.x, -aimdir.y) * TouchSensMult;
}

void InputControllerMobile::OnImmediateGui() {
    touchAim.Draw();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::InputControllerMobile, "Tavrin::InputControllerMobile");
