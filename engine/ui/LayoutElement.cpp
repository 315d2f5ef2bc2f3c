/*
 * Binds the layout override fields to the names they are described under and registers the type;
 * the values are read by LayoutGroup's helpers, not here.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& d) {
    d.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    d.Field("preferredWidth", &LayoutElement::preferredWidth);
    d.Field("preferredHeight", &LayoutElement::preferredHeight);
    d.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    d.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}
ENG_REGISTER_TYPE(LayoutElement, "eng::LayoutElement");

}  // namespace eng
