#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/PlayerComponent.h"

namespace eng {
class Joystick;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// Turns the movement stick and the named buttons into requests on the player; the interface's touch
// buttons drive it through the public flags and operations. On desktop the movement keys and the
// gamepad's left stick move the player as the on-screen stick does.
class PlayerInput_PC : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<PlayerInput_PC>& d);

    bool m_EquipmentCanBeUsed = false;
    float m_NextTimeUseAutomatically = 0;
    bool canShoot = false;
    bool canShootContinue = false;
    bool CanZoom = false;
    bool canSprint = false;
    // The interface's interact button is held (or-ed with the Interact key).
    bool canInteract = false;
    eng::Vector2 moveInput{0};
    // The on-screen movement stick; the scene's first one when not set.
    eng::Ref<eng::Joystick> m_Joystick;

    // Aim on or off, after CanZoom was toggled.
    void CheckZoom();
    // Toggles crouching.
    void Crouch();
    // Drops the equipped item.
    void DropItem();
    // A use press outside the frame step.
    void Fire();

    void OnUpdate() override;
    void OnDisable() override;

private:
    eng::Vector2 ReadMoveInput();
    void UpdateRun();
    void UpdateUse();
    // A refused single use with rounds in the magazine of an item that buffers clicks.
    bool BufferRefusedUse(bool used);
    eng::Joystick* MovementStick();

    float m_NextStickSearch = 0;
};

}  // namespace Tavrin
