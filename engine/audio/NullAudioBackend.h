#pragma once
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// No device: voices only keep time. A clip plays for length / pitch seconds of game time
// (forever when looping), so IsPlaying answers as it would with sound.
class NullAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool Start(std::uint32_t voice, const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix, bool loop,
               bool oneShot) override;
    void Stop(std::uint32_t voice) override;
    void SetPaused(std::uint32_t voice, bool paused) override;
    void SetLoop(std::uint32_t voice, bool loop) override;
    void Update(std::uint32_t voice, const VoiceMix& mix) override;
    bool IsPlaying(std::uint32_t voice) const override;
    float Position(std::uint32_t voice) const override;
    void EndFrame() override;

private:
    struct Voice {
        float length = 0;
        double offset = 0;  // clip seconds at `anchor`
        double anchor = 0;  // game time
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };
    double Elapsed(const Voice& v) const;  // clip seconds played, not wrapped
    std::unordered_map<std::uint32_t, Voice> m_Voices;
    // Nodes of ended voices, reused by the next starts so that a play allocates nothing.
    std::vector<std::unordered_map<std::uint32_t, Voice>::node_type> m_FreeVoices;
    void Release(std::unordered_map<std::uint32_t, Voice>::iterator it);
};

}  // namespace eng
