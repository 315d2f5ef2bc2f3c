/*
 * Decides when the player may switch, use, aim, reload or swap the held item, and carries out what
 * it allows. Register hooks these answers into the player's requests and activities, and the item
 * itself has the last word on using, aiming and reloading. A switch has two phases: HoldItem puts
 * the current item away and notes the earliest time for the next one, then OnUpdate calls Wield
 * once that time has passed. Until then m_WaitingToWield blocks use. Aiming shares one
 * field-of-view target, which is set when aim starts or stops and approached a step per update.
 */
#include "game/equipment/EquipmentManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/core/AudioUtils.h"
#include "game/core/Player.h"
#include "game/core/SoundPlayer.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentItem.h"
#include "game/items/Inventory.h"
#include "game/items/ItemData.h"
#include "game/items/ItemSlot.h"
#include "game/items/SaveableItem.h"
#include "game/player/FirstPersonArms.h"
#include "game/player/FirstPersonCamera.h"
#include "game/player/MouseLook.h"

namespace Tavrin {

void EquipmentManager::Describe(eng::TypeBuilder<EquipmentManager>& d) {
    d.Field("m_WorldCamera", &EquipmentManager::m_WorldCamera);
    d.Field("m_ViewCamera", &EquipmentManager::m_ViewCamera);
    d.Field("m_Mouselook", &EquipmentManager::m_Mouselook);
    d.Field("m_ReloadWhileRunning", &EquipmentManager::m_ReloadWhileRunning);
    d.Field("m_AimWhileReloading", &EquipmentManager::m_AimWhileReloading);
    d.Field("m_AutoReload", &EquipmentManager::m_AutoReload);
    d.Field("m_ReloadIfDryFire", &EquipmentManager::m_ReloadIfDryFire);
    d.Field("m_ArmsIndex", &EquipmentManager::m_ArmsIndex);
    d.Field("m_FOVSetSpeed", &EquipmentManager::m_FOVSetSpeed);
    d.Field("m_NormalFOV", &EquipmentManager::m_NormalFOV);
    d.Field("m_AimFOV", &EquipmentManager::m_AimFOV);
    d.Field("m_AimPlayerSpeedMultiplier", &EquipmentManager::m_AimPlayerSpeedMultiplier);
    d.Field("m_EquipmentHandlers", &EquipmentManager::m_EquipmentHandlers);
    d.Field("m_EquipableCategories", &EquipmentManager::m_EquipableCategories);
    d.Field("m_NextTimeCanWield", &EquipmentManager::m_NextTimeCanWield);
    d.Field("m_WaitingToWield", &EquipmentManager::m_WaitingToWield);
}

// Settings are copied but running state is not: the wield time, the waiting flag and the
// registration stay behind, so the copy hooks itself up in its own OnCreate.
EquipmentManager::EquipmentManager(const EquipmentManager& other)
    : PlayerComponent(other),
      m_WorldCamera(other.m_WorldCamera),
      m_ViewCamera(other.m_ViewCamera),
      m_Mouselook(other.m_Mouselook),
      m_ReloadWhileRunning(other.m_ReloadWhileRunning),
      m_AimWhileReloading(other.m_AimWhileReloading),
      m_AutoReload(other.m_AutoReload),
      m_ReloadIfDryFire(other.m_ReloadIfDryFire),
      m_ArmsIndex(other.m_ArmsIndex),
      m_FOVSetSpeed(other.m_FOVSetSpeed),
      m_NormalFOV(other.m_NormalFOV),
      m_AimFOV(other.m_AimFOV),
      m_AimPlayerSpeedMultiplier(other.m_AimPlayerSpeedMultiplier),
      m_EquipmentHandlers(other.m_EquipmentHandlers),
      m_EquipableCategories(other.m_EquipableCategories) {}

EquipmentManager::~EquipmentManager() = default;

eng::Camera* EquipmentManager::WorldCamera() const {
    FirstPersonCamera* camera = m_WorldCamera.get();
    return camera ? camera->Camera() : nullptr;
}

// Only the first handler in the list ever holds items here; the others just get their arms set in
// OnStart.
EquipmentHandler* EquipmentManager::Handler() const {
    return m_EquipmentHandlers.empty() ? nullptr : m_EquipmentHandlers.front().get();
}

void EquipmentManager::Register(bool add) {
    // Removal uses the player remembered at registration, so the hooks come off the same hub they
    // were put on, whatever Player() answers by then.
    Tavrin::Player* p = add ? Player() : m_RegisteredPlayer.get();
    // A repeated call with the same value does nothing, which keeps listeners from being added
    // twice.
    if (!p || add == m_Registered) return;
    m_Registered = add;
    if (!add) {
        // Only answerers that are still ours are taken away.
        p->UseOnce.RemoveListener({this, &EquipmentManager::OnUsed});
        p->UseContinuously.RemoveListener({this, &EquipmentManager::OnUsed});
        p->Aim.RemoveStopListener({this, &EquipmentManager::OnStop_Aim});
        p->Reload.RemoveStopListener({this, &EquipmentManager::OnStop_Reload});
        p->ObjectInProximity.RemoveChangeListener({this, &EquipmentManager::OnChanged_IsCloseToAnObject});
        // The hub outlives this component only when the component alone is destroyed; its requests
        // are then refused instead of calling into a destroyed manager.
        p->EquipItem.SetTryer({});
        p->DestroyEquippedItem.SetTryer({});
        p->SwapItems.SetTryer({});
        p->ItemIsSwappable.SetTryer({});
        p->ChangeFireMode.SetTryer({});
        p->ChangeArms.SetTryer({});
        p->UseOnce.SetTryer({});
        p->UseContinuously.SetTryer({});
        // The start answers of Aim and Reload are cleared only while they are still this
        // manager's, so one that another component has set since stays in place.
        if (p->Aim.StartTryer() == Delegate<bool()>(this, &EquipmentManager::TryStart_Aim))
            p->Aim.AddStartTryer({});
        if (p->Reload.StartTryer() == Delegate<bool()>(this, &EquipmentManager::TryStart_Reload))
            p->Reload.AddStartTryer({});
        return;
    }
    m_RegisteredPlayer.Reset(p);
    p->EquipItem.SetTryer({this, &EquipmentManager::Try_HoldItem});
    p->DestroyEquippedItem.SetTryer({this, &EquipmentManager::Try_DestroyHeldItem});
    p->SwapItems.SetTryer({this, &EquipmentManager::Try_SwapItems});
    p->ItemIsSwappable.SetTryer({this, &EquipmentManager::IsSwappable});
    p->ChangeFireMode.SetTryer({this, &EquipmentManager::Try_ChangeFireMode});
    p->ChangeArms.SetTryer({this, &EquipmentManager::Try_ChangeArms});
    p->UseOnce.SetTryer({this, &EquipmentManager::Try_UseOnce});
    p->UseContinuously.SetTryer({this, &EquipmentManager::Try_UseContinuously});
    p->UseOnce.AddListener({this, &EquipmentManager::OnUsed});
    p->UseContinuously.AddListener({this, &EquipmentManager::OnUsed});
    p->Aim.AddStartTryer({this, &EquipmentManager::TryStart_Aim});
    p->Aim.AddStopListener({this, &EquipmentManager::OnStop_Aim});
    p->Reload.AddStartTryer({this, &EquipmentManager::TryStart_Reload});
    p->Reload.AddStopListener({this, &EquipmentManager::OnStop_Reload});
    p->ObjectInProximity.AddChangeListener({this, &EquipmentManager::OnChanged_IsCloseToAnObject});
}

void EquipmentManager::OnCreate() {
    if (eng::Camera* camera = WorldCamera()) camera->fieldOfView = m_NormalFOV;
    m_FOVTarget = m_NormalFOV;
    // No item is up yet, so the camera starts without an aim head bob; Wield supplies the one of
    // each new item.
    if (FirstPersonCamera* camera = m_WorldCamera.get()) camera->SetAimHeadBob(nullptr);
    m_PersistentAudioSource.Reset(
        AudioUtils::CreateSoundSource("Persistent Audio Src", &transform(), eng::Vector3(0), false, 1, 2.5f));
    Register(true);
    for (const EquippableCategories& category : m_EquipableCategories)
        m_EquipableItemsCategories.emplace(category.Category, category.MovementSpeedMultiplier);
}

// The handler sits deeper in the player than this component and is created after it, so the first
// wield waits for the start, when every created hook of the player has run.
void EquipmentManager::OnStart() {
    Tavrin::Player* p = Player();
    if (!p) return;
    HoldItem(p->EquippedItem.Get(), true);
    Wield();
    // Wield has just run directly, so the flag HoldItem raised is dropped; otherwise the first
    // OnUpdate after this moment would wield the same item again.
    m_WaitingToWield = false;
    for (const eng::Ref<EquipmentHandler>& handler : m_EquipmentHandlers)
        if (EquipmentHandler* h = handler.get()) h->UpdateFirstPersonArms(m_ArmsIndex);
}

void EquipmentManager::OnDestroy() {
    Register(false);
}

void EquipmentManager::OnLoad() {
    // Goes straight to HoldItem because Try_HoldItem refuses an item that is already the equipped
    // one, which is always so here. The wield itself follows in a later OnUpdate.
    if (Tavrin::Player* p = Player()) HoldItem(p->EquippedItem.Get(), true);
}

void EquipmentManager::PlayPersistentAudio(SoundPlayer& sound, float volume, ItemSelection::Method method) {
    sound.Play(method, m_PersistentAudioSource.get(), volume);
}

void EquipmentManager::PlayPersistentAudio(const std::shared_ptr<eng::AudioClip>& clip, float volume) {
    if (eng::AudioSource* source = m_PersistentAudioSource.get(); source && clip)
        source->PlayOneShot(clip, volume);
}

bool EquipmentManager::Try_HoldItem(const std::shared_ptr<SaveableItem>& item, bool instantly) {
    Tavrin::Player* p = Player();
    // Null is a valid request and empties the hands, but it is refused like any other repeat when
    // they are already empty.
    if (!p || p->EquippedItem.Get() == item) return false;
    HoldItem(item, instantly);
    return true;
}

// Needs a player, which the callers here check first. With an unequip time of 0.5, a switch at
// time 10 can be wielded after 10.5; an instant one only has to wait for the clock to pass 10. A
// second request during the wait computes the time afresh from its own moment, so the latest one
// decides both item and time.
void EquipmentManager::HoldItem(const std::shared_ptr<SaveableItem>& item, bool instantly) {
    Tavrin::Player* p = Player();
    m_WaitingToWield = true;
    m_NextTimeCanWield = eng::Time::Now();
    EquipmentHandler* handler = Handler();
    if (EquipmentItem* current = handler ? handler->CurrentItem() : nullptr) {
        // Reload and use end before Unwield, while the handler still reports the old item, so that
        // OnStop_Reload and OnUseEnd reach the item they belong to.
        if (p->Reload.Active()) p->Reload.ForceStop();
        if (handler->UsingItem.Active()) {
            handler->UsingItem.ForceStop();
            current->OnUseEnd();
        }
        current->Unwield();
        if (!instantly) m_NextTimeCanWield += current->UnWieldtime();
    }
    // The equipped item changes at once, although its live object only appears with Wield. During
    // the wait EquippedItem and the handler's current item can therefore differ.
    p->EquippedItem.Set(item);
}

void EquipmentManager::Wield() {
    Tavrin::Player* p = Player();
    EquipmentHandler* handler = Handler();
    if (!p || !handler) return;
    handler->WieldItem(p->EquippedItem.Get());
    // Read after WieldItem, since that call may have replaced the current item. It is null when
    // the hands are empty, and the cameras then fall back to 45 and no head bob.
    EquipmentItem* item = handler->CurrentItem();
    p->ActiveEquipmentItem.Set(eng::Ref<EquipmentItem>(item));
    if (eng::Camera* view = m_ViewCamera.get()) view->fieldOfView = item ? item->FieldOfView() : 45;
    // The camera receives the address of the item's own settings, not a copy, so this has to be
    // set again whenever the current item changes.
    if (FirstPersonCamera* camera = m_WorldCamera.get())
        camera->SetAimHeadBob(item ? &item->AimCamHeadbob() : nullptr);
}

void EquipmentManager::OnUpdate() {
    SuperviseReload();
    if (m_WaitingToWield && eng::Time::Now() > m_NextTimeCanWield) {
        // Cleared before Wield, so that a switch requested by something Wield sets off raises the
        // flag again and is not lost.
        m_WaitingToWield = false;
        Wield();
    }
    StepFOV();
}

void EquipmentManager::SuperviseReload() {
    Tavrin::Player* p = Player();
    if (!p || !p->Reload.Active()) return;
    EquipmentHandler* handler = Handler();
    EquipmentItem* item = handler ? handler->CurrentItem() : nullptr;
    // Running is tested first, so it cancels a reload even in the update in which the item would
    // have finished it.
    if (p->Run.Active() && !m_ReloadWhileRunning)
        p->Reload.ForceStop();
    else if (!item)
        eng::Log::Error("The Reload activity is active but no wieldable is enabled.");
    else if (item->IsDoneReloading())
        p->Reload.ForceStop();
}

// Moves at constant speed and lands exactly on the target. From 60 to 55 with a step of 2 the view
// goes 58, 56, and then the gap of 1 is within the step, so it is set to 55. Without that last
// case it would swing back and forth around the target.
void EquipmentManager::StepFOV() {
    eng::Camera* camera = WorldCamera();
    if (!m_FOVRunning || !camera) return;
    const float gap = m_FOVTarget - camera->fieldOfView;
    const float step = eng::Time::Delta() * m_FOVSetSpeed;
    if (std::fabs(gap) <= step) {
        camera->fieldOfView = m_FOVTarget;
        m_FOVRunning = false;
    } else {
        camera->fieldOfView += gap > 0 ? step : -step;
    }
}

// Answers both single and continuous use. The checks run from player state to item settings to the
// item itself, and stamina is paid only when the item has accepted the use.
bool EquipmentManager::Try_Use(bool continuously) {
    Tavrin::Player* p = Player();
    EquipmentHandler* handler = Handler();
    if (!p || !handler || p->Pause.Active() || p->Run.Active() || m_WaitingToWield) return false;
    EquipmentItem* item = handler->CurrentItem();
    if (!item) return false;
    const AmmoInfo ammo = item->CurrentAmmoInfo.Get();
    // A use with an empty magazine and rounds in storage asks for a reload and counts as refused.
    // This comes before the footing, stamina and wield time checks, so they don't hold the reload
    // back. With storage empty too, the request goes on and the item decides.
    if (ammo.CurrentInMagazine == 0 && ammo.CurrentInStorage >= 1 && m_ReloadIfDryFire) {
        p->Reload.TryStart();
        return false;
    }
    const GeneralSettings& settings = item->m_GeneralSettings;
    const bool footing = p->IsGrounded.Get() || settings.UseWhileAirborne;
    // A cost of 0 always passes. Otherwise more than the cost is needed: at a cost of 10, exactly
    // 10 stamina is refused and 10.5 leaves 0.5.
    const bool stamina = settings.StaminaTakePerUse == 0 || p->Stamina.Get() > settings.StaminaTakePerUse;
    const bool reload = settings.CanStopReloading || !p->Reload.Active();
    if (!footing || !stamina || !reload) return false;
    if (!(eng::Time::Now() > handler->LastChangeItemTime + item->WieldTime())) return false;
    if (!continuously) {
        // Only a single use breaks off a reload, and only with a round in the magazine. The reload
        // stops first, so the item's OnReloadEnd has run before it is asked to fire.
        if (p->Reload.Active() && settings.CanStopReloading && ammo.CurrentInMagazine > 0)
            p->Reload.ForceStop();
        if (!handler->TryUseOnce(WorldCamera())) return false;
    } else if (!handler->TryUseContinuously(WorldCamera())) {
        return false;
    }
    // The check above already left more than the cost, so the floor of 0 matters only if stamina
    // dropped while the item was being used.
    if (settings.StaminaTakePerUse > 0)
        p->Stamina.Set(std::max(0.0f, p->Stamina.Get() - settings.StaminaTakePerUse));
    return true;
}

// Everything that can refuse comes first; the view, the movement speed and the item are touched
// only once aiming is certain to start.
bool EquipmentManager::TryStart_Aim() {
    Tavrin::Player* p = Player();
    EquipmentHandler* handler = Handler();
    EquipmentItem* item = handler ? handler->CurrentItem() : nullptr;
    if (!p || p->Aim.Active() || !item || !item->EnableAiming() || !item->CanAim()) return false;
    // Counts from the earliest wield time: if that is 10.5 and the item takes 0.5 to come up,
    // aiming is possible after 11. As that time lies ahead during a delayed switch, the item being
    // put away can't be aimed either.
    if (!(eng::Time::Now() > m_NextTimeCanWield + item->WieldTime())) return false;
    if (p->Pause.Active() || p->Run.Active() || p->Reload.Active()) return false;
    m_FOVTarget = m_AimFOV;
    m_FOVRunning = true;
    p->MovementSpeedFactor.Set(m_AimPlayerSpeedMultiplier);
    item->OnAimStart();
    return true;
}

void EquipmentManager::OnStop_Aim() {
    // Stops a zoom still in progress. If the camera has already moved, it heads back from wherever
    // it is, so a short aim doesn't jump to the full zoom first.
    m_FOVRunning = false;
    if (eng::Camera* camera = WorldCamera(); camera && camera->fieldOfView != m_NormalFOV) {
        m_FOVTarget = m_NormalFOV;
        m_FOVRunning = true;
    }
    if (Tavrin::Player* p = Player()) p->MovementSpeedFactor.Set(1);
    EquipmentHandler* handler = Handler();
    if (EquipmentItem* item = handler ? handler->CurrentItem() : nullptr) item->OnAimEnd();
}

// Only coming close has an effect; moving away again doesn't resume the aim.
void EquipmentManager::OnChanged_IsCloseToAnObject(bool close) {
    Tavrin::Player* p = Player();
    EquipmentHandler* handler = Handler();
    if (p && handler && handler->CurrentItem() && close && p->Aim.Active()) p->Aim.ForceStop();
}

bool EquipmentManager::TryStart_Reload() {
    Tavrin::Player* p = Player();
    EquipmentHandler* handler = Handler();
    EquipmentItem* item = handler ? handler->CurrentItem() : nullptr;
    if (!p || !item || (p->Run.Active() && !m_ReloadWhileRunning)) return false;
    // The item is asked before the aim is touched, so a refused reload leaves the player aiming.
    // m_AimWhileReloading only lets an aim already begun carry on, since TryStart_Aim turns down a
    // new one during any reload.
    const bool started = item->TryStartReloading();
    if (started && p->Aim.Active() && !m_AimWhileReloading) p->Aim.ForceStop();
    return started;
}

// Runs for finished and cancelled reloads alike, so an item's OnReloadEnd can't take the call as
// proof that the reload was completed.
void EquipmentManager::OnStop_Reload() {
    EquipmentHandler* handler = Handler();
    if (EquipmentItem* item = handler ? handler->CurrentItem() : nullptr) item->OnReloadEnd();
}

bool EquipmentManager::Try_ChangeFireMode() {
    Tavrin::Player* p = Player();
    if (!p || p->Reload.Active() || p->Run.Active()) return false;
    EquipmentItem* item = p->ActiveEquipmentItem.Get().get();
    return item && item->ChangeFireMode();
}

bool EquipmentManager::Try_ChangeArms() {
    // A missing catalogue has no looks.
    const std::shared_ptr<FirstPersonArms> arms = FirstPersonArms::Default();
    const int count = arms ? arms->GetFirstPersonArmsCount() : 0;
    if (count < 2) return false;
    // Steps through the looks in a circle: with three, the index goes 0, 1, 2 and back to 0. An
    // index beyond the count, such as 7 of 3, also returns to 0.
    m_ArmsIndex = m_ArmsIndex + 1 >= count ? 0 : m_ArmsIndex + 1;
    if (EquipmentHandler* handler = Handler()) handler->UpdateFirstPersonArms(m_ArmsIndex);
    return true;
}

// Any delay counts as none: no caller asks for one, and a delayed removal that never happened must
// not be reported as done. The hands are given back at once, so a thrown item never stays held.
// Of a stack still in the inventory only one unit goes, and the rest is taken in hand again: one
// throw must not lose every grenade of the slot.
bool EquipmentManager::Try_DestroyHeldItem(float) {
    Tavrin::Player* p = Player();
    const std::shared_ptr<SaveableItem> held = p ? p->EquippedItem.Get() : nullptr;
    if (!held) return false;
    Inventory* inventory = p->Inventory();
    // The slot test keeps this branch to stacks the inventory still holds. A stack already
    // dropped, as in Try_SwapItems, has no slot left and leaves the hands whole.
    if (inventory && held->CurrentStackSize() > 1 && inventory->GetItemSlot(held)) {
        held->SetCurrentStackSize(held->CurrentStackSize() - 1);
        // A stack of 3 becomes 2 and the same item is raised again. Try_HoldItem would refuse it
        // as already equipped, hence the direct call.
        HoldItem(held, true);
        return true;
    }
    if (inventory) inventory->RemoveItem(held);
    HoldItem(nullptr, true);
    return true;
}

// An item qualifies when its category is among those OnCreate collected from
// m_EquipableCategories, so before OnCreate nothing does. A null item is logged and refused.
bool EquipmentManager::IsSwappable(const std::shared_ptr<SaveableItem>& item) {
    const ItemData* data = item ? item->Data() : nullptr;
    if (!data) {
        eng::Log::Error("Item instance or it's data is null!!");
        return false;
    }
    return m_EquipableItemsCategories.count(data->Category()) > 0;
}

bool EquipmentManager::Try_SwapItems(const std::shared_ptr<SaveableItem>& item) {
    Tavrin::Player* p = Player();
    if (!p) return false;
    const std::shared_ptr<SaveableItem> equipped = p->EquippedItem.Get();
    if (!equipped || !IsSwappable(equipped) || !IsSwappable(item)) return false;
    Inventory* inventory = p->Inventory();
    if (!inventory) return false;
    // Fetched before the drop, because afterwards the old item can no longer lead to its slot, and
    // the new item has to go into that same place.
    const std::shared_ptr<ItemSlot> slot = inventory->GetItemSlot(equipped);
    if (!slot) return false;  // refused before anything is dropped
    if (!inventory->TryDropItem(equipped, true)) return false;
    // The hands are emptied before the new item is taken. Both switches only set up the next
    // wield, so OnUpdate brings up just the new item.
    p->DestroyEquippedItem.Try(0);
    p->EquipItem.Try(item, true);
    slot->SetItem(item);
    return true;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EquipmentManager, "Tavrin::EquipmentManager");
