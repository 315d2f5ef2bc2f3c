/*
 * Defines the coroutine type for game routines, the values they can wait on and the scheduler that
 * resumes them. A Routine owns its frame until Release hands it to the scheduler or to a
 * ChildAwaiter; from then on the frame is tracked on the RoutineState's stack. Nested routines
 * share one RoutineState through their promises, so a wait in the innermost one holds up the whole
 * chain.
 */
#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Component;
class Routine;

// None means no wait is recorded, and Ready gives false for it; Until serves both WaitUntil and
// WaitWhile.
enum class WaitKind { None, Seconds, Realtime, Frame, FixedStep, EndOfFrame, Until, Async };

// Anything a routine can wait for besides time and frames (scene loads, downloads).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

// One started routine: the stack of nested coroutine frames and what the innermost waits for.
struct RoutineState {
    using Handle = std::coroutine_handle<>;
    int id = 0;
    std::string name;
    Ref<Component> owner;
    // Outermost frame first; back() is the one to resume. DestroyFrames destroys what is left
    // here.
    std::vector<Handle> stack;
    WaitKind kind = WaitKind::None;
    double due = 0;
    long frame = 0;
    std::function<bool()> until;
    bool untilWhile = false;
    std::shared_ptr<AsyncOperation> op;
    // True while Resume is executing the routine. Stop must not destroy frames then, so it sets
    // stopped and leaves the teardown to Resume.
    bool running = false;
    // Bars further resumes and lets Collect drop the entry, while stopped is a request to end.
    bool done = false;
    bool stopped = false;

    void DestroyFrames();
    void WaitFor(WaitKind k);
};

// Does not keep the state alive: once the last shared owner lets go, lock() yields null and
// Running() gives false.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : m_State(std::move(s)) {}
    bool Running() const {
        auto s = m_State.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> State() const { return m_State.lock(); }
    explicit operator bool() const { return Running(); }

private:
    std::weak_ptr<RoutineState> m_State;
};

// A coroutine owned by a component: `co_await WaitSeconds{2}` and so on. Starts suspended; the
// component's StartRoutine runs it up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        // The parent frame to go back to, or empty for the outermost routine.
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspending at the start lets Start or ChildAwaiter set state before the body can reach a
        // wait.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                // A nested routine jumps straight into its parent, whose await_resume pops and
                // destroys the child frame. The outermost one marks the state done and gives
                // control back to Resume through the no-op coroutine.
                if (p.continuation) return p.continuation;
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        // Staying suspended at the end keeps the frame in existence, so that its handle can still
        // be destroyed from outside.
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = o.m_Handle;
            o.m_Handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_Handle) m_Handle.destroy();
    }
    // Whoever takes the handle must see to its destruction, since the destructor here no longer
    // has it.
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(m_Handle); }

    // Awaiting a routine from another runs it at once and resumes the caller when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        // Puts the child on the parent's state, on top of the stack, and transfers control to it.
        // With A awaiting B the stack is [A, B], so when a wait inside B is over, the scheduler
        // resumes B and not A.
        std::coroutine_handle<> await_suspend(Handle parent) {
            RoutineState* s = parent.promise().state;
            child.promise().state = s;
            child.promise().continuation = parent;
            s->stack.push_back(child);
            s->kind = WaitKind::None;
            return child;
        }
        void await_resume() {
            if (!child) return;
            RoutineState* s = child.promise().state;
            // Popped before it is destroyed, so that DestroyFrames cannot destroy the same frame
            // again.
            if (s && !s->stack.empty() && s->stack.back() == child) s->stack.pop_back();
            child.destroy();
            child = {};
        }
    };
    // Rvalues only: awaiting gives up the frame, so a named Routine needs std::move.
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle m_Handle;
};

namespace detail {
template <class P>
RoutineState& StateOf(std::coroutine_handle<P> h) {
    return *h.promise().state;
}
}  // namespace detail

// Wait values are plain structs, so components can keep prepared waits as fields.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> done;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> busy;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitFor {
    std::shared_ptr<AsyncOperation> op;
    // A null or already finished operation does not suspend the routine at all.
    bool await_ready() const noexcept { return !op || op->IsDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Runs every started routine; lives in the engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    // Returns null for an empty routine; otherwise the state may already be done on return.
    std::shared_ptr<RoutineState> Start(Component* owner, Routine routine, std::string name = {});
    void Stop(RoutineState& s);
    void StopOwnedBy(const Component* owner);
    void StopOwnedBy(const Component* owner, std::string_view name);
    // Resumes routines whose wait of that kind is over.
    void Tick(WaitKind phase);
    void Clear();
    size_t Count() const { return m_Entries.size(); }

private:
    void Resume(RoutineState& s);
    bool Ready(const RoutineState& s, WaitKind phase) const;
    void Collect();
    std::vector<std::shared_ptr<RoutineState>> m_Entries;
    int m_NextId = 1;
};

}  // namespace eng
