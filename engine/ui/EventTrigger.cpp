#include "engine/ui/EventTrigger.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvent.h"

namespace eng {

void EventTrigger::Describe(TypeBuilder<EventTrigger>& d) {
    d.Field("onPointerDown", &EventTrigger::onPointerDown);
    d.Field("onPointerUp", &EventTrigger::onPointerUp);
}

void EventTrigger::OnPointerDown(const PointerEvent& e) {
    // A second finger on a held button changes nothing; the first one's release ends the hold.
    if (IsHeld()) return;
    m_Pointer = e.pointerId;
    onPointerDown.Invoke();
}

void EventTrigger::OnPointerUp(const PointerEvent& e) {
    if (!IsHeld() || e.pointerId != m_Pointer) return;
    m_Pointer = kNone;
    onPointerUp.Invoke();
}

void EventTrigger::OnDisable() {
    if (!IsHeld()) return;
    m_Pointer = kNone;
    onPointerUp.Invoke();
}

}  // namespace eng

ENG_REGISTER_TYPE(eng::EventTrigger, "eng::EventTrigger");
