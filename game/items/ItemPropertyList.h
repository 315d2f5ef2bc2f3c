#pragma once
#include <memory>

#include "engine/core/FieldTraits.h"
#include "game/core/ReorderableList.h"
#include "game/items/ItemProperty.h"

namespace Tavrin {

// The property values of one item, in authored order.
class ItemPropertyList : public ReorderableList<std::shared_ptr<ItemProperty::Value>> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin

namespace eng {

// A property value in data files: {"m_Name": "Ammo", "m_Float": {"m_Current": 12, "m_Default": 12}}.
template <>
struct FieldTraits<std::shared_ptr<Tavrin::ItemProperty::Value>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Tavrin::ItemProperty::Value>& v,
                     LoadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<Tavrin::ItemProperty::Value>& v);
};

}  // namespace eng
