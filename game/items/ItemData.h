#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"
#include "game/core/ItemDescriptionList.h"
#include "game/items/ItemDescription.h"
#include "game/items/ItemPropertyList.h"
#include "game/items/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// One item definition of the catalogue. Definitions do not change at run time: instances carry their
// own copies of the property values.
class ItemData {
public:
    static void Describe(eng::TypeBuilder<ItemData>& d);

    const std::string& Name() const { return m_Name; }
    const std::string& Category() const { return m_Category; }
    void SetCategory(std::string category) { m_Category = std::move(category); }
    const std::shared_ptr<eng::Sprite>& Icon() const { return m_Icon; }
    const ObjectTemplate& WorldObject() const { return m_WorldObject; }
    std::int32_t StackSize() const { return m_StackSize; }
    const ItemDescriptionList& Descriptions() const { return m_Descriptions; }
    const ItemPropertyList& Properties() const { return m_Properties; }

    std::string m_Name;
    std::string m_Category;
    std::shared_ptr<eng::Sprite> m_Icon;
    // Spawned when the item is dropped; an item without one cannot be dropped.
    ObjectTemplate m_WorldObject;
    // Below 2: the item does not stack.
    std::int32_t m_StackSize = 1;
    ItemDescriptionList m_Descriptions;
    ItemPropertyList m_Properties;
};

}  // namespace Tavrin
