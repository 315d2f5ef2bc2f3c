#pragma once
#include "engine/core/Component.h"
#include "engine/ui/SceneEvent.h"

namespace eng {

template <class T>
class TypeBuilder;

// Authored calls for a press and for its release on a rect that catches pointers: what hold buttons
// (interact, fire held, run) need where a click is not enough. The release fires wherever the
// pointer is let go, and when the object is switched off while held.
class EventTrigger : public Component {
public:
    static void Describe(TypeBuilder<EventTrigger>& d);

    EventTrigger() = default;
    // Copies start released.
    EventTrigger(const EventTrigger& other)
        : Component(other), onPointerDown(other.onPointerDown), onPointerUp(other.onPointerUp) {}

    SceneEvent<> onPointerDown;
    SceneEvent<> onPointerUp;

    bool IsHeld() const { return m_Pointer != kNone; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

private:
    static constexpr int kNone = -1000000;
    int m_Pointer = kNone;
};

}  // namespace eng
