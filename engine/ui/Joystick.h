#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiRect.h"

namespace eng {

template <class T>
class TypeBuilder;

// The on-screen movement stick: a background rect (this object's) and a knob (`handle`, a child).
// The finger (or the mouse, as finger 0) that presses it drags the knob up to handleRange times the
// background's radius; the axes are the knob's offset over that radius, −1..1, zero inside the dead
// zone. Releasing the finger puts the knob back in the centre.
class Joystick : public Component {
public:
    static void Describe(TypeBuilder<Joystick>& d);

    Joystick() = default;
    // Copies start centred and free.
    Joystick(const Joystick& other)
        : Component(other),
          handle(other.handle),
          handleRange(other.handleRange),
          deadZone(other.deadZone),
          axisOptions(other.axisOptions) {}

    Ref<UiRect> handle;
    float handleRange = 1;
    float deadZone = 0;  // fraction of the radius
    JoystickAxes axisOptions = JoystickAxes::Both;

    float Horizontal() const { return m_Input.x; }
    float Vertical() const { return m_Input.y; }
    Vector2 Direction() const { return m_Input; }
    bool IsHeld() const { return m_Pointer != kNone; }

    // Back to the centre, free for the next finger.
    void Recenter();

    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    static constexpr int kNone = -1000000;
    void Track(const PointerEvent& e);

    Vector2 m_Input{0};
    int m_Pointer = kNone;
};

}  // namespace eng
