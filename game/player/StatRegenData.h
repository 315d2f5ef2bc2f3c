#pragma once
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

// How a stat grows back: at a speed, once a pause after the last cost has passed.
struct StatRegenData {
    static void Describe(eng::TypeBuilder<StatRegenData>& d);

    bool m_Enabled = true;
    float m_Pause = 2;
    float m_Speed = 10;
    float m_NextRegenTime = 0;

    bool Enabled() const { return m_Enabled; }
    // Enabled and the pause is over.
    bool CanRegenerate() const;
    bool IsPaused() const;
    // What this frame adds.
    float RegenDelta() const;
    // Starts the pause again from now.
    void Pause();
};

}  // namespace Tavrin
