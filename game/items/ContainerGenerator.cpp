/*
 * Builds a container from its authored settings and places generated items straight into its first
 * slots. Each call makes a new container, shared with the caller.
 */
#include "game/items/ContainerGenerator.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"

namespace Tavrin {

void ContainerGenerator::Describe(eng::TypeBuilder<ContainerGenerator>& d) {
    d.Field("m_Name", &ContainerGenerator::m_Name);
    d.Field("m_Flag", &ContainerGenerator::m_Flag);
    d.Field("m_Size", &ContainerGenerator::m_Size);
    d.Field("m_ItemGenerators", &ContainerGenerator::m_ItemGenerators);
    d.Field("m_ValidCategories", &ContainerGenerator::m_ValidCategories);
    d.Field("m_RequiredProperties", &ContainerGenerator::m_RequiredProperties);
}

std::shared_ptr<ItemContainer> ContainerGenerator::GenerateContainer(const ItemDatabase* database) const {
    // A negative size becomes 0, a container without slots.
    auto container = std::make_shared<ItemContainer>(m_Name, std::max(0, m_Size), m_Flag, m_ValidCategories,
                                                     m_RequiredProperties);
    // Without a catalogue the caller still gets a container, only with no starting items.
    if (!database) return container;
    // Stops at the shorter of the two: with three generators and two slots the third is ignored. A
    // generator that yields nothing leaves its slot empty, and later ones keep their index.
    for (int i = 0; i < m_ItemGenerators.Count() && i < container->Count(); ++i)
        if (auto item = m_ItemGenerators[i].GenerateItem(*database))
            container->Item(i)->SetItem(std::move(item));
    return container;
}

}  // namespace Tavrin
