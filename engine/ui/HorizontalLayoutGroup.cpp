/*
 * Registers the row layout group; the fields it describes all come from the shared base.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& d) {
    d.Inherit<HorizontalOrVerticalLayoutGroup>();
}
ENG_REGISTER_TYPE(HorizontalLayoutGroup, "eng::HorizontalLayoutGroup");

}  // namespace eng
