#pragma once
#include "engine/core/Time.h"
#include "game/core/Delegate.h"
#include "game/core/ListenerList.h"
#include "game/core/ValueTraits.h"

namespace Tavrin {

// Answerer of an attempt with arguments.
template <class... A>
using GenericTryerDelegate = Delegate<bool(ParamOf<A>...)>;

// A request with one or two arguments that its one answerer approves or refuses; listeners hear of each
// success. Without an answerer the request is refused. Copies keep neither answerer nor listeners.
template <class... A>
class Attempt {
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 2, "an attempt carries at most two arguments");

public:
    using GenericTryerDelegate = Tavrin::GenericTryerDelegate<A...>;
    using Listener = Delegate<void(ParamOf<A>...)>;

    Attempt() = default;
    Attempt(const Attempt&) {}
    Attempt& operator=(const Attempt&) = delete;

    // The only answerer from now on; an empty one removes it.
    void SetTryer(const GenericTryerDelegate& tryer) { m_Tryer = tryer; }
    bool HasTryer() const { return static_cast<bool>(m_Tryer); }

    void AddListener(const Listener& listener) { m_Listeners.Add(listener); }
    void RemoveListener(const Listener& listener) { m_Listeners.Remove(listener); }
    int ListenerCount() const { return m_Listeners.Count(); }

    bool Try(ParamOf<A>... args) { return Dispatch(args...); }

private:
    bool Dispatch(A... args) {
        if (!m_Tryer) return false;
        const GenericTryerDelegate tryer = m_Tryer;  // the answer may replace the answerer
        if (!tryer(args...)) return false;
        m_Listeners.Broadcast(args...);
        return true;
    }

    GenericTryerDelegate m_Tryer;
    ListenerList<ParamOf<A>...> m_Listeners;
};

// The argument-less attempt counts as approved when nobody answers, and remembers its last success.
template <>
class Attempt<> {
public:
    using Listener = Delegate<void()>;

    Attempt() = default;
    Attempt(const Attempt& other) : m_LastExecutionTime(other.m_LastExecutionTime) {}
    Attempt& operator=(const Attempt&) = delete;

    void SetTryer(const TryerDelegate& tryer) { m_Tryer = tryer; }
    bool HasTryer() const { return static_cast<bool>(m_Tryer); }

    void AddListener(const Listener& listener) { m_Listeners.Add(listener); }
    void RemoveListener(const Listener& listener) { m_Listeners.Remove(listener); }
    int ListenerCount() const { return m_Listeners.Count(); }

    bool Try() {
        if (m_Tryer) {
            const TryerDelegate tryer = m_Tryer;
            if (!tryer()) return false;
        }
        if (!m_Listeners.Empty()) {
            // Stamped after the listeners, so they still see the time of the previous success.
            m_Listeners.Broadcast();
            m_LastExecutionTime = eng::Time::Now();
        }
        return true;
    }

    float LastExecutionTime() const { return m_LastExecutionTime; }

private:
    TryerDelegate m_Tryer;
    ListenerList<> m_Listeners;
    float m_LastExecutionTime = 0;
};

}  // namespace Tavrin
