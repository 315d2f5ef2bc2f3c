#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/SceneEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiRect.h"

namespace eng {

// A value between minValue and maxValue, shown by a fill rect (stretched from the start edge) and a
// handle, set by pressing and dragging along the fill's parent (the handle's parent when there is
// a handle). Every change of the value by the pointer or SetValue calls onValueChanged.
class Slider : public Selectable {
public:
    static void Describe(TypeBuilder<Slider>& d);

    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SceneEvent<float> onValueChanged;

    float Value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    // Puts the fill and handle where the value says (the interface system calls it every frame).
    void UpdateVisuals();

    void OnEnable() override;
    void OnAfterLoad() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    float Clamped(float v) const;
    bool Reversed() const;
    int Axis() const;
    void SetFromPointer(const PointerEvent& e);

    float m_Value = 0;
};

}  // namespace eng
