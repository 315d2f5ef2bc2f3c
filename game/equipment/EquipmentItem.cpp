/*
 * Brings a held item up and puts it away with animation, sound and camera forces, and keeps the
 * round counts published for it. Wield binds the ammo property of the inventory item and then
 * publishes the counts; UpdateAmmoInfo works from that bound property and does nothing while none
 * is bound. The rig is reached through the handler and the stored rounds through the player's
 * inventory, and a null link on either path skips the step or gives a neutral answer.
 */
#include "game/equipment/EquipmentItem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentManager.h"
#include "game/items/Inventory.h"
#include "game/items/SaveableItem.h"

namespace Tavrin {

namespace {
// What the interface sizes its rounds display with when no inventory item is held.
constexpr int kNoMagazineSize = 100;
}  // namespace

void EquipmentItem::Describe(eng::TypeBuilder<EquipmentItem>& d) {
    d.Field("m_GeneralSettings", &EquipmentItem::m_GeneralSettings);
    d.Field("m_BaseAnimation", &EquipmentItem::m_BaseAnimation);
    d.Field("m_BaseAudio", &EquipmentItem::m_BaseAudio);
    d.Field("m_BaseCamera", &EquipmentItem::m_BaseCamera);
    d.Field("m_Ammo", &EquipmentItem::m_Ammo);
    d.Field("m_UseThreshold", &EquipmentItem::m_UseThreshold);
    d.Field("m_NextTimeCanUse", &EquipmentItem::m_NextTimeCanUse);
    d.Field("m_UseClickBuffer", &EquipmentItem::m_UseClickBuffer);
}

// A copy is a fresh item: it belongs to no handler and has not read any inventory item yet.
EquipmentItem::EquipmentItem(const EquipmentItem& other)
    : FPEquipmentComponent(other),
      CurrentAmmoInfo(other.CurrentAmmoInfo),
      m_GeneralSettings(other.m_GeneralSettings),
      m_BaseAnimation(other.m_BaseAnimation),
      m_BaseAudio(other.m_BaseAudio),
      m_BaseCamera(other.m_BaseCamera),
      m_Ammo(other.m_Ammo),
      m_UseThreshold(other.m_UseThreshold),
      m_NextTimeCanUse(other.m_NextTimeCanUse),
      m_UseClickBuffer(other.m_UseClickBuffer) {}

eng::Animator* EquipmentItem::Animator() const {
    EquipmentHandler* handler = Handler();
    return handler ? handler->AnimController() : nullptr;
}

// The base item refuses both kinds of use, so a type that can be used has to override the matching
// method.
bool EquipmentItem::TryUseOnce(eng::Camera*) {
    return false;
}

bool EquipmentItem::TryUseContinuously(eng::Camera*) {
    return false;
}

// Changes the idle index and nothing else; OnAimEnd puts it back to 1, so an override that skips
// one of the pair leaves the rig in the wrong idle.
void EquipmentItem::OnAimStart() {
    if (eng::Animator* animator = Animator()) animator->SetInteger("Idle Index", 0);
}

void EquipmentItem::OnAimEnd() {
    if (eng::Animator* animator = Animator()) animator->SetInteger("Idle Index", 1);
}

void EquipmentItem::Wield(const std::shared_ptr<SaveableItem>& item) {
    if (eng::Animator* animator = Animator()) {
        // The item put away before may have left its trigger behind, which would put this one away too.
        animator->ResetTrigger("Unwield");
        animator->SetFloat("Wield Speed", m_BaseAnimation.EquipSpeed);
        animator->Play("Wield", -1, 0);
    }
    // Bound anew at each wield. A null item, or one without the property, clears it, so the rounds
    // of an item held earlier can't be read or changed through this one.
    m_AmmoProperty = item ? item->GetProperty("Ammo") : nullptr;
    if (m_Ammo.NeedAmmoToUse) {
        if (m_AmmoProperty) {
            m_AmmoProperty->AdjustValue(0, 0, static_cast<float>(m_Ammo.Settings.MagazineSize));
            UpdateAmmoInfo();
        } else {
            eng::Log::Error(
                "Wieldable with game object name '{}' has ammo enabled but no ammo property found on the "
                "item.",
                gameObject().Name());
        }
    }
    // Reached even when the ammo property is missing: that case is only logged, and the item still
    // comes up with its sounds and forces.
    if (EquipmentHandler* handler = Handler()) {
        handler->PlayCameraForces(m_BaseCamera.EquipCamForces);
        handler->PlaySounds(m_BaseAudio.EquipSounds);
    }
}

void EquipmentItem::Unwield() {
    EquipmentHandler* handler = Handler();
    // The persistent source outlives this object, so the sound is not cut off when it goes.
    if (EquipmentManager* manager = handler ? handler->EquipmentManager() : nullptr)
        manager->PlayPersistentAudio(m_BaseAudio.UnequipSounds, 1, ItemSelection::Method::RandomExcludeLast);
    if (handler) handler->PlayCameraForces(m_BaseCamera.UnequipCamForces);
    // This trigger can outlast the item that set it, which is why Wield resets it before playing
    // its own state.
    if (eng::Animator* animator = Animator()) {
        animator->SetTrigger("Unwield");
        animator->SetFloat("Unwield Speed", m_BaseAnimation.UnequipSpeed);
    }
}

void EquipmentItem::UpdateAmmoInfo() {
    // Returning here leaves CurrentAmmoInfo as it was; it is not set to zero.
    if (!m_Ammo.NeedAmmoToUse || !m_AmmoProperty) return;
    AmmoInfo info;
    // The property holds a float and the cast drops the fraction, so 29.9 counts as 29 rounds.
    info.CurrentInMagazine = static_cast<int>(m_AmmoProperty->Val().Current());
    // Storage is capped at StorageSize: with a size of 90, 200 carried rounds are published as 90.
    // The inner max turns a negative size into 0, because std::clamp is undefined when the upper
    // bound lies below the lower one.
    info.CurrentInStorage = std::clamp(GetAmmoCount(), 0, std::max(0, m_Ammo.Settings.StorageSize));
    CurrentAmmoInfo.Set(info);
}

int EquipmentItem::TryGetMagazineSize() const {
    EquipmentHandler* handler = Handler();
    return handler && handler->CurrentlyAttachedItem() ? m_Ammo.Settings.MagazineSize : kNoMagazineSize;
}

int EquipmentItem::GetAmmoCount() {
    Tavrin::Player* player = Player();
    Inventory* inventory = player ? player->Inventory() : nullptr;
    return inventory ? inventory->GetItemCount(m_Ammo.Settings.AmmoItem) : 0;
}

// Removal is limited to the AmmoPouch containers, while GetAmmoCount passes no container flag and
// AddAmmoToInventory puts rounds into Storage. Neither this nor AddAmmoToInventory refreshes
// CurrentAmmoInfo, so a caller that moves rounds has to call UpdateAmmoInfo afterwards.
int EquipmentItem::GetAmmoFromInventory(int amount) {
    Tavrin::Player* player = Player();
    Inventory* inventory = player ? player->Inventory() : nullptr;
    return inventory ? inventory->RemoveItems(m_Ammo.Settings.AmmoItem, amount, ItemContainerFlags::AmmoPouch)
                     : 0;
}

int EquipmentItem::AddAmmoToInventory(int amount) {
    Tavrin::Player* player = Player();
    Inventory* inventory = player ? player->Inventory() : nullptr;
    return inventory ? inventory->AddItem(m_Ammo.Settings.AmmoItem, amount, ItemContainerFlags::Storage) : 0;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EquipmentItem, "Tavrin::EquipmentItem");
