/*
 * Registers the vertical group under its type name, with just the fields it inherits.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& d) {
    d.Inherit<HorizontalOrVerticalLayoutGroup>();
}
ENG_REGISTER_TYPE(VerticalLayoutGroup, "eng::VerticalLayoutGroup");

}  // namespace eng
