#pragma once
#include <memory>
#include <string>

#include "game/ui/ContainerInterface.h"
#include "game/ui/ItemSlotInterface.h"

namespace Tavrin {
class ItemContainer;
}

namespace Tavrin::UserInterface {

// A row of item cells bound to one container of the player's inventory, one cell per slot.
class ItemContainerInterface : public ContainerInterface<ItemSlotInterface> {
public:
    static void Describe(eng::TypeBuilder<ItemContainerInterface>& d);

    ItemContainerInterface() = default;
    ItemContainerInterface(const ItemContainerInterface& other);
    ~ItemContainerInterface() override;

    // The bound container; logs and gives null when none is bound.
    const std::shared_ptr<Tavrin::ItemContainer>& ItemContainer() const;
    bool IsAttached() const { return m_ItemContainer != nullptr; }

    void AttachToContainer(const std::shared_ptr<Tavrin::ItemContainer>& container);
    void DetachFromContainer();

    void OnAttachment() override;

    bool m_IsPlayerContainer = true;
    std::string m_ContainerName;

private:
    std::shared_ptr<Tavrin::ItemContainer> m_ItemContainer;
};

}  // namespace Tavrin::UserInterface
