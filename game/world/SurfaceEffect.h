#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SoundPlayer.h"

namespace eng {
template <class T>
class TypeBuilder;
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace Tavrin {

// On each pooled impact effect: the sound and the particles of one surface and effect kind. Goes
// back to its pool by itself a while after it played, so playing one costs no allocation.
class SurfaceEffect : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<SurfaceEffect>& d);

    SurfaceEffect() = default;
    SurfaceEffect(const SurfaceEffect& other);

    // Prepares the object once: its sound, a positional source and a copy of the particles.
    void Init(const SoundPlayer& audioEffect, eng::GameObject* visualEffect, bool spatializeAudio);
    void Play(float audioVolume);
    bool Initialized() const { return m_Initialized; }
    // Seconds after a play when the object returns to its pool (0 keeps it out).
    void SetReleaseDelay(float seconds) { m_ReleaseDelay = seconds; }
    // The clip the last play chose (empty before a play or without sound).
    const std::string& LastClip() const;

    void OnCreate() override;
    void OnUpdate() override;

    SoundPlayer m_Audio;
    std::vector<eng::Ref<eng::ParticleSystem>> m_Particles;
    eng::Ref<eng::AudioSource> m_AudioSource;
    bool m_Initialized = false;

private:
    float m_ReleaseDelay = 0;
    float m_ReleaseTime = 0;
    bool m_ReleasePending = false;
};

}  // namespace Tavrin
