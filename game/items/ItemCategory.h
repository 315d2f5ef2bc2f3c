#pragma once
#include <string>
#include <vector>

#include "game/items/ItemData.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// A named group of item definitions, in authored order.
class ItemCategory {
public:
    static void Describe(eng::TypeBuilder<ItemCategory>& d);

    const std::string& Name() const { return m_Name; }
    const std::vector<ItemData>& Items() const { return m_Items; }

    std::string m_Name;
    std::vector<ItemData> m_Items;
};

}  // namespace Tavrin
