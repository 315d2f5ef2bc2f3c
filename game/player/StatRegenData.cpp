/*
 * Holds growth back after a cost by moving a deadline on the game clock; growth is allowed again
 * from the moment the clock reaches it.
 */
#include "game/player/StatRegenData.h"

#include "engine/core/Time.h"

namespace Tavrin {

void StatRegenData::Describe(eng::TypeBuilder<StatRegenData>& d) {
    d.Field("m_Enabled", &StatRegenData::m_Enabled);
    d.Field("m_Pause", &StatRegenData::m_Pause);
    d.Field("m_Speed", &StatRegenData::m_Speed);
    d.Field("m_NextRegenTime", &StatRegenData::m_NextRegenTime);
}

bool StatRegenData::CanRegenerate() const {
    return m_Enabled && eng::Time::Now() >= m_NextRegenTime;
}

bool StatRegenData::IsPaused() const {
    return eng::Time::Now() < m_NextRegenTime;
}

float StatRegenData::RegenDelta() const {
    return m_Speed * eng::Time::Delta();
}

// Pauses do not add up: with a pause of 2, calls at 10 and 11 end it at 13.
void StatRegenData::Pause() {
    m_NextRegenTime = eng::Time::Now() + m_Pause;
}

}  // namespace Tavrin
