/*
 * Picks how long a sound waits before it plays.
 */
#include "game/core/DelayedSound.h"

#include <cmath>

#include "engine/core/Random.h"

namespace Tavrin {

float DelayedSound::GetDelay() const {
    // A range of (-1, 3) draws between 1 and 3.
    if (DelayRange.x != DelayRange.y)
        return eng::Random::Range(std::fabs(DelayRange.x), std::fabs(DelayRange.y));
    return DelayRange.x;
}

}  // namespace Tavrin
