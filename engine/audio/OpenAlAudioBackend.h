#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// The sound device through OpenAL Soft. Voices borrow AL sources from a pool; one-shots have a
// smaller share of it and the oldest one-shot gives its source up when the share is used.
class OpenAlAudioBackend : public AudioBackend {
public:
    // Null (and `error` set) when no device or context can be opened.
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string* error);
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

    static constexpr int kMaxSources = 64;
    static constexpr int kMaxOneShots = 24;

private:
    OpenAlAudioBackend() = default;
    struct Slot {
        unsigned source = 0;
        std::uint32_t voice = 0;  // 0: free
        bool oneShot = false;
        std::uint64_t serial = 0;         // start order, for stealing the oldest
        std::shared_ptr<AudioClip> clip;  // keeps the buffer's clip alive while it plays
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned buffer = 0;
    };
    Slot* Find(std::uint32_t voice);
    const Slot* Find(std::uint32_t voice) const;
    Slot* Acquire(bool oneShot);
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    void Release(Slot& s);
    void Apply(const Slot& s, const VoiceMix& mix);

    void* m_Device = nullptr;
    void* m_Context = nullptr;
    std::vector<Slot> m_Slots;
    std::unordered_map<const AudioClip*, Buffer> m_Buffers;
    std::uint64_t m_Serial = 0;
    bool m_WarnedFull = false;
};

}  // namespace eng
