/*
 * Keeps one State per pointer id between frames and compares it with the frame's samples to decide
 * which callbacks are due. Process gathers samples, Handle takes one pointer through hover, press,
 * drag and release in that order, and a final sweep lets go of pointers that sent no sample. Press
 * and drag targets are chosen when the press lands, not again as the pointer moves.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/MouseMode.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

using Callback = void (Component::*)(const PointerEvent&);

bool Handles(const Component& c, unsigned bit) {
    return !c.IsDestroyed() && c.IsActiveAndEnabled() && (Component::Internal::PhaseMask(c) & bit);
}

// The first object from `o` up through its parents with a live component that handles `bit`.
GameObject* FindHandler(GameObject* o, unsigned bit) {
    for (; o; o = o->Parent()) {
        if (o->IsDestroyed()) continue;
        for (const auto& c : o->Components())
            if (Handles(*c, bit)) return o;
    }
    return nullptr;
}

// Calls the callback on every component of `o` (only) that handles it.
void Send(GameObject* o, unsigned bit, Callback fn, const PointerEvent& ev) {
    if (!o || o->IsDestroyed()) return;
    // Collected before the first call, so a callback that adds or removes components does not
    // disturb a walk over the object's component list.
    std::vector<Ref<Component>> targets;
    for (const auto& c : o->Components())
        if (Handles(*c, bit)) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !Handles(*c, bit)) continue;  // an earlier callback may have disabled it
        try {
            (c->*fn)(ev);
        } catch (const std::exception& e) {
            Log::Error("{}: pointer callback failed: {}", o->Path(), e.what());
        }
    }
}

}  // namespace

bool PointerRouter::LastPosition(int pointerId, Vector2& out) const {
    auto it = m_States.find(pointerId);
    if (it == m_States.end()) return false;
    out = it->second.position;
    return true;
}

void PointerRouter::Process(UiSystem& ui) {
    std::vector<Sample>& samples = m_Samples;
    samples.clear();
    for (const Touch& t : Input::Touches()) {
        Sample s;
        s.id = t.fingerId;
        s.isTouch = true;
        s.position = t.position;
        s.delta = t.deltaPosition;
        s.down = t.phase == TouchPhase::Began;
        s.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        s.canceled = t.phase == TouchPhase::Canceled;
        s.held = !s.up;
        samples.push_back(s);
    }
    // A locked cursor is hidden and only turns the view; a mouse standing in for finger 0 already
    // came in as a touch.
    if (!MouseMode::CursorLocked() && !MouseMode::MouseIsTouch()) {
        for (int b = 0; b < 3; ++b) {
            Sample s;
            // Each mouse button is a pointer of its own, with its own press and drag: ids -1, -2
            // and -3 for buttons 0, 1 and 2.
            s.id = PointerEvent::kMousePointer - b;
            s.button = b;
            s.hovers = b == 0;
            s.position = Input::MousePosition();
            s.down = Input::GetMouseButtonDown(b);
            s.held = Input::GetMouseButton(b);
            s.up = Input::GetMouseButtonUp(b);
            // The primary button is sampled even when idle because hover follows it. The others
            // join on first use and then stay, since a known id without a sample would be let go
            // in the sweep.
            if (b == 0 || s.down || s.held || s.up || m_States.count(s.id)) samples.push_back(s);
        }
    }
    Process(ui, samples);
}

void PointerRouter::Process(UiSystem& ui, const std::vector<Sample>& samples) {
    m_Releases.clear();
    // Raised before use, so a handled state's seen is at least 1 and 0 marks one that operator[]
    // has just made.
    ++m_Tick;
    for (const Sample& s : samples) {
        State& st = m_States[s.id];
        const bool fresh = st.seen == 0;
        st.seen = m_Tick;
        // Starting from the sample's own position makes the first delta zero instead of a jump
        // from the origin.
        if (fresh) st.position = s.position;
        Handle(ui, s, st);
    }
    // Pointers that went away without letting go (the mouse locked, a touch lost) are let go now.
    for (auto it = m_States.begin(); it != m_States.end();) {
        State& st = it->second;
        if (st.seen != m_Tick) {
            Sample s;
            s.id = it->first;
            s.position = st.position;
            s.isTouch = st.isTouch;
            // Passing canceled and no object under the pointer gives the press its up and the drag
            // its end, but no click and no Releases entry.
            if (st.down) LetGo(ui, st, s, nullptr, true);
            PointerEvent ev = MakeEvent(s, st, nullptr);
            Hover(st, nullptr, ev);
            it = m_States.erase(it);
            continue;
        }
        // Fingers are done once lifted.
        if (st.isTouch && !st.down) {
            it = m_States.erase(it);
            continue;
        }
        ++it;
    }
}

void PointerRouter::ReleaseAll(UiSystem& ui) {
    // With no samples, each stored state counts as gone and takes the cancel path in the sweep,
    // which also erases it, so LastPosition then returns false.
    Process(ui, {});
}

PointerEvent PointerRouter::MakeEvent(const Sample& s, const State& st, GameObject* under) const {
    PointerEvent ev;
    ev.pointerId = s.id;
    ev.position = s.position;
    ev.pressPosition = st.down ? st.pressPosition : s.position;
    ev.button = st.down ? st.button : s.button;
    ev.isTouch = s.isTouch;
    ev.dragging = st.dragging;
    ev.under = under;
    ev.pressed = st.press.get();
    ev.dragged = st.drag.get();
    return ev;
}

// Compares whole parent chains, not just the hit objects. Moving from button A to its sibling B
// under panel P sends exit to A, then enter to B, while P, being in both chains, hears nothing.
void PointerRouter::Hover(State& st, GameObject* target, PointerEvent& ev) {
    std::vector<GameObject*> chain;
    for (GameObject* o = target; o; o = o->Parent()) chain.push_back(o);
    auto contains = [](const auto& list, const GameObject* o) {
        for (const auto& e : list)
            if (&*e == o) return true;
        return false;
    };
    std::vector<GameObject*> old;
    for (auto& r : st.hovered)
        if (GameObject* o = r.get()) old.push_back(o);
    for (GameObject* o : old)
        if (!contains(chain, o)) Send(o, kHandlesPointerExit, &Component::OnPointerExit, ev);
    for (GameObject* o : chain)
        if (!contains(old, o)) Send(o, kHandlesPointerEnter, &Component::OnPointerEnter, ev);
    st.hovered.assign(chain.begin(), chain.end());
}

void PointerRouter::Handle(UiSystem& ui, const Sample& s, State& st) {
    GameObject* under = ui.Raycast(s.position);
    const Vector2 delta = s.position - st.position;
    st.position = s.position;
    st.isTouch = s.isTouch;
    PointerEvent ev = MakeEvent(s, st, under);
    ev.delta = delta;
    if (s.hovers) Hover(st, under, ev);

    if (s.down && !st.down) {
        st.down = true;
        st.pressPosition = s.position;
        st.button = s.button;
        st.eligibleForClick = true;
        st.dragging = false;
        if (s.isTouch) Hover(st, under, ev);  // a finger enters where it lands
        GameObject* downHandler = FindHandler(under, kHandlesPointerDown);
        // An object that handles clicks but not downs can still take the press. The drag target is
        // sought separately, so a button inside a scrolling list can hold the press while the list
        // gets the drag.
        st.press.Reset(downHandler ? downHandler : FindHandler(under, kHandlesPointerClick));
        st.drag.Reset(FindHandler(under, kHandlesDrag));
        ev = MakeEvent(s, st, under);
        Send(downHandler, kHandlesPointerDown, &Component::OnPointerDown, ev);
    }

    // The release frame is left out, so a press and release within one frame starts no drag.
    if (st.down && !s.up) {
        if (GameObject* d = st.drag.get()) {
            // Distance counts from the press point, not per frame: pressed at (100, 100), a
            // pointer at (106, 108) has moved exactly 10 and begins the drag.
            if (!st.dragging && glm::length(s.position - st.pressPosition) >= kDragThreshold) {
                st.dragging = true;
                ev = MakeEvent(s, st, under);
                ev.delta = delta;
                Send(d, kHandlesBeginDrag, &Component::OnBeginDrag, ev);
                // Dragging something else than what took the press cancels that press.
                if (GameObject* p = st.press.get(); p && p != d) {
                    Send(p, kHandlesPointerUp, &Component::OnPointerUp, ev);
                    // Clearing the press here keeps LetGo from sending a second up. When the drag
                    // target itself took the press, the press stays and a click can still follow
                    // the drag.
                    st.eligibleForClick = false;
                    st.press.Reset();
                }
            }
            if (st.dragging && delta != Vector2(0)) {
                ev = MakeEvent(s, st, under);
                ev.delta = delta;
                Send(d, kHandlesDrag, &Component::OnDrag, ev);
            }
        }
    }

    if (s.up && st.down) LetGo(ui, st, s, under, s.canceled);
    if (s.isTouch && s.up) {
        ev = MakeEvent(s, st, under);
        Hover(st, nullptr, ev);
    }
}

void PointerRouter::LetGo(UiSystem&, State& st, const Sample& s, GameObject* under, bool canceled) {
    PointerEvent ev = MakeEvent(s, st, under);
    GameObject* press = st.press.get();
    if (press) Send(press, kHandlesPointerUp, &Component::OnPointerUp, ev);
    // The click handler is looked up again from what lies under the pointer now, so releasing
    // elsewhere gives no click. An object that took the press through its down handler alone gets
    // none either.
    if (press && !canceled && st.eligibleForClick && press == FindHandler(under, kHandlesPointerClick))
        Send(press, kHandlesPointerClick, &Component::OnPointerClick, ev);
    if (st.dragging)
        if (GameObject* d = st.drag.get()) Send(d, kHandlesEndDrag, &Component::OnEndDrag, ev);
    if (!canceled) m_Releases.push_back({s.id, st.pressPosition, s.position});
    st.down = st.dragging = st.eligibleForClick = false;
    st.press.Reset();
    st.drag.Reset();
}

}  // namespace eng
