/*
 * Drives routines across frames. Start takes over the coroutine frame and runs it to its first
 * wait; the awaiter's await_suspend records in the RoutineState what is waited for, and a later
 * Tick of the matching phase asks Ready and calls Resume. Resume destroys the frames of a routine
 * that ended or was stopped while running; Stop and Clear destroy them directly. Tick has to be
 * given Frame, FixedStep or EndOfFrame, because Ready returns true for no other phase.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

// Called while the exception is being handled, so the bare throw brings it back to be sorted by
// type. It does not travel on to the code that called resume.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine {} ended by an exception: {}", state ? state->name : std::string(), e.what());
    } catch (...) {
        Log::Error("routine {} ended by an unknown exception", state ? state->name : std::string());
    }
    if (state) state->done = true;
}

void RoutineState::DestroyFrames() {
    // Innermost first: outer frames hold the awaiters of inner ones.
    while (!stack.empty()) {
        Handle h = stack.back();
        stack.pop_back();
        h.destroy();
    }
}

// The frame number lets Ready hold time, frame and predicate waits until a later frame, even for
// WaitSeconds{0}.
void RoutineState::WaitFor(WaitKind k) {
    kind = k;
    frame = Time::FrameCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& s = detail::StateOf(h);
    s.WaitFor(WaitKind::Seconds);
    s.due = static_cast<double>(Time::Now()) + seconds;
}
void WaitRealtime::await_suspend(Routine::Handle h) const {
    auto& s = detail::StateOf(h);
    s.WaitFor(WaitKind::Realtime);
    s.due = static_cast<double>(Time::UnscaledNow()) + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const { detail::StateOf(h).WaitFor(WaitKind::Frame); }
void NextFixedStep::await_suspend(Routine::Handle h) const { detail::StateOf(h).WaitFor(WaitKind::FixedStep); }
void EndOfFrame::await_suspend(Routine::Handle h) const { detail::StateOf(h).WaitFor(WaitKind::EndOfFrame); }
void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& s = detail::StateOf(h);
    s.WaitFor(WaitKind::Until);
    s.until = done;
    s.untilWhile = false;
}
void WaitWhile::await_suspend(Routine::Handle h) const {
    auto& s = detail::StateOf(h);
    s.WaitFor(WaitKind::Until);
    s.until = busy;
    // Both predicate waits share WaitKind::Until; this flag makes Ready invert the result.
    s.untilWhile = true;
}
void WaitFor::await_suspend(Routine::Handle h) const {
    auto& s = detail::StateOf(h);
    s.WaitFor(WaitKind::Async);
    s.op = op;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
    if (!routine.Valid()) return nullptr;
    auto s = std::make_shared<RoutineState>();
    s->id = m_NextId++;
    s->name = std::move(name);
    s->owner = owner;
    auto h = routine.Release();
    // Must be set before Resume, as the awaiters find the state through the promise.
    h.promise().state = s.get();
    s->stack.push_back(h);
    m_Entries.push_back(s);
    Resume(*s);
    return s;
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (s.stack.empty()) return;
    s.kind = WaitKind::None;
    s.running = true;
    s.stack.back().resume();
    s.running = false;
    if (s.done || s.stopped) {
        // Set before the frames go, so a Stop called from a destructor inside them returns early.
        s.done = true;
        s.DestroyFrames();
    }
}

void RoutineScheduler::Stop(RoutineState& s) {
    if (s.done) return;
    s.stopped = true;
    // A routine stopping itself is torn down when it next suspends.
    if (!s.running) {
        s.done = true;
        s.DestroyFrames();
    }
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    // Walks a copy of the list, since destroying frames runs destructors that may start other
    // routines.
    for (auto& e : std::vector(m_Entries))
        if (e->owner.get() == owner) Stop(*e);
}

void RoutineScheduler::StopOwnedBy(const Component* owner, std::string_view name) {
    for (auto& e : std::vector(m_Entries))
        if (e->owner.get() == owner && e->name == name) Stop(*e);
}

bool RoutineScheduler::Ready(const RoutineState& s, WaitKind phase) const {
    if (s.done || s.stopped || s.running) return false;
    const long frame = Time::FrameCount();
    switch (s.kind) {
        case WaitKind::FixedStep: return phase == WaitKind::FixedStep;
        case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
        case WaitKind::Frame: return phase == WaitKind::Frame && frame > s.frame;
        case WaitKind::Seconds:
            // The 1e-6 absorbs rounding. A 2 second wait begun at 10.0 in frame 100 has due 12.0
            // and resumes in the first later frame whose time has reached about 12.0.
            return phase == WaitKind::Frame && frame > s.frame && Time::Now() + 1e-6 >= s.due;
        case WaitKind::Realtime:
            return phase == WaitKind::Frame && frame > s.frame && Time::UnscaledNow() + 1e-6 >= s.due;
        case WaitKind::Until: {
            if (phase != WaitKind::Frame || frame <= s.frame) return false;
            const bool v = s.until ? s.until() : true;
            return s.untilWhile ? !v : v;
        }
        case WaitKind::Async: return phase == WaitKind::Frame && (!s.op || s.op->IsDone());
        case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::Tick(WaitKind phase) {
    // Routines started during this pass wait for a later one; the second bound covers a list that
    // shrank meanwhile.
    const size_t n = m_Entries.size();
    for (size_t i = 0; i < n && i < m_Entries.size(); ++i) {
        // The copied pointer keeps the state alive even if m_Entries reallocates while the routine
        // runs.
        auto s = m_Entries[i];
        if (s->done) continue;
        Component* owner = s->owner.get();
        if (!owner || owner->IsDestroyed() || !owner->HasOwner() || !owner->gameObject().ActiveInHierarchy()) {
            Stop(*s);
            continue;
        }
        if (Ready(*s, phase)) Resume(*s);
    }
    Collect();
}

void RoutineScheduler::Collect() {
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(), [](auto& e) { return e->done; }),
                    m_Entries.end());
}

void RoutineScheduler::Clear() {
    for (auto& e : m_Entries) {
        e->done = true;
        e->DestroyFrames();
    }
    m_Entries.clear();
}

}  // namespace eng
