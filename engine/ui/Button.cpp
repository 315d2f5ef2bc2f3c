/*
 * Turns a click or a direct Press into onClick, if the button is interactable at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvent.h"

namespace eng {

void Button::Describe(TypeBuilder<Button>& d) {
    d.Inherit<Selectable>();
    d.Field("onClick", &Button::onClick);
    d.Method("Press", &Button::Press);
}
ENG_REGISTER_TYPE(Button, "eng::Button");

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& e) {
    // Button 0 is the primary one.
    if (e.button != 0) return;
    Press();
}

}  // namespace eng
