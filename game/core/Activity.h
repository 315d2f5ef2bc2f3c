#pragma once
#include "game/core/Delegate.h"
#include "game/core/ListenerList.h"

namespace Tavrin {

// An on/off state whose start and stop must be approved by one answerer each (or forced).
// State and time stamps change before the listeners are told. Copies keep the state, not the callables.
class Activity {
public:
    using Listener = Delegate<void()>;

    Activity() = default;
    Activity(const Activity& other);
    Activity& operator=(const Activity&) = delete;

    // Each sets the one answerer of its direction, replacing an earlier one; an empty one removes it.
    void AddStartTryer(const TryerDelegate& tryer) { m_StartTryers = tryer; }
    void AddStopTryer(const TryerDelegate& tryer) { m_StopTryers = tryer; }

    void AddStartListener(const Listener& listener) { m_OnStart.Add(listener); }
    void AddStopListener(const Listener& listener) { m_OnStop.Add(listener); }
    void RemoveStartListener(const Listener& listener) { m_OnStart.Remove(listener); }
    void RemoveStopListener(const Listener& listener) { m_OnStop.Remove(listener); }

    bool TryStart();
    bool TryStop();
    void ForceStart();
    void ForceStop();

    bool Active() const { return m_Active; }
    float StartTime() const { return m_StartTime; }
    float EndTime() const { return m_EndTime; }

    // The answerers in force, so that a second rule can be combined with the first (see AllApprove).
    const TryerDelegate& StartTryer() const { return m_StartTryers; }
    const TryerDelegate& StopTryer() const { return m_StopTryers; }

    bool HasStartTryer() const { return static_cast<bool>(m_StartTryers); }
    bool HasStopTryer() const { return static_cast<bool>(m_StopTryers); }
    int StartListenerCount() const { return m_OnStart.Count(); }
    int StopListenerCount() const { return m_OnStop.Count(); }

private:
    bool CallStartApprovers() const;
    bool CallStopApprovers() const;
    void Start();
    void Stop();

    TryerDelegate m_StartTryers;
    TryerDelegate m_StopTryers;
    ListenerList<> m_OnStart;
    ListenerList<> m_OnStop;
    bool m_Active = false;
    float m_StartTime = 0;
    float m_EndTime = 0;
};

}  // namespace Tavrin
