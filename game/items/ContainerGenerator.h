#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ItemGeneratorList.h"
#include "game/items/ItemContainerFlags.h"
#include "game/items/ItemGenerator.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

class ItemContainer;
class ItemDatabase;

// One starting container of an inventory, with the generators of its first items.
struct ContainerGenerator {
    static void Describe(eng::TypeBuilder<ContainerGenerator>& d);

    std::string m_Name;
    ItemContainerFlags m_Flag = ItemContainerFlags::AmmoPouch;
    std::int32_t m_Size = 10;
    ItemGeneratorList m_ItemGenerators;
    std::vector<std::string> m_ValidCategories;     // catalogue category names; empty admits all
    std::vector<std::string> m_RequiredProperties;  // catalogue property names

    // Generator i fills slot i directly: starting items skip the admission test.
    std::shared_ptr<ItemContainer> GenerateContainer(const ItemDatabase* database) const;
};

}  // namespace Tavrin
