/*
 * Turns one finger's position over the background rect into axis values and moves the knob to
 * match. A press claims the stick, and drags and the release count only from that pointer. Track
 * computes both the input and the knob position, and Recenter clears them and frees the stick on
 * release or disable.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Joystick::Describe(TypeBuilder<Joystick>& d) {
    d.Field("handle", &Joystick::handle);
    d.Field("handleRange", &Joystick::handleRange);
    d.Field("deadZone", &Joystick::deadZone);
    d.Field("axisOptions", &Joystick::axisOptions);
}
ENG_REGISTER_TYPE(Joystick, "eng::Joystick");

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (m_Pointer != kNone && m_Pointer != e.pointerId) return;  // one finger owns the stick
    m_Pointer = e.pointerId;
    if (Engine* engine = Engine::Current()) engine->GetSubsystem<UiSystem>().TrackHeld(*this);
    Track(e);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId != m_Pointer) return;
    Track(e);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != m_Pointer) return;
    Recenter();
}

void Joystick::OnDisable() {
    Recenter();
}

void Joystick::Track(const PointerEvent& e) {
    const UiRect* bg = gameObject().GetComponent<UiRect>();
    if (!bg) return;
    const UiGeometry g = bg->Geometry();
    const Vector2 radius{g.local.width * 0.5f, g.local.height * 0.5f};
    if (radius.x <= 0 || radius.y <= 0) return;
    const Vector2 offset = g.ToLocal(e.position) - g.LocalCenter();
    // Each axis is divided by its own half size, so both reach 1 at the edge even on a background
    // that is not square.
    Vector2 in = offset / radius;
    if (axisOptions == JoystickAxes::Horizontal) in.y = 0;
    if (axisOptions == JoystickAxes::Vertical) in.x = 0;
    const float m = glm::length(in);
    // The negated test also sends NaN to the centre. Past the dead zone the value is not rescaled,
    // and beyond length 1 it is pulled back to the rim: (1.5, 2) becomes (0.6, 0.8).
    if (!(m > Mathf::Clamp01(deadZone)) || !std::isfinite(m))
        in = {0, 0};
    else if (m > 1)
        in /= m;
    m_Input = in;
    if (UiRect* knob = handle.get()) knob->anchoredPosition = in * radius * handleRange;
}

void Joystick::Recenter() {
    m_Pointer = kNone;
    m_Input = {0, 0};
    if (UiRect* knob = handle.get()) knob->anchoredPosition = {0, 0};
}

}  // namespace eng
