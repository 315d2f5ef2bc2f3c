#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/AudioClipList.h"
#include "game/core/ItemSelection.h"

namespace eng {
class AudioSource;
}

namespace Tavrin {

// Plays one clip of a list with a random volume and pitch. Selection and playback allocate nothing
// (except the temporary source of PlayAtPosition).
class SoundPlayer {
public:
    static void Describe(eng::TypeBuilder<SoundPlayer>& d);

    AudioClipList m_Clips;
    eng::Vector2 m_VolumeRange{0.5f, 0.75f};
    eng::Vector2 m_PitchRange{0.9f, 1.1f};
    float m_VolumeMultiplier = 1;
    std::int32_t m_LastClipPlayed = -1;

    // One-shot on `source`, over what it already plays; sets the source's pitch.
    void Play(ItemSelection::Method selectionMethod, eng::AudioSource* source, float volume = 1);
    void Play(eng::AudioSource* source, float volume = 1) {
        Play(ItemSelection::Method::RandomExcludeLast, source, volume);
    }
    // Through the scene's flat source (AudioUtils); nothing without one.
    void Play2D(ItemSelection::Method selectionMethod, float volume = 1);
    // On a temporary positional source at `position`, removed when the clip ends.
    void PlayAtPosition(ItemSelection::Method selectionMethod, eng::Vector3 position, float volume = 1);

    float GetVolume() const;
    int ClipCount() const { return m_Clips.Count(); }
    // A shallow copy: the clips themselves are shared.
    SoundPlayer Clone() const { return *this; }

private:
    const std::shared_ptr<eng::AudioClip>* SelectClip(ItemSelection::Method method);
};

}  // namespace Tavrin
