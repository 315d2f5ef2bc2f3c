#include "game/core/Activity.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tavrin {

Activity::Activity(const Activity& other)
    : m_Active(other.m_Active), m_StartTime(other.m_StartTime), m_EndTime(other.m_EndTime) {}

bool Activity::TryStart() {
    if (m_Active) return false;
    if (!m_StartTryers) {
        eng::Log::Warning(
            "[Activity] - You tried to start an activity which has no tryer (if no one checks if the "
            "activity "
            "can start, it won't start).");
        return false;
    }
    if (!CallStartApprovers()) return false;
    // An answerer that forced the start itself has already told the listeners; don't tell them twice.
    if (!m_Active) Start();
    return true;
}

bool Activity::TryStop() {
    if (!m_Active) return false;
    if (!m_StopTryers) return false;
    if (!CallStopApprovers()) return false;
    if (m_Active) Stop();
    return true;
}

void Activity::ForceStart() {
    if (m_Active) return;
    Start();
}

void Activity::ForceStop() {
    if (!m_Active) return;
    Stop();
}

// A combined answerer (see AllApprove) asks its parts in order and stops at the first refusal.
bool Activity::CallStartApprovers() const {
    const TryerDelegate tryer = m_StartTryers;  // the answer may replace the answerer
    return tryer();
}

bool Activity::CallStopApprovers() const {
    const TryerDelegate tryer = m_StopTryers;
    return tryer();
}

void Activity::Start() {
    m_Active = true;
    m_StartTime = eng::Time::Now();
    m_OnStart.Broadcast();
}

void Activity::Stop() {
    m_Active = false;
    m_EndTime = eng::Time::Now();
    m_OnStop.Broadcast();
}

}  // namespace Tavrin
