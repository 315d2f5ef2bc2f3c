#pragma once
#include "game/player/DelayedCameraForce.h"

namespace Tavrin {

// A delayed camera force waiting in a queue until its game time comes.
class QueuedCameraForce {
public:
    QueuedCameraForce(const Tavrin::DelayedCameraForce& force, float playTime)
        : m_DelayedForce(force), m_PlayTime(playTime) {}

    const Tavrin::DelayedCameraForce& DelayedForce() const { return m_DelayedForce; }
    float PlayTime() const { return m_PlayTime; }

private:
    Tavrin::DelayedCameraForce m_DelayedForce;
    float m_PlayTime;
};

}  // namespace Tavrin
