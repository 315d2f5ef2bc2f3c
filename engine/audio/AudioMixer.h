#pragma once
#include <array>

#include "engine/audio/AudioGroup.h"

namespace eng {

// The volumes a voice passes through after its own: the master volume and its group's. Gains are
// clamped to 0..1; anything that is not a number leaves the gain as it was.
class AudioMixer {
public:
    float Master() const { return m_Master; }
    void SetMaster(float gain);
    float Group(AudioGroup group) const;
    void SetGroup(AudioGroup group, float gain);
    // Master × group: what a voice of `group` is scaled by in the end.
    float Gain(AudioGroup group) const { return m_Master * Group(group); }

private:
    static int Index(AudioGroup group);
    float m_Master = 1;
    std::array<float, kAudioGroupCount> m_Groups{1, 1};
};

}  // namespace eng
