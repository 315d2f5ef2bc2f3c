#pragma once
#include "engine/core/Time.h"
#include "game/core/Delegate.h"
#include "game/core/ListenerList.h"
#include "game/core/ValueTraits.h"

namespace Tavrin {

// A broadcast without an answer, with one to three arguments. Copies keep no receivers.
template <class... A>
class Message {
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 3, "a message carries at most three arguments");

public:
    using Callback = Delegate<void(ParamOf<A>...)>;

    Message() = default;
    Message(const Message&) {}
    Message& operator=(const Message&) = delete;

    void AddListener(const Callback& callback) { m_Callbacks.Add(callback); }
    void RemoveListener(const Callback& callback) { m_Callbacks.Remove(callback); }
    int ListenerCount() const { return m_Callbacks.Count(); }

    void Send(ParamOf<A>... args) { Dispatch(args...); }

private:
    // The arguments are copied once, so a receiver that changes the sender's state cannot change what
    // the later receivers get.
    void Dispatch(A... args) { m_Callbacks.Broadcast(args...); }

    ListenerList<ParamOf<A>...> m_Callbacks;
};

// The argument-less message also remembers when it last reached a receiver.
template <>
class Message<> {
public:
    using Callback = Delegate<void()>;

    Message() = default;
    Message(const Message& other) : m_CallTime(other.m_CallTime) {}
    Message& operator=(const Message&) = delete;

    void AddListener(const Callback& callback) { m_Callbacks.Add(callback); }
    void RemoveListener(const Callback& callback) { m_Callbacks.Remove(callback); }
    int ListenerCount() const { return m_Callbacks.Count(); }

    void Send() {
        if (m_Callbacks.Empty()) return;
        m_CallTime = eng::Time::Now();
        m_Callbacks.Broadcast();
    }

    float LastCallTime() const { return m_CallTime; }

private:
    ListenerList<> m_Callbacks;
    float m_CallTime = 0;
};

}  // namespace Tavrin
