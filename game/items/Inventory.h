#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/core/LivingEntityComponent.h"
#include "game/core/Message.h"
#include "game/core/SoundPlayer.h"
#include "game/items/ContainerGenerator.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemContainerFlags.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

class LivingEntity;
class SaveableItem;
class ItemSlot;

// The items of a living entity: its containers, built once from the starting generators, routed to by
// kind; dropping into the world; and, when the owner dies, the drop of everything.
class Inventory : public LivingEntityComponent {
public:
    using ContainerList = std::vector<std::shared_ptr<ItemContainer>>;

    static void Describe(eng::TypeBuilder<Inventory>& d);

    Inventory() = default;
    // Authored state only: a copy builds containers of its own.
    Inventory(const Inventory& other);
    ~Inventory() override;

    // Any attached container changed.
    Message<> ContainerChanged;

    // All containers in order, built first if that has not happened yet.
    const ContainerList& Containers();

    // Attaches (`add` true) or detaches a further container and its notices.
    void AddContainer(const std::shared_ptr<ItemContainer>& itemContainer, bool add);
    bool HasContainerWithFlags(ItemContainerFlags flags);
    std::shared_ptr<ItemContainer> GetContainerWithFlags(ItemContainerFlags flags);
    std::shared_ptr<ItemContainer> GetContainerWithName(const std::string& name);

    // Offered to each eligible container in turn; true when any unit was taken. A stack that only partly
    // fits goes on to the next eligible container, and what fits nowhere stays on `item`.
    bool AddItem(const std::shared_ptr<SaveableItem>& item, ItemContainerFlags flags,
                 int* unitsTaken = nullptr);
    // Units added to the first eligible container only.
    int AddItem(const std::string& itemName, int amountToAdd, ItemContainerFlags flags);
    bool RemoveItem(const std::shared_ptr<SaveableItem>& item);
    // Units removed over the eligible containers, at most `amountToRemove`.
    int RemoveItems(const std::string& itemName, int amountToRemove, ItemContainerFlags flags);
    int GetItemCount(const std::string& itemName);
    // The slot of that exact instance among the starting containers; null when none holds it.
    std::shared_ptr<ItemSlot> GetItemSlot(const std::shared_ptr<SaveableItem>& item);
    // Spawns the item's world object in front of the owner (or just behind it when a wall is that
    // close) and hands it the instance; false when the item cannot be dropped.
    bool TryDropItem(const std::shared_ptr<SaveableItem>& item, bool tryRemoveFromContainers = true);

    // One line per container, "Holster: Pistol, Flashlight" ("Ammo: Pistol Ammo x 24"), for scripts.
    std::vector<std::string> Contents();

    void OnCreate() override;
    void OnDestroy() override;

    std::vector<ContainerGenerator> m_InitialContainers;
    bool m_DropItemsOnDeath = true;
    SoundPlayer m_DropSounds;
    // In the owner's frame; z is also how far ahead a wall stops a drop.
    eng::Vector3 m_DropOffset{0, 0, 0.8f};
    float m_DropAngularFactor = 150;
    float m_DropSpeed = 8;
    eng::LayerMask m_WallsLayer = 1;

private:
    void InitiateContainers();
    void DropItem(const std::shared_ptr<SaveableItem>& item, float heightFactor);
    eng::Transform& OwnerTransform();
    void OnContainerChanged(const std::shared_ptr<ItemSlot>& slot);
    void OnDeath();
    void StopListening();

    ContainerList m_SavableContainers;
    ContainerList m_AllContainers;
    bool m_Initiated = false;
    eng::Ref<LivingEntity> m_DeathSource;
};

}  // namespace Tavrin
