#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

template <class T>
class TypeBuilder;

// A sound emitter on a scene object. Flat (spatialBlend 0) or positional (1) with logarithmic
// roll-off between minDistance and maxDistance; one-shots play over whatever the source plays.
// Positional sources are muffled by geometry between them and the listener and echo in the
// listener's room (unless bypassReverbZones). `spatialize` sends even a stereo clip through the
// 3D path, which is head-related (HRTF) when headphones are chosen. `priority` (0 most important,
// 256 least) decides who gives way when too many voices sound.
class AudioSource : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& d);

    AudioSource() = default;
    AudioSource(const AudioSource& other);  // copies settings, never what is playing
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    int priority = 128;
    bool spatialize = false;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    // Which of the player's volumes this source follows.
    AudioGroup group = AudioGroup::Effects;

    void SetClip(std::shared_ptr<AudioClip> c) { clip = std::move(c); }
    void SetVolume(float v);
    void SetPitch(float p);
    void SetSpatialBlend(float b);
    void SetMinDistance(float d);
    void SetMaxDistance(float d);
    void SetLoop(bool l);
    void SetMute(bool m);

    // The source's own clip (restarts it when it is already playing).
    void Play();
    void Stop();  // also stops its one-shots
    void Pause();
    void UnPause();
    // True while the clip or any one-shot of this source is sounding.
    bool IsPlaying() const;
    bool IsPaused() const { return m_Paused; }
    // Plays `c` once at volume × volumeScale, overlapping what is playing. Null clips are ignored.
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);
    // Playback position of the source's own clip, in seconds of the clip.
    float Time() const;

    // Plays `c` from a new positional object at `position`; the object is removed when the clip
    // ends. Returns the object (null when there is no clip).
    static GameObject* PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, Vector3 position,
                                       float volume = 1);
    static GameObject* PlayClipAtPoint(const AudioClip& c, Vector3 position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Subsystem side.
    std::uint32_t MainVoice() const { return m_Main; }
    std::vector<std::uint32_t>& OneShotVoices() { return m_OneShots; }
    bool DestroyWhenDone() const { return m_DestroyWhenDone; }
    void SetDestroyWhenDone(bool v) { m_DestroyWhenDone = v; }
    // A voice the subsystem took away (voice limit): forgotten without stopping it again.
    void ForgetVoice(std::uint32_t voice);
    struct OcclusionState {
        float value = 0;   // what the mix uses, eased towards target
        float target = 0;  // share of blocked rays at the last check
        std::uint64_t lastCheck = 0;
    };
    OcclusionState& Occlusion() { return m_Occlusion; }
    // 0 clear, 1 fully behind geometry.
    float OcclusionValue() const { return m_Occlusion.value; }
    // World velocity from the last two frames (kept only while Doppler is on).
    Vector3 Velocity() const { return m_Velocity; }
    void TrackMotion(float dt);

private:
    void StopVoices();
    std::uint32_t m_Main = 0;  // 0: none
    bool m_Paused = false;
    bool m_DestroyWhenDone = false;
    bool m_Registered = false;
    std::vector<std::uint32_t> m_OneShots;
    OcclusionState m_Occlusion;
    Vector3 m_LastPosition{0};
    Vector3 m_Velocity{0};
    bool m_HaveLastPosition = false;
};

}  // namespace eng
