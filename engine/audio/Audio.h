#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOcclusion.h"
#include "engine/audio/ReverbProperties.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"

namespace eng {

class AudioSource;
class AudioListener;
class ReverbZone;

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
    bool streamed = false;
    bool dropped = false;  // not started: every voice was busy with more important sounds
    int priority = 128;
    float occlusion = 0;  // 0 clear line to the listener, 1 fully behind geometry
    std::string room;     // name of the listener's strongest reverb zone ("" outside every zone)
    float reverb = 0;     // how much of the room's echo is heard, 0..1
};

// The sound subsystem of an engine: the backend, the voices of every source, the listener, the
// rooms' reverb and occlusion by level geometry.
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
    // Head-related filtering for headphones: the settings key (an int, 0 or 1) read when a device
    // opens, unless UseHeadphones chose for the whole process (tests, command line).
    static constexpr const char* kHeadphonesSetting = "headphones";
    static void UseHeadphones(bool on);
    static bool HeadphonesWanted();

    // Plays seen since the engine started (or the last clear), oldest first; capped.
    static const std::vector<AudioPlayRecord>& Recorded();
    static void ClearRecorded();

    const char* BackendName();                                       // "openal" or "null"
    AudioBackend& Backend();                                         // opens it on first use
    AudioBackend* OpenedBackend() const { return m_Backend.get(); }  // null until something played
    // Uses `backend` from now on (tests: a loopback device). What played before is stopped.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    float MasterVolume() const { return m_Mixer.Master(); }
    void SetMasterVolume(float v);
    // The player's music and effects volumes; what plays follows at the next frame.
    float GroupVolume(AudioGroup group) const { return m_Mixer.Group(group); }
    void SetGroupVolume(AudioGroup group, float v);
    const AudioMixer& Mixer() const { return m_Mixer; }
    // Doppler shift from the motion of sources and listener; 0 (off) unless asked for.
    void SetDopplerFactor(float f);
    float DopplerFactor() const { return m_Doppler; }
    // Headphones (kept in the settings): HRTF on the device when it has a data set; plain
    // panning otherwise. Applies at once to an open device.
    void SetHeadphones(bool on);
    bool HrtfActive() const { return m_Backend && m_Backend->HrtfActive(); }

    // Most voices sounding at once; the least important (highest priority number, then oldest)
    // gives way, and a new sound less important than every voice is not started.
    void SetVoiceLimit(int n);
    int VoiceLimit() const { return m_VoiceLimit; }
    int VoiceCount() const { return int(m_Voices.size()); }

    // Rooms and occlusion can be turned off (benchmarks, low-end devices).
    void SetRoomsEnabled(bool on) { m_RoomsEnabled = on; }
    void SetOcclusionEnabled(bool on) { m_Occlusion.SetEnabled(on); }
    AudioOcclusion& Occlusion() { return m_Occlusion; }

    // The listener's rooms, blended: what the reverb is set to and how much of it is heard.
    const ReverbProperties& Room() const { return m_Room; }
    float RoomAmount() const { return m_RoomAmount; }
    const ReverbZone* StrongestZone() const { return m_StrongestZone; }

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
    void AddZone(ReverbZone& z);
    void RemoveZone(ReverbZone& z);

    // Re-applies a source's volume, pitch and place to what it plays.
    void RefreshVoices(AudioSource& s);
    VoiceMix MixFor(const AudioSource& s, float volumeScale) const;
    float OneShotScaleOf(std::uint32_t voice) const;

    void Animate(float dt) override;
    int Order() const override { return 50; }

    static constexpr size_t kMaxRecords = 4096;
    static constexpr int kDefaultVoiceLimit = 48;

private:
    struct OneShotScale {
        std::uint32_t voice;
        float scale;
    };
    struct Voice {
        std::uint32_t id;
        AudioSource* source;
        int priority;
        std::uint64_t serial;
    };
    void OpenBackend();
    void Reserve();
    void Record(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
    bool MakeRoomFor(int priority);
    void ForgetVoice(std::uint32_t voice);
    void UpdateListener(float dt);
    void UpdateRooms();

    std::unique_ptr<AudioBackend> m_Backend;
    std::vector<AudioSource*> m_Sources;
    // The sources walked by one Animate, kept so that a steady frame allocates nothing.
    std::vector<AudioSource*> m_AnimatedSources;
    std::vector<AudioListener*> m_Listeners;
    std::vector<ReverbZone*> m_Zones;
    std::vector<AudioPlayRecord> m_Records;
    // Records dropped from the front of the log, kept with their strings' storage for reuse.
    std::vector<AudioPlayRecord> m_SpareRecords;
    std::vector<OneShotScale> m_OneShotScales;  // in voice id order
    std::vector<Voice> m_Voices;
    AudioOcclusion m_Occlusion;
    ReverbProperties m_Room;
    float m_RoomAmount = 0;
    const ReverbZone* m_StrongestZone = nullptr;
    bool m_RoomsEnabled = true;
    bool m_RoomSent = false;
    Vector3 m_ListenerPosition{0};
    bool m_HaveListenerPosition = false;
    std::uint32_t m_NextVoice = 1;
    std::uint64_t m_VoiceSerial = 0;
    int m_VoiceLimit = kDefaultVoiceLimit;
    bool m_WarnedVoiceLimit = false;
    AudioMixer m_Mixer;
    float m_Doppler = 0;
};

}  // namespace eng
