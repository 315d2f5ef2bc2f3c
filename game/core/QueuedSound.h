#pragma once
#include "game/core/DelayedSound.h"

namespace Tavrin {

// A delayed sound waiting in a queue for its game time.
struct QueuedSound {
    Tavrin::DelayedSound DelayedSound;
    float PlayTime = 0;

    QueuedSound() = default;
    QueuedSound(Tavrin::DelayedSound sound, float playTime)
        : DelayedSound(std::move(sound)), PlayTime(playTime) {}
};

}  // namespace Tavrin
