#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/core/SoundPlayer.h"
#include "game/items/ItemContainerFlags.h"
#include "game/world/InteractiveObject.h"

namespace eng {
class RigidBody;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

class Player;
class SaveableItem;

// A world object that carries one item instance and hands it to the player's inventory when the player
// uses it (or walks into it). With the target container full, holding the interaction for SwapTime
// swaps the held item for this one; on a touch screen a tap does the same while the player keeps
// looking at the pick-up.
class ItemPickup : public InteractiveObject {
public:
    enum class PickUpMethod : std::int32_t { TriggerBased = 0, InteractionBased = 1 };

    static void Describe(eng::TypeBuilder<ItemPickup>& d);

    ItemPickup() = default;
    // Authored state only: a copy makes an instance of its own.
    ItemPickup(const ItemPickup& other);

    // Seconds the interaction has been held while a swap is pending.
    float InterractionProgress = 0;

    bool NeedToSwap() const { return m_NeedToSwap; }
    void SetNeedToSwap(bool needToSwap) { m_NeedToSwap = needToSwap; }
    float SwapTime() const { return m_SwapTime; }
    ItemContainerFlags TargetContainers() const { return m_TargetContainers; }
    const std::shared_ptr<SaveableItem>& ItemInstance() const { return m_ItemInstance; }
    // The message pushed by the last pick-up attempt.
    const std::string& LastMessage() const { return m_LastMessage; }

    void OnInteractionStart(Player* player) override;
    void OnInteractionUpdate(Player* player) override;
    void OnInteractionEnd(Player* player) override;
    // Looking away ends a swap started by a tap.
    void OnRaycastEnd(Player* player) override;

    void OnPickUp(Player* player);
    void EnablePickup(bool enable);
    // Carries `item` from now on (a dropped item becomes a pick-up again).
    void SetItem(std::shared_ptr<SaveableItem> item);
    void OnLoad();
    eng::Routine C_DelayedDestroy(float lifeTime);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    bool m_NeedToSwap = false;
    PickUpMethod m_PickUpMethod = PickUpMethod::InteractionBased;
    float m_TriggerRadius = 0.5f;
    float m_SwapTime = 1;
    std::string m_Item;
    std::int32_t m_ItemCount = 1;
    ItemContainerFlags m_TargetContainers = ItemContainerFlags::AmmoPouch;
    SoundPlayer m_CollideSounds;
    SoundPlayer m_PickupSounds;
    float m_PlayCollideSoundThresshold = 1;
    eng::LayerMask m_LayerMask = eng::kAllLayers;
    eng::Color m_BaseMessageColor{1, 1, 1, 0.678f};
    eng::Color m_ItemCountColor{0.976f, 0.6f, 0.129f, 1};
    eng::Color m_InventoryFullColor{1, 0, 0, 1};
    // A short press on a pending swap keeps the swap going while the player looks at the pick-up. Off:
    // the interface's interact button is held like the key now, so a swap takes a hold on every device.
    bool m_SwapOnTap = false;

    std::shared_ptr<SaveableItem> m_ItemInstance;
    std::string m_InitialInteractionText;
    eng::Ref<eng::RigidBody> m_RigidB;
    float m_NextTimePlayCollideSound = 0;

private:
    void MakeInstance();
    void UpdateInteractionText();
    void PushMessage(const std::string& text);
    bool StillAimedAtBy(Player* player) const;

    bool m_Initialised = false;
    bool m_Interacting = false;
    float m_InteractionStartTime = 0;
    bool m_SwapLatched = false;
    eng::Ref<Player> m_LatchedPlayer;
    std::string m_LastMessage;
};

}  // namespace Tavrin
