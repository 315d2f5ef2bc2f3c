/*
 * Registers the fields of an item definition with the type builder, each under its member name.
 */
#include "game/items/ItemData.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void ItemData::Describe(eng::TypeBuilder<ItemData>& d) {
    d.Field("m_Name", &ItemData::m_Name);
    // ItemDatabase::Validate overwrites this value with the name of the enclosing category.
    d.Field("m_Category", &ItemData::m_Category);
    d.Field("m_Icon", &ItemData::m_Icon);
    d.Field("m_WorldObject", &ItemData::m_WorldObject);
    d.Field("m_StackSize", &ItemData::m_StackSize);
    d.Field("m_Descriptions", &ItemData::m_Descriptions);
    d.Field("m_Properties", &ItemData::m_Properties);
}

}  // namespace Tavrin
