/*
 * Chooses a crosshair design from the player's equipped item and drives either a static image or
 * the spreading crosshair with it. OnPostAttachment hooks the player's activities and messages,
 * and those callbacks swap, show or hide the design in m_CurrentCrosshair. OnUpdate then colours
 * the current design each frame and moves its spread toward the value for the player's state. All
 * designs share the same two display objects, so an outgoing design is switched off before the
 * next one is switched on. m_Subscribed remembers the player whose listeners must be removed
 * later.
 */
#include "game/ui/CrosshairManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/Player.h"
#include "game/items/ItemData.h"
#include "game/items/SaveableItem.h"
#include "game/ui/DynamicCrosshair.h"
#include "game/world/Hitbox.h"
#include "game/world/RaycastData.h"

namespace Tavrin::UserInterface {

namespace {
// Rate per second of the punch blend; a frame of 0.05 seconds or longer covers the whole distance
// in one call.
constexpr float kPunchLerp = 20;
}

// The current and previous design and the subscribed player are runtime state and are not
// registered.
void CrosshairManager::Describe(eng::TypeBuilder<CrosshairManager>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_CanvasGroup", &CrosshairManager::m_CanvasGroup);
    d.Field("m_StaticCrosshair", &CrosshairManager::m_StaticCrosshair);
    d.Field("m_DynamicCrosshair", &CrosshairManager::m_DynamicCrosshair);
    d.Field("m_HideWhenRunning", &CrosshairManager::m_HideWhenRunning);
    d.Field("m_HideWhenReloading", &CrosshairManager::m_HideWhenReloading);
    d.Field("m_ApplyUsePunch", &CrosshairManager::m_ApplyUsePunch);
    d.Field("m_EnableDefaultCrosshair", &CrosshairManager::m_EnableDefaultCrosshair);
    d.Field("m_DefaultCrosshair", &CrosshairManager::m_DefaultCrosshair);
    d.Field("m_HasRunCrosshair", &CrosshairManager::m_HasRunCrosshair);
    d.Field("m_RunCrosshair", &CrosshairManager::m_RunCrosshair);
    d.Field("m_CustomCrosshairs", &CrosshairManager::m_CustomCrosshairs);
}

// A copy starts with no design shown; its designs point into its own lists.
CrosshairManager::CrosshairManager(const CrosshairManager& other)
    : UserInterfaceBehaviour(other),
      m_CanvasGroup(other.m_CanvasGroup),
      m_StaticCrosshair(other.m_StaticCrosshair),
      m_DynamicCrosshair(other.m_DynamicCrosshair),
      m_HideWhenRunning(other.m_HideWhenRunning),
      m_HideWhenReloading(other.m_HideWhenReloading),
      m_ApplyUsePunch(other.m_ApplyUsePunch),
      m_EnableDefaultCrosshair(other.m_EnableDefaultCrosshair),
      m_DefaultCrosshair(other.m_DefaultCrosshair),
      m_HasRunCrosshair(other.m_HasRunCrosshair),
      m_RunCrosshair(other.m_RunCrosshair),
      m_CustomCrosshairs(other.m_CustomCrosshairs) {}

CrosshairManager::~CrosshairManager() {
    Unsubscribe();
}

void CrosshairManager::OnDestroy() {
    Unsubscribe();
}

// Works on the remembered player rather than on Player(), so the listeners come off the object
// they were added to. The reference is cleared, which makes a second call, such as OnDestroy
// followed by the destructor, do nothing. Each listener added in OnPostAttachment needs its
// removal here.
void CrosshairManager::Unsubscribe() {
    Tavrin::Player* player = m_Subscribed.get();
    m_Subscribed.Reset();
    if (!player) return;
    player->Pause.RemoveStartListener({this, &CrosshairManager::OnPauseStart});
    player->Pause.RemoveStopListener({this, &CrosshairManager::OnPauseStop});
    player->Run.RemoveStartListener({this, &CrosshairManager::OnRunStart});
    player->Run.RemoveStopListener({this, &CrosshairManager::OnRunStop});
    player->Aim.RemoveStartListener({this, &CrosshairManager::OnAimStart});
    player->Aim.RemoveStopListener({this, &CrosshairManager::OnAimStop});
    player->Reload.RemoveStartListener({this, &CrosshairManager::OnReloadStart});
    player->Reload.RemoveStopListener({this, &CrosshairManager::OnReloadStop});
    player->EquippedItem.RemoveChangeListener({this, &CrosshairManager::OnItemChanged});
    player->UseOnce.RemoveListener({this, &CrosshairManager::UsePunch});
    player->UseContinuously.RemoveListener({this, &CrosshairManager::UsePunch});
}

void CrosshairManager::OnPostAttachment() {
    // Attaching again must not leave a second set of listeners, which would run each callback
    // twice.
    Unsubscribe();
    Tavrin::Player* player = Player();
    if (!player) return;
    player->Pause.AddStartListener({this, &CrosshairManager::OnPauseStart});
    player->Pause.AddStopListener({this, &CrosshairManager::OnPauseStop});
    player->Run.AddStartListener({this, &CrosshairManager::OnRunStart});
    player->Run.AddStopListener({this, &CrosshairManager::OnRunStop});
    player->Aim.AddStartListener({this, &CrosshairManager::OnAimStart});
    player->Aim.AddStopListener({this, &CrosshairManager::OnAimStop});
    player->Reload.AddStartListener({this, &CrosshairManager::OnReloadStart});
    player->Reload.AddStopListener({this, &CrosshairManager::OnReloadStop});
    player->EquippedItem.AddChangeListener({this, &CrosshairManager::OnItemChanged});
    player->UseOnce.AddListener({this, &CrosshairManager::UsePunch});
    player->UseContinuously.AddListener({this, &CrosshairManager::UsePunch});
    m_Subscribed.Reset(player);
    // Both layers start hidden; the chosen design shows itself.
    if (DynamicCrosshair* dynamic = m_DynamicCrosshair.get()) dynamic->SetActive(false);
    if (eng::Image* image = m_StaticCrosshair.get()) image->SetEnabled(false);
    // With nothing held the default design shows.
    OnItemChanged(player->EquippedItem.Get());
}

// Picks the first custom design whose ItemName equals the item's name, then falls back to the
// default design if that is enabled. If neither applies, m_CurrentCrosshair stays null and nothing
// is drawn.
void CrosshairManager::OnItemChanged(std::shared_ptr<SaveableItem> item) {
    if (m_CurrentCrosshair) {
        // The old design goes off before the new one comes on. Two dynamic designs share one
        // DynamicCrosshair, so the reverse order would hide the one just shown.
        SetActive(false, m_CurrentCrosshair);
        m_CurrentCrosshair = nullptr;
    }
    if (item && item->Data()) {
        for (const CrosshairData& design : m_CustomCrosshairs)
            if (design.ItemName == item->Data()->Name()) {
                // Points into m_CustomCrosshairs, so that list must not be resized while one of
                // its designs is current.
                m_CurrentCrosshair = &design;
                SetActive(true, m_CurrentCrosshair);
                return;
            }
    }
    if (m_EnableDefaultCrosshair) {
        m_CurrentCrosshair = &m_DefaultCrosshair;
        SetActive(true, m_CurrentCrosshair);
    }
}

// Switches the display object that belongs to the design's type and leaves m_CurrentCrosshair
// alone. A null design is ignored, which lets callers pass the current one unchecked.
void CrosshairManager::SetActive(bool active, const CrosshairData* crosshair) {
    if (!crosshair) return;
    if (crosshair->Type == CrosshairType::Dynamic) {
        if (DynamicCrosshair* dynamic = m_DynamicCrosshair.get()) dynamic->SetActive(active);
        return;
    }
    eng::Image* image = m_StaticCrosshair.get();
    if (!image) return;
    image->SetEnabled(active);
    if (!active) return;
    // The image starts transparent, so the new sprite does not appear in the previous design's
    // colour; OnUpdate writes the full colour afterwards.
    image->color.a = 0;
    image->sprite = crosshair->StaticCrosshair.Sprite;
    if (eng::UiRect* rect = image->GetRect()) rect->sizeDelta = crosshair->StaticCrosshair.Size;
}

// True when the player's raycast data has a collider whose own object carries a Hitbox. A missing
// player, raycast result or collider counts as no entity.
bool CrosshairManager::OnEntity() const {
    Tavrin::Player* player = m_Subscribed.get();
    const auto data = player ? player->RaycastData.Get() : nullptr;
    const eng::Collider* collider = data ? data->Collider() : nullptr;
    return collider && collider->gameObject().GetComponent<Hitbox>();
}

// The first active state wins, so crouching takes priority over walking, running and jumping.
// Without a player or an active state the idle scale is used.
float CrosshairManager::StateScale(const DynamicCrosshairSettings& s) const {
    const Tavrin::Player* player = m_Subscribed.get();
    if (!player) return s.IdleScale;
    if (player->Crouch.Active()) return s.CrouchScale;
    if (player->Walk.Active()) return s.WalkScale;
    if (player->Run.Active()) return s.RunScale;
    if (player->Jump.Active()) return s.JumpScale;
    return s.IdleScale;
}

// Keeps working on a design that is currently hidden, since hiding does not clear
// m_CurrentCrosshair. The colour and spread are therefore up to date when it is shown again.
void CrosshairManager::OnUpdate() {
    const CrosshairData* design = m_CurrentCrosshair;
    Tavrin::Player* player = m_Subscribed.get();
    if (!design || !player) return;
    const eng::Color color = OnEntity() ? design->OnEntityColor : design->NormalColor;
    if (design->Type == CrosshairType::Static) {
        if (eng::Image* image = m_StaticCrosshair.get()) image->color = color;
        return;
    }
    DynamicCrosshair* dynamic = m_DynamicCrosshair.get();
    if (!dynamic) return;
    dynamic->SetColor(color);
    // With the default settings running gives 1.5 * 42 = 63, and aiming halves that to 31.5.
    float target = StateScale(design->DynamicCrosshair) * CROSSHAIR_UNIT_SCALE;
    if (player->Aim.Active()) target *= design->DynamicCrosshair.AimMultiplier;
    // The spread changes at a constant speed: at the default 3 a frame of 0.02 seconds moves it by
    // 2.52, so going from 42 to 63 takes about a sixth of a second.
    const float step = eng::Time::Delta() * CROSSHAIR_UNIT_SCALE * design->DynamicCrosshair.m_MoveSpeed;
    dynamic->SetDistance(eng::Mathf::MoveTowards(dynamic->Distance(), target, step));
}

// Kicks the spread outward on each use message; there is no return step here because OnUpdate
// pulls the distance back to its target. Static designs have no spread and are skipped.
void CrosshairManager::UsePunch() {
    const CrosshairData* design = m_CurrentCrosshair;
    DynamicCrosshair* dynamic = m_DynamicCrosshair.get();
    if (!m_ApplyUsePunch || !design || design->Type != CrosshairType::Dynamic || !dynamic) return;
    const float punched =
        StateScale(design->DynamicCrosshair) * CROSSHAIR_UNIT_SCALE * design->DynamicCrosshair.m_PunchSize;
    // From a distance of 42 with a punch target of 84, a frame of 0.02 seconds gives t = 0.4 and a
    // new distance of 58.8. The clamp stops a long frame from overshooting the target.
    const float t = eng::Mathf::Clamp01(eng::Time::Delta() * kPunchLerp);
    dynamic->SetDistance(dynamic->Distance() + (punched - dynamic->Distance()) * t);
}

// Pausing hides the whole canvas group instead of the design, so a crosshair that was hidden for
// another reason is still hidden after the pause.
void CrosshairManager::OnPauseStart() {
    if (eng::CanvasGroup* group = m_CanvasGroup.get()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
    }
}

void CrosshairManager::OnPauseStop() {
    if (eng::CanvasGroup* group = m_CanvasGroup.get()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
}

// Hiding takes precedence: the run design is considered only when m_HideWhenRunning is off, and it
// also needs an active equipment item.
void CrosshairManager::OnRunStart() {
    Tavrin::Player* player = m_Subscribed.get();
    if (m_HideWhenRunning) {
        if (m_CurrentCrosshair) SetActive(false, m_CurrentCrosshair);
        return;
    }
    if (!m_HasRunCrosshair || !player || !player->ActiveEquipmentItem.Get()) return;
    SetActive(false, m_CurrentCrosshair);
    m_PreviousCrosshair = m_CurrentCrosshair;
    m_CurrentCrosshair = &m_RunCrosshair;
    SetActive(true, m_CurrentCrosshair);
    // Takes the run design's colour but stays transparent until the next OnUpdate writes the
    // colour with its own alpha.
    if (eng::Image* image = m_StaticCrosshair.get()) {
        image->color = m_RunCrosshair.NormalColor;
        image->color.a = 0;
    }
}

void CrosshairManager::OnRunStop() {
    Tavrin::Player* player = m_Subscribed.get();
    if (!m_CurrentCrosshair || !player) return;
    if (m_HasRunCrosshair && player->ActiveEquipmentItem.Get()) {
        SetActive(false, m_CurrentCrosshair);
        m_CurrentCrosshair = m_PreviousCrosshair;
    }
    if (!m_CurrentCrosshair) return;
    if (!player->Aim.Active() || m_CurrentCrosshair->ShowWhenAiming) SetActive(true, m_CurrentCrosshair);
}

// Only the display is switched off; the design stays current, so OnAimStop can show it again.
void CrosshairManager::OnAimStart() {
    Tavrin::Player* player = m_Subscribed.get();
    if (m_CurrentCrosshair && !m_CurrentCrosshair->ShowWhenAiming && player && !player->Run.Active())
        SetActive(false, m_CurrentCrosshair);
}

void CrosshairManager::OnAimStop() {
    SetActive(true, m_CurrentCrosshair);
}

// The same flag guards start and stop, so with it off a reload never touches the crosshair.
void CrosshairManager::OnReloadStart() {
    if (m_HideWhenReloading) SetActive(false, m_CurrentCrosshair);
}

void CrosshairManager::OnReloadStop() {
    if (m_HideWhenReloading) SetActive(true, m_CurrentCrosshair);
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::CrosshairManager, "Tavrin::UserInterface::CrosshairManager");
