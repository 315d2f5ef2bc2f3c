#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/SoundPlayer.h"

namespace Tavrin {

// A sound to be played after a random delay.
struct DelayedSound {
    SoundPlayer Sound;
    eng::Vector2 DelayRange{0};

    // A random delay between the absolute ends of the range; with equal ends, the first end as it is.
    float GetDelay() const;

    static void Describe(eng::TypeBuilder<DelayedSound>& d) {
        d.Field("Sound", &DelayedSound::Sound);
        d.Field("DelayRange", &DelayedSound::DelayRange);
    }
};

}  // namespace Tavrin
