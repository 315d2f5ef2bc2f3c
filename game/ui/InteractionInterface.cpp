/*
 * Switches between a plain interaction prompt and a swap prompt according to what the player's
 * view rests on. A change of the raycast data picks the prompt, and a change of the equipped item
 * picks it again for the same target. The pick-up offered for a swap is kept in m_ItemPickup and
 * told so through SetNeedToSwap; each frame its progress is drawn as the fill of the swap icon.
 * Listeners are registered on attachment and removed from that same player later.
 */
#include "game/ui/InteractionInterface.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"
#include "game/items/ItemData.h"
#include "game/items/ItemPickup.h"
#include "game/items/SaveableItem.h"
#include "game/world/InteractiveObject.h"
#include "game/world/RaycastData.h"

namespace Tavrin::UserInterface {

void InteractionInterface::WeaponSwappingModule::Describe(eng::TypeBuilder<WeaponSwappingModule>& d) {
    d.Field("SwapIcon", &WeaponSwappingModule::SwapIcon);
    d.Field("EquippedItemImg", &WeaponSwappingModule::EquippedItemImg);
    d.Field("GroundItemImg", &WeaponSwappingModule::GroundItemImg);
}

void InteractionInterface::Describe(eng::TypeBuilder<InteractionInterface>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_MainAnimator", &InteractionInterface::m_MainAnimator);
    d.Field("m_SwapAnimator", &InteractionInterface::m_SwapAnimator);
    d.Field("m_MainPrompt", &InteractionInterface::m_MainPrompt);
    d.Field("m_SwapPrompt", &InteractionInterface::m_SwapPrompt);
    d.Field("m_MainText", &InteractionInterface::m_MainText);
    d.Field("m_WeaponSwapping", &InteractionInterface::m_WeaponSwapping);
}

// Only the authored references are copied. The raycast data, the pick-up and the subscription
// belong to the original's session and start out empty in the copy.
InteractionInterface::InteractionInterface(const InteractionInterface& other)
    : UserInterfaceBehaviour(other),
      m_MainAnimator(other.m_MainAnimator),
      m_SwapAnimator(other.m_SwapAnimator),
      m_MainPrompt(other.m_MainPrompt),
      m_SwapPrompt(other.m_SwapPrompt),
      m_MainText(other.m_MainText),
      m_WeaponSwapping(other.m_WeaponSwapping) {}

InteractionInterface::~InteractionInterface() {
    Unsubscribe();
}

void InteractionInterface::OnDestroy() {
    Unsubscribe();
}

// Uses the player remembered at attachment, so the listeners come off the object they were added
// to. With nothing remembered it does nothing, which lets re-attachment, OnDestroy and the
// destructor all call it.
void InteractionInterface::Unsubscribe() {
    if (Tavrin::Player* player = m_Subscribed.get()) {
        player->RaycastData.RemoveChangeListener({this, &InteractionInterface::OnRaycastChanged});
        player->EquippedItem.RemoveChangeListener({this, &InteractionInterface::OnEquippedChanged});
    }
    m_Subscribed.Reset();
}

void InteractionInterface::OnPostAttachment() {
    Unsubscribe();
    Tavrin::Player* player = Player();
    if (!player) return;
    player->RaycastData.AddChangeListener({this, &InteractionInterface::OnRaycastChanged});
    player->EquippedItem.AddChangeListener({this, &InteractionInterface::OnEquippedChanged});
    m_Subscribed.Reset(player);
    // Both prompts stay hidden until the raycast data next changes.
    ShowMain(false);
    ShowSwap(false);
}

// Drives whichever of the two references is set, and both when both are.
void InteractionInterface::ShowMain(bool show) {
    if (eng::Animator* animator = m_MainAnimator.get()) animator->SetBool("Show", show);
    if (eng::GameObject* prompt = m_MainPrompt.get()) prompt->SetActive(show);
}

void InteractionInterface::ShowSwap(bool show) {
    if (eng::Animator* animator = m_SwapAnimator.get()) animator->SetBool("Show", show);
    if (eng::GameObject* prompt = m_SwapPrompt.get()) prompt->SetActive(show);
}

namespace {
// Leaves the previous sprite in place when the image, the item or its data is missing.
void SetIcon(const eng::Ref<eng::Image>& image, const std::shared_ptr<SaveableItem>& item) {
    eng::Image* target = image.get();
    if (!target || !item || !item->Data()) return;
    target->sprite = item->Data()->Icon();
}
}  // namespace

void InteractionInterface::OnRaycastChanged(std::shared_ptr<RaycastData> data) {
    // Stored before any check, null included, because EnableSwapUI reads it later when only the
    // equipped item changes.
    m_RaycastData = data;
    Tavrin::Player* player = Player();
    // With nothing to interact with, the remembered pick-up has to lose its swap flag before the
    // reference is dropped; afterwards there is no way to reach it.
    if (!data || !data->IsInteractive() || !player) {
        ShowMain(false);
        ShowSwap(false);
        if (ItemPickup* pickup = m_ItemPickup.get()) pickup->SetNeedToSwap(false);
        m_ItemPickup.Reset();
        return;
    }
    ShowMain(true);
    if (!m_WeaponSwapping.SwapIcon) return;
    InteractiveObject* object = data->InteractiveObject();
    if (eng::Text* text = m_MainText.get(); text && object) text->text = object->InteractionText();

    const std::shared_ptr<SaveableItem> equipped = player->EquippedItem.Get();
    // The cast gives null both for a missing object and for one that isn't a pick-up, so the
    // condition below needs no separate test.
    auto* pickup = dynamic_cast<ItemPickup*>(object);
    // A swap needs a swappable item on both sides, in the hand and on the ground. The order
    // matters: the pick-up is tested before its item is read.
    bool swap = equipped && player->ItemIsSwappable.Try(equipped) && pickup && pickup->ItemInstance() &&
                player->ItemIsSwappable.Try(pickup->ItemInstance());
    if (swap) {
        // Even two swappable items trade only when the container meant for the pick-up is full;
        // with a slot free the plain prompt stays. A container that isn't found counts as no swap.
        Inventory* inventory = player->Inventory();
        auto container = inventory ? inventory->GetContainerWithFlags(pickup->TargetContainers()) : nullptr;
        swap = container && container->ContainerIsFull();
    }
    if (swap) {
        m_ItemPickup.Reset(pickup);
        pickup->SetNeedToSwap(true);
        SetIcon(m_WeaponSwapping.EquippedItemImg, equipped);
        SetIcon(m_WeaponSwapping.GroundItemImg, pickup->ItemInstance());
    }
    EnableSwapUI(swap);
}

// Shows one prompt at a time: true gives the swap prompt, false the main one. Without raycast data
// both are hidden, and with a target that isn't interactive they are left as they are. Turning the
// swap off also clears the flag on the remembered pick-up.
void InteractionInterface::EnableSwapUI(bool enable) {
    if (!m_RaycastData) {
        ShowMain(false);
        ShowSwap(false);
    } else if (m_RaycastData->IsInteractive()) {
        ShowMain(!enable);
        ShowSwap(enable);
    }
    if (!enable)
        if (ItemPickup* pickup = m_ItemPickup.get()) pickup->SetNeedToSwap(false);
}

void InteractionInterface::ChangeVisibilityOfSwapIcon(const std::shared_ptr<SaveableItem>& item) {
    if (eng::Image* icon = m_WeaponSwapping.SwapIcon.get()) icon->SetEnabled(item != nullptr);
}

// Putting the held item away ends the swap, as there is nothing left to trade; the old picture
// stays on the hidden prompt. A new item keeps the swap prompt only while a pick-up is remembered.
void InteractionInterface::OnEquippedChanged(std::shared_ptr<SaveableItem> item) {
    if (item) SetIcon(m_WeaponSwapping.EquippedItemImg, item);
    EnableSwapUI(item != nullptr && m_ItemPickup);
}

void InteractionInterface::UpdateSwapFill(float amount) {
    if (eng::Image* icon = m_WeaponSwapping.SwapIcon.get()) icon->fillAmount = amount;
}

void InteractionInterface::OnUpdate() {
    ItemPickup* pickup = m_ItemPickup.get();
    if (!pickup) return;
    // A pick-up authored with no swap time swaps at once: the ring shows full.
    const float swapTime = pickup->SwapTime();
    // A progress of 0.5 with a swap time of 2 fills a quarter of the ring. The test also keeps a
    // zero time out of the division.
    UpdateSwapFill(swapTime > 0 ? pickup->InterractionProgress / swapTime : 1.0f);
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::InteractionInterface, "Tavrin::UserInterface::InteractionInterface");
