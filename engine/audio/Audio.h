#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"

namespace eng {

class AudioSource;
class AudioListener;

// One play, as the recorder keeps it (every backend records).
struct AudioPlayRecord {
    std::string source;  // path of the source object ("" when none)
    std::string clip;    // asset path of the clip
    float volume = 1;    // source volume × one-shot scale (before roll-off and master volume)
    float pitch = 1;
    Vector3 position{0};
    float spatialBlend = 0;
    float time = 0;  // game time of the play
    bool oneShot = false;
    bool loop = false;
    bool muted = false;
};

// The sound subsystem of an engine: the backend, the voices of every source and the listener.
// Backend: GLOAMWICK_AUDIO=openal|null; otherwise OpenAL only when the app asked for a device.
// A device that will not open falls back to the recorder with one logged line.
class Audio : public Subsystem {
public:
    Audio();
    ~Audio() override;

    static Audio& Current();  // of the current engine
    // Process-wide wish for a real device; read when an engine's audio opens its backend.
    static void UseDevice(bool use);
    static bool DeviceWanted();

    // Plays seen since the engine started (or the last clear), oldest first; capped.
    static const std::vector<AudioPlayRecord>& Recorded();
    static void ClearRecorded();

    const char* BackendName();                                       // "openal" or "null"
    AudioBackend& Backend();                                         // opens it on first use
    AudioBackend* OpenedBackend() const { return m_Backend.get(); }  // null until something played

    float MasterVolume() const { return m_MasterVolume; }
    void SetMasterVolume(float v);

    // Source side.
    std::uint32_t StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale,
                             bool oneShot);
    void StopVoice(std::uint32_t voice);
    void Register(AudioSource& s);
    // Room for `count` more sources sounding at once, so that enabling them later allocates
    // nothing (pools of sound effects ask for it when they are made).
    void ReserveSources(size_t count);
    void Unregister(AudioSource& s);
    void AddListener(AudioListener& l);
    void RemoveListener(AudioListener& l);
    AudioListener* ActiveListener() const;

    // Re-applies a source's volume, pitch and place to what it plays.
    void RefreshVoices(AudioSource& s);
    VoiceMix MixFor(const AudioSource& s, float volumeScale) const;

    void Animate(float dt) override;
    int Order() const override { return 50; }

    static constexpr size_t kMaxRecords = 4096;

private:
    struct OneShotScale {
        std::uint32_t voice;
        float scale;
    };
    void OpenBackend();

    std::unique_ptr<AudioBackend> m_Backend;
    std::vector<AudioSource*> m_Sources;
    // The sources walked by one Animate, kept so that a steady frame allocates nothing.
    std::vector<AudioSource*> m_AnimatedSources;
    std::vector<AudioListener*> m_Listeners;
    std::vector<AudioPlayRecord> m_Records;
    // Records whose text buffers are kept for the next plays, so that recording a play allocates
    // nothing once the first sound has played (filled then, refilled from trimmed records).
    std::vector<AudioPlayRecord> m_SpareRecords;
    std::vector<OneShotScale> m_OneShotScales;
    std::uint32_t m_NextVoice = 1;
    float m_MasterVolume = 1;
};

}  // namespace eng
