#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/player/TouchScreenVal.h"

namespace eng {
class Texture;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

class RotationController;

// The look pad: a finger dragging in `touchAim` turns the view through the rotation controller on
// the same object. On desktop the locked mouse and the gamepad's right stick feed the same look
// input, so that one pixel of mouse motion turns the view as far as a finger moved by one pixel.
class InputControllerMobile : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<InputControllerMobile>& d);

    eng::Ref<RotationController> RController;
    TouchScreenVal touchAim;
    TouchScreenVal touchShoot;
    TouchScreenVal touchZoom;
    TouchScreenVal touchJump;
    TouchScreenVal touchSwitch;
    std::shared_ptr<eng::Texture> ImgButton;
    float TouchSensMult = 0.05f;
    eng::Vector2 aimdir{0};
    // Desktop: how many pixels per second a finger would move to turn the view as fast as the right
    // stick does at full tilt.
    float m_StickLookSpeed = 400;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnImmediateGui() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // This frame's look drag from the mouse and the right stick, in interface pixels (y down).
    eng::Vector2 DesktopLookDrag() const;
};

}  // namespace Tavrin
