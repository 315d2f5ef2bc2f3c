#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// No device: voices only keep time (and what they were last told, for tests). A clip plays for length / pitch
// seconds of game time (forever when looping), so IsPlaying answers as it would with sound.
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
    void SetReverb(const ReverbProperties& room, float amount) override;

    // What a voice was last told (tests read the occlusion and room values here); null when the
    // voice is not sounding.
    const VoiceMix* MixOf(std::uint32_t voice) const;
    float RoomAmount() const { return m_RoomAmount; }
    const ReverbProperties& Room() const { return m_Room; }

private:
    struct Voice {
        std::uint32_t id = 0;
        VoiceMix mix;
        float length = 0;
        double offset = 0;  // clip seconds at `anchor`
        double anchor = 0;  // game time
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };
    double Elapsed(const Voice& v) const;  // clip seconds played, not wrapped
    std::vector<Voice>::const_iterator Slot(std::uint32_t voice) const;
    Voice* Find(std::uint32_t voice);
    const Voice* Find(std::uint32_t voice) const;
    // A flat list that keeps its capacity: starting and ending voices allocate nothing.
    std::vector<Voice> m_Voices;
    ReverbProperties m_Room;
    float m_RoomAmount = 0;
};

}  // namespace eng
