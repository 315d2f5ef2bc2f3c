#pragma once
#include "engine/core/Time.h"

namespace Tavrin::test {

// Puts game time at exactly `seconds` (from a fresh clock), whatever the frame cap.
inline void SetGameTime(float seconds) {
    eng::Time::Reset();
    eng::Time::SetScale(1);
    eng::Time::SetMaxDelta(1e6f);
    eng::Time::BeginFrame(seconds);
}

}  // namespace Tavrin::test
