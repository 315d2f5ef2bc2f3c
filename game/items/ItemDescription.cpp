/*
 * Registers the description text as a field with the type builder.
 */
#include "game/items/ItemDescription.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void ItemDescription::Describe(eng::TypeBuilder<ItemDescription>& d) {
    d.Field("Description", &ItemDescription::Description);
}

}  // namespace Tavrin
