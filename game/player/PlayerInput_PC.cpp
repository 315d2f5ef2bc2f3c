#include "game/player/PlayerInput_PC.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Joystick.h"
#include "game/core/Player.h"
#include "game/player/HealthEventData.h"
#include "game/player/HeldItem.h"

#include "game/items/Inventory.h"

namespace Tavrin {

namespace {
// How long a refused use press keeps being retried.
constexpr float kUseBufferTime = 0.1f;
constexpr float kKillDelta = -1000;
// How often a missing movement stick is looked for again.
constexpr float kStickSearchInterval = 1;

float Stronger(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}
}  // namespace

void PlayerInput_PC::Describe(eng::TypeBuilder<PlayerInput_PC>& d) {
    d.Field("m_EquipmentCanBeUsed", &PlayerInput_PC::m_EquipmentCanBeUsed);
    d.Field("m_NextTimeUseAutomatically", &PlayerInput_PC::m_NextTimeUseAutomatically);
    d.Field("canShoot", &PlayerInput_PC::canShoot);
    d.Field("canShootContinue", &PlayerInput_PC::canShootContinue);
    d.Field("CanZoom", &PlayerInput_PC::CanZoom);
    d.Field("canSprint", &PlayerInput_PC::canSprint);
    d.Field("canInteract", &PlayerInput_PC::canInteract);
    d.Field("moveInput", &PlayerInput_PC::moveInput);
    d.Field("m_Joystick", &PlayerInput_PC::m_Joystick);
    d.Method("CheckZoom", &PlayerInput_PC::CheckZoom);
    d.Method("Crouch", &PlayerInput_PC::Crouch);
    d.Method("DropItem", &PlayerInput_PC::DropItem);
    d.Method("Fire", &PlayerInput_PC::Fire);
}

eng::Joystick* PlayerInput_PC::MovementStick() {
    if (eng::Joystick* stick = m_Joystick.get()) return stick;
    const float now = eng::Time::UnscaledNow();
    if (now < m_NextStickSearch) return nullptr;
    m_NextStickSearch = now + kStickSearchInterval;
    m_Joystick.Reset(eng::FindFirst<eng::Joystick>());
    return m_Joystick.get();
}

eng::Vector2 PlayerInput_PC::ReadMoveInput() {
    eng::Vector2 stick(0);
    if (eng::Joystick* joystick = MovementStick()) stick = joystick->Direction();
    // Keys and the gamepad stick act on the same two axes; on each the stronger reading wins.
    const eng::Vector2 axes(eng::Input::GetAxis("Horizontal"), eng::Input::GetAxis("Vertical"));
    return {Stronger(stick.x, axes.x), Stronger(stick.y, axes.y)};
}

void PlayerInput_PC::OnUpdate() {
    Tavrin::Player* player = Player();
    if (!player) return;
    if (player->Pause.Active() || player->ViewLocked.Get()) {
        player->MoveInput.Set(eng::Vector2(0));
        return;
    }

    moveInput = ReadMoveInput();
    player->MoveInput.Set(moveInput);
    player->WantsToInteract.Set(eng::Input::GetButton("Interact") || canInteract);
    if (eng::Input::GetButtonDown("Jump")) player->Jump.TryStart();
    if (eng::Input::GetButtonDown("Drop")) DropItem();
    UpdateRun();
    if (eng::Input::GetButtonDown("Crouch")) Crouch();

    // Desktop aiming: held, through the same toggle as the interface's aim button.
    if (eng::Input::GetButtonDown("Aim") || eng::Input::GetButtonUp("Aim")) {
        CanZoom = eng::Input::GetButton("Aim");
        CheckZoom();
    }

    if (m_NextTimeUseAutomatically < eng::Time::Now()) m_EquipmentCanBeUsed = false;
    if (eng::Input::GetButtonDown("ChangeFireMode")) player->ChangeFireMode.Try();
    UpdateUse();
    if (eng::Input::GetButtonDown("ReloadEquipment")) player->Reload.TryStart();
    if (eng::Input::GetButton("Heal") && !eng::Input::GetButton("Aim")) player->Healing.TryStart();
    if (eng::Input::GetButtonDown("ChangeArms")) player->ChangeArms.Try();
    // The wheel and the change-weapon button (the gamepad's right shoulder) both step the holster.
    player->ScrollValue.Set(
        eng::Input::GetButtonDown("ChangeWeapon") ? 1.0f : eng::Input::GetAxis("Mouse ScrollWheel"));
    if (eng::Input::GetKeyDown(eng::KeyCode::K))
        player->ChangeHealth.Try(HealthEventData(kKillDelta, nullptr));
}

void PlayerInput_PC::OnDisable() {
    // Switched off (at death, say): the last reading must not keep the player walking.
    if (Tavrin::Player* player = Player()) {
        player->MoveInput.Set(eng::Vector2(0));
        player->WantsToInteract.Set(false);
    }
    moveInput = eng::Vector2(0);
}

// The run key and the interface's sprint button hold the run alike. (Asking for the run and
// forcing it off again in the same frame would keep the key from ever running, and would restart
// the run, with all its reactions, in every frame that the button is held.)
void PlayerInput_PC::UpdateRun() {
    Tavrin::Player* player = Player();
    const bool held = eng::Input::GetButton("Run") || canSprint;
    const bool ready = player->IsGrounded.Get() && player->MoveInput.Get().y > 0;
    if (!player->Run.Active() && held && ready)
        player->Run.TryStart();
    else if (player->Run.Active() && !held)
        player->Run.ForceStop();
}

bool PlayerInput_PC::BufferRefusedUse(bool used) {
    Tavrin::Player* player = Player();
    if (used) {
        // A press that was carried out is no longer waiting: retrying it would use the item again.
        m_EquipmentCanBeUsed = false;
        return false;
    }
    if (!HeldItem::Any(*player) || HeldItem::RoundsInMagazine(*player) <= 0 ||
        !HeldItem::UseClickBuffer(*player))
        return false;
    m_EquipmentCanBeUsed = true;
    return true;
}

void PlayerInput_PC::UpdateUse() {
    Tavrin::Player* player = Player();
    const float now = eng::Time::Now();
    const bool pressed = eng::Input::GetButtonDown("UseEquipment");
    if (pressed || m_EquipmentCanBeUsed) {
        if (BufferRefusedUse(player->UseOnce.Try()) && pressed) {
            m_NextTimeUseAutomatically = now + kUseBufferTime;
            eng::Log::Info("try Once");
        }
    } else if (eng::Input::GetButton("UseEquipment")) {
        player->UseContinuously.Try();
        eng::Log::Info("continue");
    }

    if (canShoot || m_EquipmentCanBeUsed) {
        if (BufferRefusedUse(player->UseOnce.Try()) && canShoot) {
            m_NextTimeUseAutomatically = now + kUseBufferTime;
            eng::Log::Info("once");
        }
    } else if (canShootContinue) {
        player->UseContinuously.Try();
    }
}

void PlayerInput_PC::Fire() {
    Tavrin::Player* player = Player();
    if (!player) return;
    if (m_EquipmentCanBeUsed) {
        if (BufferRefusedUse(player->UseOnce.Try()) && canShoot) {
            m_NextTimeUseAutomatically = eng::Time::Now() + kUseBufferTime;
            eng::Log::Info("Try once");
        }
    } else if (canShoot) {
        player->UseContinuously.Try();
        eng::Log::Info("Try continues");
    }
}

void PlayerInput_PC::Crouch() {
    Tavrin::Player* player = Player();
    if (!player) return;
    if (player->Crouch.Active())
        player->Crouch.TryStop();
    else
        player->Crouch.TryStart();
}

void PlayerInput_PC::CheckZoom() {
    Tavrin::Player* player = Player();
    if (!player) return;
    if (!player->Aim.Active() && CanZoom) {
        player->Aim.TryStart();
        eng::Log::Info("Zoomin");
    } else if (player->Aim.Active() && !CanZoom) {
        player->Aim.ForceStop();
        eng::Log::Info("ZoomOut");
    }
}

void PlayerInput_PC::DropItem() {
    Tavrin::Player* player = Player();
    if (!player || !player->EquippedItem.Get() || player->Reload.Active() || player->Healing.Active()) return;
    if (Inventory* inventory = player->Inventory()) inventory->TryDropItem(player->EquippedItem.Get(), true);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::PlayerInput_PC, "Tavrin::PlayerInput_PC");
