/*
 * Runs the life of a world pick-up, from building its item out of the catalogue to handing it over
 * and hiding the object. Trigger contact, interaction and the tap-started swap timer all end in
 * OnPickUp, which tries a swap first and an ordinary add second. While m_NeedToSwap is set,
 * interaction only feeds InterractionProgress until that passes m_SwapTime. A null m_ItemInstance
 * means there is nothing to give. OnCreate has to run first, since it saves the authored text from
 * which later prompts are built.
 */
#include "game/items/ItemPickup.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/ColorUtils.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"
#include "game/items/ItemData.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemMessageFeed.h"
#include "game/items/ItemText.h"
#include "game/items/SaveableItem.h"

namespace Tavrin {

namespace {

// An interaction shorter than this is a tap (a touch button only pulses the interact flag).
constexpr float kTapTime = 0.25f;
constexpr int kMessageLineHeight = 16;

// Clamping comes first because a colour part above 1 would not fit a byte; 0.6 becomes 153.
std::string Hex(eng::Color c) {
    auto byte = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return ColorUtils::ColorToHex(eng::Color32{byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
}

Inventory* InventoryOf(Player* player) {
    if (!player) return nullptr;
    if (Inventory* inventory = player->Inventory()) return inventory;
    return player->gameObject().GetComponentInChildren<Inventory>(true);
}

}  // namespace

void ItemPickup::Describe(eng::TypeBuilder<ItemPickup>& d) {
    d.Inherit<InteractiveObject>();
    d.Field("m_PickUpMethod", &ItemPickup::m_PickUpMethod);
    d.Field("m_TriggerRadius", &ItemPickup::m_TriggerRadius);
    d.Field("m_SwapTime", &ItemPickup::m_SwapTime);
    d.Field("m_Item", &ItemPickup::m_Item);
    d.Field("m_ItemCount", &ItemPickup::m_ItemCount);
    d.Field("m_TargetContainers", &ItemPickup::m_TargetContainers);
    d.Field("m_CollideSounds", &ItemPickup::m_CollideSounds);
    d.Field("m_PickupSounds", &ItemPickup::m_PickupSounds);
    d.Field("m_PlayCollideSoundThresshold", &ItemPickup::m_PlayCollideSoundThresshold);
    d.Field("m_LayerMask", &ItemPickup::m_LayerMask);
    d.Field("m_BaseMessageColor", &ItemPickup::m_BaseMessageColor);
    d.Field("m_ItemCountColor", &ItemPickup::m_ItemCountColor);
    d.Field("m_InventoryFullColor", &ItemPickup::m_InventoryFullColor);
    d.Field("m_SwapOnTap", &ItemPickup::m_SwapOnTap);
    d.Field("NeedToSwap", &ItemPickup::m_NeedToSwap);
    d.Field("InterractionProgress", &ItemPickup::InterractionProgress);
    // Read-only views for the console and scripts.
    d.Property<std::string>(
        "LastMessage", [](const ItemPickup& p) { return p.m_LastMessage; }, [](ItemPickup&, std::string) {});
    d.Property<int>(
        "ItemInstanceCount",
        [](const ItemPickup& p) { return p.m_ItemInstance ? p.m_ItemInstance->CurrentStackSize() : 0; },
        [](ItemPickup&, int) {});
    d.Method("OnLoad", &ItemPickup::OnLoad);
    d.Method("EnablePickup", &ItemPickup::EnablePickup);
}

// Runtime state such as the timers, the latch and the body reference is left at its defaults. The
// members are listed one by one, so a new authored field must be added here as well as in
// Describe, or copies silently lose it.
ItemPickup::ItemPickup(const ItemPickup& o)
    : InteractiveObject(o),
      m_NeedToSwap(false),
      m_PickUpMethod(o.m_PickUpMethod),
      m_TriggerRadius(o.m_TriggerRadius),
      m_SwapTime(o.m_SwapTime),
      m_Item(o.m_Item),
      m_ItemCount(o.m_ItemCount),
      m_TargetContainers(o.m_TargetContainers),
      m_CollideSounds(o.m_CollideSounds),
      m_PickupSounds(o.m_PickupSounds),
      m_PlayCollideSoundThresshold(o.m_PlayCollideSoundThresshold),
      m_LayerMask(o.m_LayerMask),
      m_BaseMessageColor(o.m_BaseMessageColor),
      m_ItemCountColor(o.m_ItemCountColor),
      m_InventoryFullColor(o.m_InventoryFullColor),
      m_SwapOnTap(o.m_SwapOnTap) {
    // A copy of a live pick-up starts from the authored text, not the one built for its item, and
    // never shares the original's instance.
    if (o.m_Initialised) m_InteractionText = o.m_InitialInteractionText;
}

void ItemPickup::OnCreate() {
    // Must be saved before UpdateInteractionText below, which overwrites m_InteractionText and
    // with it the placeholder.
    m_InitialInteractionText = m_InteractionText;
    if (m_PickUpMethod != PickUpMethod::InteractionBased) m_InteractionEnabled = false;
    MakeInstance();
    if (m_PickUpMethod == PickUpMethod::TriggerBased) {
        auto& trigger = gameObject().AddComponent<eng::SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = m_TriggerRadius;
    }
    UpdateInteractionText();
    m_RigidB.Reset(gameObject().GetComponent<eng::RigidBody>());
    m_NextTimePlayCollideSound = eng::Time::Now() + 0.025f;
    // Set last: until then OnEnable leaves the instance alone, so the item is not built twice.
    m_Initialised = true;
}

void ItemPickup::OnEnable() {
    // A pick-up whose item was taken and that is shown again (weapons put back after a kill) carries a
    // new item, never the one now in the inventory.
    if (m_Initialised && !m_ItemInstance) {
        MakeInstance();
        UpdateInteractionText();
    }
}

// No database or an unknown name leaves the instance null, and OnPickUp then only logs.
void ItemPickup::MakeInstance() {
    const auto db = ItemDatabase::Default();
    const ItemData* data = db ? db->GetItemData(m_Item) : nullptr;
    m_ItemInstance = data ? std::make_shared<SaveableItem>(*data, m_ItemCount) : nullptr;
}

void ItemPickup::UpdateInteractionText() {
    // Starts from the authored text each time, so a second call finds the placeholder again. The
    // count goes behind the whole text: "Take" plus a placeholder, with 12 units of Ammo, becomes
    // "Take AMMO x 12".
    std::string text = m_InitialInteractionText;
    if (!m_ItemInstance) {
        // Nothing to describe: the authored text without a name.
        m_InteractionText = ItemText::ReplaceFirstPlaceholder(text, "");
        return;
    }
    if (m_ItemInstance->CurrentStackSize() > 1)
        text += fmt::format(" x {}", m_ItemInstance->CurrentStackSize());
    m_InteractionText = ItemText::ReplaceFirstPlaceholder(text, ItemText::ToUpper(m_ItemInstance->Name()));
}

void ItemPickup::OnInteractionStart(Player* player) {
    InteractiveObject::OnInteractionStart(player);
    m_Interacting = true;
    m_InteractionStartTime = eng::Time::Now();
    // A new press takes over from a tap-started swap, so OnUpdate and OnInteractionUpdate do not
    // both advance the progress.
    m_SwapLatched = false;
    m_LatchedPlayer.Reset();
    if (!m_NeedToSwap)
        OnPickUp(player);
    else
        InterractionProgress = 0;
}

void ItemPickup::OnInteractionUpdate(Player* player) {
    if (!m_NeedToSwap) return;
    InterractionProgress += eng::Time::Delta();
    if (InterractionProgress > m_SwapTime) {
        // One attempt per completed hold: a refused swap must not repeat every frame.
        InterractionProgress = 0;
        OnPickUp(player);
    }
}

void ItemPickup::OnInteractionEnd(Player* player) {
    InteractiveObject::OnInteractionEnd(player);
    // m_Interacting is tested as well, so an end without a start cannot pass for a tap.
    const bool tap = m_Interacting && eng::Time::Now() - m_InteractionStartTime < kTapTime;
    m_Interacting = false;
    if (m_SwapOnTap && tap && m_NeedToSwap && player && gameObject().ActiveInHierarchy()) {
        // Progress is kept, so OnUpdate counts on from the press: after a tap of 0.1 seconds and
        // with a swap time of 1, about 0.9 seconds remain.
        m_SwapLatched = true;
        m_LatchedPlayer.Reset(player);
        return;
    }
    InterractionProgress = 0;
}

void ItemPickup::OnRaycastEnd(Player* player) {
    InteractiveObject::OnRaycastEnd(player);
    if (m_SwapLatched) {
        m_SwapLatched = false;
        InterractionProgress = 0;
    }
}

void ItemPickup::OnUpdate() {
    if (!m_SwapLatched) return;
    Player* player = m_LatchedPlayer.get();
    if (!player || !m_NeedToSwap || m_Interacting) {
        m_SwapLatched = false;
        // During a new press the progress belongs to OnInteractionUpdate and must not be cleared
        // here.
        if (!m_Interacting) InterractionProgress = 0;
        return;
    }
    InterractionProgress += eng::Time::Delta();
    if (InterractionProgress > m_SwapTime) {
        // Cleared before the attempt, so a refused swap needs a new tap.
        m_SwapLatched = false;
        InterractionProgress = 0;
        OnPickUp(player);
    }
}

void ItemPickup::OnPickUp(Player* player) {
    if (!m_ItemInstance) {
        eng::Log::Info("Item Instance is null, can't pick up anything.");
        return;
    }
    Inventory* inventory = InventoryOf(player);
    const auto target = inventory ? inventory->GetContainerWithFlags(m_TargetContainers) : nullptr;
    bool swapped = false;
    // The player needs no null test here: without one there is no inventory and so no target. Try
    // stands last, so it is called only when the container is full and something is equipped.
    if (target && target->ContainerIsFull() && player->EquippedItem.Get() &&
        player->SwapItems.Try(m_ItemInstance))
        swapped = true;
    if (!swapped) {
        const std::shared_ptr<SaveableItem> item = m_ItemInstance;
        // Read before AddItem, which may change the stack, so that the comparison with the units
        // taken uses the size first offered.
        const int offered = item->CurrentStackSize();
        int taken = 0;
        if (!inventory || !inventory->AddItem(item, m_TargetContainers, &taken)) {
            PushMessage(fmt::format("<color={}>Inventory Full</color>", Hex(m_InventoryFullColor)));
            return;
        }
        const ItemData* data = item->Data();
        if (data && data->m_StackSize > 1)
            PushMessage(fmt::format("Picked up <color={}>{}</color> x {}", Hex(m_ItemCountColor),
                                    item->Name(), taken));
        else
            PushMessage(fmt::format("Picked up <color={}>{}</color>", Hex(m_ItemCountColor), item->Name()));
        m_PickupSounds.Play2D(ItemSelection::Method::RandomExcludeLast, 1);
        // With 30 offered and 20 taken the object stays in the world with its instance; with all
        // 30 taken it goes on to the release below.
        if (taken < offered) {
            // The rest did not fit: it stays here for later.
            UpdateInteractionText();
            return;
        }
    }
    // The instance now belongs to the inventory; this pick-up must never hand it out again.
    m_ItemInstance = nullptr;
    m_NeedToSwap = false;
    InterractionProgress = 0;
    m_SwapLatched = false;
    // Deactivated, not destroyed, so that OnEnable can give it a new item when it is shown again.
    gameObject().SetActive(false);
}

void ItemPickup::PushMessage(const std::string& text) {
    m_LastMessage = text;
    ItemMessageFeed::Push(text, m_BaseMessageColor, kMessageLineHeight);
}

void ItemPickup::EnablePickup(bool enable) {
    m_InteractionEnabled = enable;
}

// Call it after OnCreate, which would otherwise replace the instance with one built from m_Item.
// Null drops the instance but leaves the name and the prompt as they were.
void ItemPickup::SetItem(std::shared_ptr<SaveableItem> item) {
    m_ItemInstance = std::move(item);
    if (m_ItemInstance) {
        m_Item = m_ItemInstance->Name();
        UpdateInteractionText();
    }
}

void ItemPickup::OnLoad() {
    UpdateInteractionText();
}

eng::Routine ItemPickup::C_DelayedDestroy(float lifeTime) {
    co_await eng::WaitSeconds{lifeTime};
    eng::Destroy(gameObject());
}

void ItemPickup::OnTriggerEnter(eng::Collider& other) {
    // Contact with an interaction-based pick-up must not collect it, even if its object has a
    // trigger of its own.
    if (m_PickUpMethod != PickUpMethod::TriggerBased) return;
    if (Player* player = other.gameObject().GetComponent<Player>()) OnPickUp(player);
}

void ItemPickup::OnCollisionEnter(const eng::Collision& collision) {
    eng::RigidBody* body = m_RigidB.get();
    if (!body || !collision.collider) return;
    if (!eng::LayerInMask(collision.collider->Layer(), m_LayerMask) || collision.collider->isTrigger) return;
    const float now = eng::Time::Now();
    if (now <= m_NextTimePlayCollideSound) return;
    const float speed2 = glm::dot(collision.relativeVelocity, collision.relativeVelocity);
    // Volume follows the squared impact speed: 1 gives 0.2, and the limits of 0.1 and 0.3 are
    // reached at 0.5 and 1.5.
    const float volume = std::clamp(speed2 / 5.0f, 0.1f, 0.3f);
    // The threshold is compared with a squared speed, so 4 means a speed of 2. A slower body stays
    // silent but still starts the half-second pause.
    if (glm::dot(body->velocity, body->velocity) > m_PlayCollideSoundThresshold)
        m_CollideSounds.PlayAtPosition(ItemSelection::Method::Random, transform().Position(), volume);
    m_NextTimePlayCollideSound = now + 0.5f;
}

ENG_REGISTER_TYPE(ItemPickup, "Tavrin::ItemPickup");

}  // namespace Tavrin
