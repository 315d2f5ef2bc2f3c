#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ReverbProperties.h"
#include "engine/math/Math.h"

namespace eng {

// What a voice sounds like this frame, worked out by the Audio subsystem.
struct VoiceMix {
    // What the listener hears, as the engine's own curve gives it: volume, roll-off and master
    // volume applied; the direction in listener space (OpenAL axes: x right, y up, -z ahead).
    // The recorder keeps these; a device that attenuates by itself uses the fields below.
    float gain = 1;
    float pitch = 1;
    Vector3 listenerOffset{0, 0, -1};

    // For a device with its own distance model. Fully positional sources sit at `position` in the
    // world (engine axes) and the device applies referenceDistance / distance between the two
    // distances; any other source is placed at `relativePosition` (OpenAL axes, listener space)
    // at `sourceGain` with no device roll-off.
    float sourceGain = 1;  // volume × scale (× roll-off when not worldSpace), before master volume
    bool worldSpace = false;
    Vector3 position{0};
    Vector3 relativePosition{0};
    Vector3 velocity{0};  // engine axes; zero unless Doppler is on
    float referenceDistance = 1;
    float maxDistance = 500;

    // Occlusion: a low-pass on the direct path only (the room's echo still reaches the ears).
    float directGain = 1;
    float directGainHF = 1;
    bool reverbSend = true;   // the room's reverb hears this voice
    bool spatialize = false;  // sent through the 3D (HRTF when on) path even when stereo
    int priority = 128;       // 0 most important, 256 least
};

// The ears, in engine axes.
struct ListenerState {
    Vector3 position{0};
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    Vector3 velocity{0};
    float gain = 1;  // master volume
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

    virtual void SetListener(const ListenerState& /*listener*/) {}
    // The room the listener is in; amount 0 turns the echo off.
    virtual void SetReverb(const ReverbProperties& /*room*/, float /*amount*/) {}
    virtual void SetDopplerFactor(float /*factor*/) {}
    // Asks for head-related filtering (headphones) or plain panning; true when HRTF is now on.
    virtual bool SetHeadphones(bool /*on*/) { return false; }
    virtual bool HrtfActive() const { return false; }
    // Whether EFX (room reverb and occlusion filters) is available.
    virtual bool HasEffects() const { return false; }
    // Bytes of decoded sound held for streamed voices right now.
    virtual std::size_t StreamBytes() const { return 0; }
};

}  // namespace eng
