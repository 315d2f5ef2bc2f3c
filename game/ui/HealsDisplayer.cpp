/*
 * Shows the number of filled slots in one named container of the player's inventory, and a hint
 * while health is low. Attachment registers listeners on the player and the inventory; from then
 * on their events drive the two displays, with no per-frame work. The objects listened to are
 * remembered, so that the listeners come off those same objects on re-attachment or destruction.
 */
#include "game/ui/HealsDisplayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"

namespace Tavrin::UserInterface {

void HealsDisplayer::Describe(eng::TypeBuilder<HealsDisplayer>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_HealsAmountText", &HealsDisplayer::m_HealsAmountText);
    d.Field("m_HealsContainerName", &HealsDisplayer::m_HealsContainerName);
    d.Field("m_LowHealthThreshold", &HealsDisplayer::m_LowHealthThreshold);
    d.Field("m_HealCanvas", &HealsDisplayer::m_HealCanvas);
}

// The remembered subscriptions are left out: the copy has registered no listeners and gets its own
// in OnPostAttachment.
HealsDisplayer::HealsDisplayer(const HealsDisplayer& other)
    : UserInterfaceBehaviour(other),
      m_HealsAmountText(other.m_HealsAmountText),
      m_HealsContainerName(other.m_HealsContainerName),
      m_LowHealthThreshold(other.m_LowHealthThreshold),
      m_HealCanvas(other.m_HealCanvas) {}

HealsDisplayer::~HealsDisplayer() {
    Unsubscribe();
}

void HealsDisplayer::OnDestroy() {
    Unsubscribe();
}

// Works from the remembered references, not from the current player, which may have changed since.
// Clearing them lets OnDestroy and the destructor both call this.
void HealsDisplayer::Unsubscribe() {
    if (Tavrin::Player* player = m_Subscribed.get()) {
        player->Health.RemoveChangeListener({this, &HealsDisplayer::OnHealthChanged});
        player->Healing.RemoveStopListener({this, &HealsDisplayer::UpdateCount});
    }
    if (Tavrin::Inventory* inventory = m_SubscribedInventory.get())
        inventory->ContainerChanged.RemoveListener({this, &HealsDisplayer::UpdateCount});
    m_Subscribed.Reset();
    m_SubscribedInventory.Reset();
}

void HealsDisplayer::OnPostAttachment() {
    // Attaching again must not register the same listeners twice.
    Unsubscribe();
    Tavrin::Player* player = Player();
    if (!player) return;
    player->Health.AddChangeListener({this, &HealsDisplayer::OnHealthChanged});
    player->Healing.AddStopListener({this, &HealsDisplayer::UpdateCount});
    m_Subscribed.Reset(player);
    if (Tavrin::Inventory* inventory = PlayerStorage()) {
        inventory->ContainerChanged.AddListener({this, &HealsDisplayer::UpdateCount});
        m_SubscribedInventory.Reset(inventory);
    }
    // The events report later changes only, so both displays are filled once by hand.
    UpdateCount();
    OnHealthChanged(player->Health.Get());
}

// Occupied slots, not units: a stack of three bandages counts once.
void HealsDisplayer::UpdateCount() {
    eng::Text* text = m_HealsAmountText.get();
    if (!text) return;
    Tavrin::Inventory* inventory = PlayerStorage();
    auto container = inventory ? inventory->GetContainerWithName(m_HealsContainerName) : nullptr;
    if (!container) {
        text->text = "NULL";
        return;
    }
    // The container alone decides what counts; the kind of item isn't looked at. Five slots with
    // two filled give "x 2".
    int count = 0;
    for (const auto& slot : *container)
        if (slot && slot->HasItem()) ++count;
    text->text = "x " + std::to_string(count);
}

void HealsDisplayer::OnHealthChanged(float health) {
    eng::CanvasGroup* hint = m_HealCanvas.get();
    if (!hint) return;
    // The threshold itself is not low: with 30, a health of 29 shows the hint and 30 hides it.
    // Zero health hides it too, even when the hint's object is inactive.
    if (health != 0 && health < m_LowHealthThreshold)
        hint->alpha = 1;
    else if (health != 0 && !hint->gameObject().ActiveSelf())
        return;
    else
        hint->alpha = 0;
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::HealsDisplayer, "Tavrin::UserInterface::HealsDisplayer");
