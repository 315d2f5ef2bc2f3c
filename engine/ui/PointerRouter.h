#pragma once
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvent.h"

namespace eng {

class GameObject;
class UiSystem;

// Turns the frame's touches and mouse into pointer events: enter and exit as the pointer moves
// over objects, down and up on the object that took the press, click when released over it, and
// begin drag / drag / end drag once it moved past a small threshold. Each event goes to the first
// object, from the hit one up through its parents, with a component that handles it.
class PointerRouter {
public:
    static constexpr float kDragThreshold = 10;  // pixels

    struct Sample {
        int id = PointerEvent::kMousePointer;
        bool isTouch = false;
        bool hovers = false;  // the mouse: enter and exit follow it without a press
        int button = 0;
        Vector2 position{0}, delta{0};
        bool down = false, held = false, up = false, canceled = false;
    };
    struct Release {
        int pointerId;
        Vector2 pressPosition, position;
    };

    // Reads the input snapshot and delivers this frame's events.
    void Process(UiSystem& ui);
    // Delivers the events of the given samples (pointers missing from the list are let go).
    void Process(UiSystem& ui, const std::vector<Sample>& samples);
    // Lets go of every pointer (ends drags, sends exits).
    void ReleaseAll(UiSystem& ui);

    const std::vector<Release>& Releases() const { return m_Releases; }
    // Last known position of a pointer; false when it is not known.
    bool LastPosition(int pointerId, Vector2& out) const;

private:
    struct State {
        Vector2 position{0}, pressPosition{0};
        int button = 0;
        bool isTouch = false;
        bool down = false, dragging = false, eligibleForClick = false;
        Ref<GameObject> press, drag;
        std::vector<Ref<GameObject>> hovered;
        long seen = 0;
    };

    void Handle(UiSystem& ui, const Sample& s, State& st);
    void LetGo(UiSystem& ui, State& st, const Sample& s, GameObject* under, bool canceled);
    void Hover(State& st, GameObject* target, PointerEvent& ev);
    PointerEvent MakeEvent(const Sample& s, const State& st, GameObject* under) const;

    std::map<int, State> m_States;
    std::vector<Sample> m_Samples;  // this frame's, kept for the capacity
    std::vector<Release> m_Releases;
    long m_Tick = 0;
};

}  // namespace eng
