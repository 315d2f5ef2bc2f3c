/*
 * Decides whether the player may heal, puts the heal item into the hands and tidies up afterwards.
 * TryStart_Healing answers the start of the Healing activity: it finds an item, checks it, equips
 * it and remembers what was held before. The HealingItem in the hands then does the timing and
 * stops the activity, whereupon OnStop_Healing removes one item and equips the previous one again.
 * If something else reaches the hands first, OnEquippedItemChanged marks the healing as
 * interrupted, and neither of those happens.
 */
#include "game/equipment/HealsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Player.h"
#include "game/equipment/FPItemDatabase.h"
#include "game/equipment/HealingItem.h"
#include "game/items/Inventory.h"
#include "game/items/ItemContainer.h"
#include "game/items/SaveableItem.h"

namespace Tavrin {

void HealsManager::Describe(eng::TypeBuilder<HealsManager>& d) {
    d.Field("m_HealsContainerName", &HealsManager::m_HealsContainerName);
    d.Field("m_HealWhileRunning", &HealsManager::m_HealWhileRunning);
    d.Field("m_HealWithMaxHealth", &HealsManager::m_HealWithMaxHealth);
}

HealsManager::HealsManager(const HealsManager& other)
    : PlayerComponent(other),
      m_HealsContainerName(other.m_HealsContainerName),
      m_HealWhileRunning(other.m_HealWhileRunning),
      m_HealWithMaxHealth(other.m_HealWithMaxHealth) {}

HealsManager::~HealsManager() = default;

void HealsManager::OnCreate() {
    Tavrin::Player* p = Player();
    if (!p) return;
    // Kept so that OnDestroy detaches from the very player the listeners were added to.
    m_RegisteredPlayer.Reset(p);
    p->Healing.AddStartTryer({this, &HealsManager::TryStart_Healing});
    p->Healing.AddStopListener({this, &HealsManager::OnStop_Healing});
    p->EquippedItem.AddChangeListener({this, &HealsManager::OnEquippedItemChanged});
}

void HealsManager::OnDestroy() {
    if (Tavrin::Player* p = m_RegisteredPlayer.get()) {
        p->Healing.RemoveStopListener({this, &HealsManager::OnStop_Healing});
        p->EquippedItem.RemoveChangeListener({this, &HealsManager::OnEquippedItemChanged});
        // The start tryer is a single slot, so it is emptied only while it still holds this
        // object's own; one set later by another component stays.
        if (p->Healing.StartTryer() == Delegate<bool()>(this, &HealsManager::TryStart_Healing))
            p->Healing.AddStartTryer({});
    }
}

std::shared_ptr<SaveableItem> HealsManager::FindHealItem() {
    Tavrin::Player* p = Player();
    Inventory* inventory = p ? p->Inventory() : nullptr;
    if (!inventory || !inventory->HasContainerWithFlags(ItemContainerFlags::Storage)) return nullptr;
    const std::shared_ptr<ItemContainer> container = inventory->GetContainerWithName(m_HealsContainerName);
    if (!container) return nullptr;
    // The first occupied slot in container order is used; a null result means there is nothing to
    // heal with.
    for (const auto& slot : *container)
        if (slot->HasItem()) return slot->Item();
    return nullptr;
}

// Only an item whose hands object really heals may start a healing, or nothing would ever end it.
bool HealsManager::HeldAsHealingItem(const std::shared_ptr<SaveableItem>& item) {
    const std::shared_ptr<FPItemDatabase> database = FPItemDatabase::Default();
    if (!database || !item) return false;
    const FPItem& entry = database->GetFPItemData(item->Name());
    // The catalogue answers an unknown name with the bare hands entry, so the names are compared
    // before its object is trusted to belong to this item.
    eng::GameObject* original = entry.Name() == item->Name() ? entry.FPItemData().Get() : nullptr;
    return original && original->GetComponent<HealingItem>();
}

bool HealsManager::TryStart_Healing() {
    Tavrin::Player* p = Player();
    if (!p || p->Healing.Active()) return false;
    if (p->Run.Active() && !m_HealWhileRunning) return false;
    // Health of 100 or more counts as full here.
    if (p->Health.Get() >= 100 && !m_HealWithMaxHealth) return false;
    const std::shared_ptr<SaveableItem> item = FindHealItem();
    if (!item) return false;
    if (!HeldAsHealingItem(item)) {
        eng::Log::Warning("HealsManager: '{}' has no healing item to hold; no healing", item->Name());
        return false;
    }
    // Read before the equip request below, since afterwards the heal item may already be the one
    // in the hands.
    const std::shared_ptr<SaveableItem> previous = p->EquippedItem.Get();
    // Reload and aim are stopped only after the checks above, so a player without a usable heal
    // item keeps reloading or aiming. A refusal by EquipItem comes later, when both have already
    // been stopped.
    if (p->Reload.Active()) p->Reload.ForceStop();
    if (p->Aim.Active()) p->Aim.ForceStop();
    if (!p->EquipItem.Try(item, false)) return false;
    // The members are filled only after the equip succeeded, so a refused start leaves nothing
    // behind for OnStop_Healing to use up.
    m_HealItem = item;
    m_PreviousItem = previous;
    m_Interrupted = false;
    return true;
}

// Anything else taking the hands ends the healing: it could never finish on its own.
void HealsManager::OnEquippedItemChanged(const std::shared_ptr<SaveableItem>& item) {
    Tavrin::Player* p = Player();
    // The heal item itself arriving in the hands is expected and does not count as an
    // interruption.
    if (!p || !p->Healing.Active() || item == m_HealItem) return;
    // Must be set before ForceStop, because OnStop_Healing reads it to decide whether the item was
    // used.
    m_Interrupted = true;
    p->Healing.ForceStop();
}

void HealsManager::OnStop_Healing() {
    Tavrin::Player* p = Player();
    // Both items leave the members before the early return below, so an interrupted healing does
    // not keep them for the next one.
    const std::shared_ptr<SaveableItem> healed = std::move(m_HealItem);
    const std::shared_ptr<SaveableItem> previous = std::move(m_PreviousItem);
    m_HealItem = nullptr;
    m_PreviousItem = nullptr;
    // After an interruption the heal item is not used up, and the hands keep whatever took them.
    if (!p || !healed || m_Interrupted) return;
    if (Inventory* inventory = p->Inventory())
        inventory->RemoveItems(healed->Name(), 1, ItemContainerFlags::Storage);
    // If the hands were empty before the healing, previous is null and the request asks for empty
    // hands again.
    p->EquipItem.Try(previous, false);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::HealsManager, "Tavrin::HealsManager");
