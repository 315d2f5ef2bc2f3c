#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace eng {

// What a voice sounds like this frame, worked out by the Audio subsystem: the final gain (volume,
// roll-off and master volume applied) and the direction in listener space (OpenAL axes: x right,
// y up, -z ahead).
struct VoiceMix {
    float gain = 1;
    float pitch = 1;
    Vector3 listenerOffset{0, 0, -1};
};

// One way of making sound: the device (OpenAL) or the game-time recorder. Voices are numbered by
// the subsystem; a backend may refuse one (Start returns false).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool Start(std::uint32_t voice, const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix,
                       bool loop, bool oneShot) = 0;
    virtual void Stop(std::uint32_t voice) = 0;
    virtual void SetPaused(std::uint32_t voice, bool paused) = 0;
    virtual void SetLoop(std::uint32_t voice, bool loop) = 0;
    virtual void Update(std::uint32_t voice, const VoiceMix& mix) = 0;
    virtual bool IsPlaying(std::uint32_t voice) const = 0;
    // Position in seconds of the clip.
    virtual float Position(std::uint32_t voice) const = 0;
    // Once per frame, after the voices were updated.
    virtual void EndFrame() {}
};

}  // namespace eng
