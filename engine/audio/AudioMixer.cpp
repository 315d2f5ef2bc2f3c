/*
 * Stores the master and group gains, passing each new value through one filter.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// The finite test comes first because clamp would let NaN through and turn infinity into 1.
float Clamped(float gain, float previous) {
    return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : previous;
}
}  // namespace

int AudioMixer::Index(AudioGroup group) {
    const int i = static_cast<int>(group);
    // Values outside the enum use slot 0, Effects.
    return i >= 0 && i < kAudioGroupCount ? i : 0;
}

void AudioMixer::SetMaster(float gain) {
    m_Master = Clamped(gain, m_Master);
}

float AudioMixer::Group(AudioGroup group) const {
    return m_Groups[static_cast<size_t>(Index(group))];
}

void AudioMixer::SetGroup(AudioGroup group, float gain) {
    float& g = m_Groups[static_cast<size_t>(Index(group))];
    g = Clamped(gain, g);
}

}  // namespace eng
