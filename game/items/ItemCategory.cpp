/*
 * Registers a category's name and its item list as fields with the type builder.
 */
#include "game/items/ItemCategory.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void ItemCategory::Describe(eng::TypeBuilder<ItemCategory>& d) {
    d.Field("m_Name", &ItemCategory::m_Name);
    d.Field("m_Items", &ItemCategory::m_Items);
}

}  // namespace Tavrin
