#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioStream.h"

namespace eng {

// The sound device through OpenAL Soft, used as it is meant: sources in world space, the listener
// on the camera, the inverse-distance-clamped model, EFX for the rooms' reverb (one auxiliary slot
// with an EAX reverb that follows the listener's room) and for occlusion (a low-pass on each
// source's direct path), HRTF (ALC_SOFT_HRTF) when headphones are chosen. Voices borrow AL sources
// from a pool; one-shots have a smaller share of it and, when the share is used, the least important
// (then oldest) one-shot gives its source up, never to a less important one. Streamed clips play from a queue
// of a few chunk buffers.
class OpenAlAudioBackend : public AudioBackend {
public:
    struct Options {
        bool headphones = false;
        // A loopback device mixing at this rate into Render() instead of a sound card (tests).
        int loopbackFrequency = 0;
    };
    // Null (and `error` set) when no device or context can be opened.
    static std::unique_ptr<OpenAlAudioBackend> Open(const Options& options, std::string* error);
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string* error) { return Open(Options{}, error); }
    ~OpenAlAudioBackend() override;

    const char* Name() const override { return "openal"; }
    bool Start(std::uint32_t voice, const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix, bool loop,
               bool oneShot) override;
    void Stop(std::uint32_t voice) override;
    void SetPaused(std::uint32_t voice, bool paused) override;
    void SetLoop(std::uint32_t voice, bool loop) override;
    void Update(std::uint32_t voice, const VoiceMix& mix) override;
    bool IsPlaying(std::uint32_t voice) const override;
    float Position(std::uint32_t voice) const override;
    void EndFrame() override;
    void SetListener(const ListenerState& listener) override;
    void SetReverb(const ReverbProperties& room, float amount) override;
    void SetDopplerFactor(float factor) override;
    bool SetHeadphones(bool on) override;
    bool HrtfActive() const override;
    bool HasEffects() const override { return m_Efx; }
    std::size_t StreamBytes() const override;

    // Loopback devices only: mixes `frames` stereo 16-bit frames into `out`.
    void Render(std::int16_t* out, int frames);
    // Times a streamed voice ran dry before its next chunk was queued.
    int StreamUnderruns() const { return m_Underruns; }

    static constexpr int kMaxSources = 64;
    static constexpr int kMaxOneShots = 24;
    static constexpr int kStreamBuffers = 4;
    static constexpr int kStreamChunkFrames = 8192;

private:
    OpenAlAudioBackend() = default;
    struct Slot {
        unsigned source = 0;
        unsigned filter = 0;
        std::uint32_t voice = 0;  // 0: free
        bool oneShot = false;
        int priority = 128;
        std::uint64_t serial = 0;         // start order, for stealing the oldest
        std::shared_ptr<AudioClip> clip;  // keeps the buffer's clip alive while it plays
        // Streamed clips.
        std::unique_ptr<AudioStream> stream;
        unsigned streamBuffers[kStreamBuffers] = {};
        bool loop = false;
        bool paused = false;
        std::int64_t framesDone = 0;  // frames of buffers already played and taken back
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned buffer = 0;
    };
    Slot* Find(std::uint32_t voice);
    const Slot* Find(std::uint32_t voice) const;
    Slot* Acquire(bool oneShot, int priority);
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    void Release(Slot& s);
    void Apply(const Slot& s, const VoiceMix& mix);
    bool StartStream(Slot& s, const std::shared_ptr<AudioClip>& clip, bool loop);
    // Decodes the next chunk into `buffer`; false when the stream has nothing more.
    bool FillStreamBuffer(Slot& s, unsigned buffer);
    void PumpStream(Slot& s);
    void SetupEffects();

    void* m_Device = nullptr;
    void* m_Context = nullptr;
    bool m_Loopback = false;
    bool m_Efx = false;
    bool m_Spatialize = false;  // AL_SOFT_source_spatialize
    unsigned m_AuxSlot = 0;
    unsigned m_Reverb = 0;
    ReverbProperties m_LastRoom;
    float m_LastRoomAmount = -1;
    std::vector<Slot> m_Slots;
    std::vector<std::int16_t> m_Scratch;
    std::unordered_map<const AudioClip*, Buffer> m_Buffers;
    std::uint64_t m_Serial = 0;
    int m_Underruns = 0;
    bool m_WarnedFull = false;
};

}  // namespace eng
