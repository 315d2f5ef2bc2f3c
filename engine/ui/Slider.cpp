/*
 * Holds a number in a range and converts it both ways: to anchors for the fill and handle, and
 * back from a pointer position. A press or drag runs through SetFromPointer, SetNormalizedValue
 * and SetValue, which stores the number, moves the visuals and then calls the listeners.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"

namespace eng {

void Slider::Describe(TypeBuilder<Slider>& d) {
    d.Inherit<Selectable>();
    d.Field("fillRect", &Slider::fillRect);
    d.Field("handleRect", &Slider::handleRect);
    d.Field("direction", &Slider::direction);
    d.Field("minValue", &Slider::minValue);
    d.Field("maxValue", &Slider::maxValue);
    d.Field("wholeNumbers", &Slider::wholeNumbers);
    // Authored values do not call the listeners.
    d.Property<float>(
        "value", [](const Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.m_Value = v; });
    d.Field("onValueChanged", &Slider::onValueChanged);
}
ENG_REGISTER_TYPE(Slider, "eng::Slider");

// NaN and infinity become minValue, and the ends may be given in either order. Halves round away
// from zero, so with whole numbers in 0 to 10, 2.5 becomes 3.
float Slider::Clamped(float v) const {
    if (!std::isfinite(v)) v = minValue;
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::Value() const {
    return Clamped(m_Value);
}

void Slider::SetValueWithoutNotify(float v) {
    m_Value = Clamped(v);
    UpdateVisuals();
}

// Compares the values after clamping and rounding, so a whole-number slider at 3 that is dragged
// to 3.2 calls nobody. The new value and visuals are in place before the listeners run.
void Slider::SetValue(float v) {
    const float before = Value();
    SetValueWithoutNotify(v);
    if (m_Value != before) onValueChanged.Invoke(m_Value);
}

float Slider::NormalizedValue() const {
    // Equal ends would make the interpolation divide by zero.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, Value());
}

// In a range of -10 to 10, 0.25 gives -5.
void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// The result indexes a Vector2: 0 is x, 1 is y.
int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::UpdateVisuals() {
    const int a = Axis();
    const float t = NormalizedValue();
    if (UiRect* fill = fillRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        if (Reversed())
            mn[a] = 1 - t;
        else
            mx[a] = t;
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (UiRect* handle = handleRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        mn[a] = mx[a] = Reversed() ? 1 - t : t;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// The setter of "value" stores the number as given, so the range and rounding are applied here.
void Slider::OnAfterLoad() {
    m_Value = Clamped(m_Value);
}

// Works from the absolute position, so drags add up no error, and tests IsInteractable each time,
// so a drag stops working once the control is disabled.
void Slider::SetFromPointer(const PointerEvent& e) {
    if (e.button != 0 || !IsInteractable()) return;
    // The rect the fill or handle moves in.
    const UiRect* area = nullptr;
    if (const UiRect* h = handleRect.get(); h && h->gameObject().Parent())
        area = h->gameObject().Parent()->GetComponent<UiRect>();
    if (!area)
        if (const UiRect* f = fillRect.get(); f && f->gameObject().Parent())
            area = f->gameObject().Parent()->GetComponent<UiRect>();
    if (!area) area = gameObject().GetComponent<UiRect>();
    if (!area) return;
    const UiGeometry g = area->Geometry();
    const Vector2 p = g.ToLocal(e.position);
    const int a = Axis();
    const float length = a == 0 ? g.local.width : g.local.height;
    if (length <= 0) return;
    // With a local rect starting at -100 and 200 wide, a pointer at -50 gives 0.25, or 0.75 when
    // reversed. Positions beyond the rect are clamped by SetNormalizedValue.
    float t = ((a == 0 ? p.x - g.local.x : p.y - g.local.y)) / length;
    if (Reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    SetFromPointer(e);
}

}  // namespace eng
