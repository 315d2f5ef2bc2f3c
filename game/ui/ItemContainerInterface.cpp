/*
 * Binds a row of cells to an item container, linking cell i to slot i. A player row looks its
 * container up by name when the interface is attached; other rows wait for a call to
 * AttachToContainer. After linking, the cells follow their slots on their own, and the row only
 * keeps the container for callers that ask.
 */
#include "game/ui/ItemContainerInterface.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/items/Inventory.h"
#include "game/items/ItemContainer.h"

namespace Tavrin::UserInterface {

void ItemContainerInterface::Describe(eng::TypeBuilder<ItemContainerInterface>& d) {
    DescribeContainer(d);
    d.Field("m_IsPlayerContainer", &ItemContainerInterface::m_IsPlayerContainer);
    d.Field("m_ContainerName", &ItemContainerInterface::m_ContainerName);
}

ItemContainerInterface::ItemContainerInterface(const ItemContainerInterface& other)
    : ContainerInterface<ItemSlotInterface>(other),
      m_IsPlayerContainer(other.m_IsPlayerContainer),
      m_ContainerName(other.m_ContainerName) {}

ItemContainerInterface::~ItemContainerInterface() = default;

const std::shared_ptr<Tavrin::ItemContainer>& ItemContainerInterface::ItemContainer() const {
    // Callers that can do without a container should ask IsAttached first, which doesn't log.
    if (!m_ItemContainer) eng::Log::Warning("There's no item container linked. Can't retrieve any!");
    return m_ItemContainer;
}

void ItemContainerInterface::OnAttachment() {
    if (!m_IsPlayerContainer) return;
    Inventory* inventory = PlayerStorage();
    auto container = inventory ? inventory->GetContainerWithName(m_ContainerName) : nullptr;
    if (!container) {
        eng::Log::Warning("{}: the player has no container named '{}'", gameObject().Path(), m_ContainerName);
        return;
    }
    AttachToContainer(container);
}

// A null container leaves the present binding alone. Old links are cut before the cells are
// generated for the new slot count, and the container is stored only once that has succeeded.
void ItemContainerInterface::AttachToContainer(const std::shared_ptr<Tavrin::ItemContainer>& container) {
    if (!container) return;
    DetachFromContainer();
    if (!GenerateSlots(container->Count())) return;
    m_ItemContainer = container;
    for (int i = 0; i < SlotCount(); ++i)
        if (ItemSlotInterface* cell = SlotInterface(i)) cell->LinkToSlot(container->Item(i));
}

void ItemContainerInterface::DetachFromContainer() {
    if (!m_ItemContainer) return;
    for (int i = 0; i < SlotCount(); ++i)
        if (ItemSlotInterface* cell = SlotInterface(i)) cell->UnlinkFromSlot();
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::ItemContainerInterface,
                  "Tavrin::UserInterface::ItemContainerInterface");
