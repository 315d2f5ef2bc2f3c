/*
 * Plays voices on OpenAL sources. Each slot pairs one source with the voice using it, and slots
 * are reused rather than destroyed when a voice ends. Start obtains a slot, attaches either a
 * buffer shared by all voices of the clip or a queue of streamed chunks, applies the mix and
 * plays. EndFrame has to run regularly, because it refills the stream queues and frees the slots
 * whose sources have stopped. Occlusion filters and room reverb are used only while m_Efx holds,
 * and are skipped otherwise.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {
namespace {
// A source that has never played is in the initial state and counts as stopped too.
bool IsStopped(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}

// Engine axes (+z ahead, left-handed) to OpenAL's (-z ahead, right-handed): x stays right.
void ToAl(Vector3 v, ALfloat* out) {
    out[0] = v.x;
    out[1] = v.y;
    // Negating one axis also flips the handedness: (1, 2, 3) becomes (1, 2, -3). Positions,
    // velocities and directions all convert this way.
    out[2] = -v.z;
}

ALCdevice* Dev(void* d) {
    return static_cast<ALCdevice*>(d);
}
}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const Options& options, std::string* error) {
    // A loopback device has no speakers; it mixes only when Render asks for samples.
    const bool loopback = options.loopbackFrequency > 0;
    ALCdevice* device = loopback ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    if (!device) {
        if (error)
            *error =
                loopback ? "no loopback sound device could be opened" : "no sound device could be opened";
        return nullptr;
    }
    const bool hrtfExt = alcIsExtensionPresent(device, "ALC_SOFT_HRTF") == ALC_TRUE;
    const bool efx = alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE;
    // Key and value pairs closed by a zero. With every branch taken that is 10 entries and the
    // terminator, so 16 is enough; new attributes must keep within it.
    ALCint attrs[16];
    int n = 0;
    if (hrtfExt) {
        attrs[n++] = ALC_HRTF_SOFT;
        attrs[n++] = options.headphones ? ALC_TRUE : ALC_FALSE;
    }
    if (efx) {
        attrs[n++] = ALC_MAX_AUXILIARY_SENDS;
        // One auxiliary send per source is all that Apply uses, for the room reverb.
        attrs[n++] = 1;
    }
    if (loopback) {
        attrs[n++] = ALC_FREQUENCY;
        attrs[n++] = options.loopbackFrequency;
        attrs[n++] = ALC_FORMAT_CHANNELS_SOFT;
        attrs[n++] = ALC_STEREO_SOFT;
        attrs[n++] = ALC_FORMAT_TYPE_SOFT;
        attrs[n++] = ALC_SHORT_SOFT;
    }
    attrs[n] = 0;
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context has to go before the device, since a device that still has contexts cannot
        // be closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the sound device refused a context";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    b->m_Device = device;
    b->m_Context = context;
    b->m_Loopback = loopback;
    b->m_Efx = efx;
    // AL extensions are queried on the current context, so this must come after
    // alcMakeContextCurrent.
    b->m_Spatialize = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
    // Acquire never adds more than kMaxSources slots, so the vector does not reallocate and Slot
    // pointers stay valid.
    b->m_Slots.reserve(kMaxSources);
    // Sized for stereo, the widest layout AudioStream::Open accepts.
    b->m_Scratch.resize(size_t(kStreamChunkFrames) * 2);
    // minDistance / distance between the two distances, held beyond maxDistance; per source.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // No pitch shift from motion until SetDopplerFactor asks for it.
    alDopplerFactor(0);
    alListener3f(AL_POSITION, 0, 0, 0);
    // Forward is -z and up is +y, in OpenAL's own axes; SetListener replaces this.
    const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1);
    alGetError();
    if (efx) b->SetupEffects();
    // The HRTF attribute is only a request, so the device is asked what it actually granted.
    if (options.headphones && !b->HrtfActive())
        Log::Warning("Audio: headphones chosen but the device has no HRTF; sounds are panned");
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info("Audio: OpenAL device \"{}\"{}{}", name ? name : "?", b->HrtfActive() ? ", HRTF" : "",
              b->m_Efx ? ", EFX" : "");
    return b;
}

// Creates the one effect slot and reverb effect that all voices share. On failure it clears m_Efx,
// which makes Acquire create no filters and turns SetReverb and the effect part of Apply into
// no-ops.
void OpenAlAudioBackend::SetupEffects() {
    // Drops any earlier error, so the check below sees only what these calls caused.
    alGetError();
    alGenAuxiliaryEffectSlots(1, &m_AuxSlot);
    alGenEffects(1, &m_Reverb);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Audio: the device offers EFX but no effect slot; rooms are dry");
        m_Efx = false;
        return;
    }
    alEffecti(m_Reverb, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Audio: the device has no EAX reverb; rooms are dry");
        m_Efx = false;
        return;
    }
    // The room stays silent until SetReverb gives it an amount.
    alAuxiliaryEffectSlotf(m_AuxSlot, AL_EFFECTSLOT_GAIN, 0);
    alAuxiliaryEffectSloti(m_AuxSlot, AL_EFFECTSLOT_EFFECT, ALint(m_Reverb));
    alGetError();
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // AL calls act on the current context, so this one must be current while its objects are
    // deleted.
    alcMakeContextCurrent(static_cast<ALCcontext*>(m_Context));
    for (auto& s : m_Slots) {
        alSourceStop(s.source);
        // A buffer cannot be deleted while a source still holds it, so every source lets go here
        // before the buffers are deleted.
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
        if (s.filter) alDeleteFilters(1, &s.filter);
        if (s.streamBuffers[0]) alDeleteBuffers(kStreamBuffers, s.streamBuffers);
    }
    for (auto& [clip, b] : m_Buffers) alDeleteBuffers(1, &b.buffer);
    // The slot goes before the effect attached to it.
    if (m_AuxSlot) alDeleteAuxiliaryEffectSlots(1, &m_AuxSlot);
    if (m_Reverb) alDeleteEffects(1, &m_Reverb);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_Context));
    alcCloseDevice(Dev(m_Device));
}

// Voice 0 marks a free slot, so an id must be nonzero to name a sounding voice.
OpenAlAudioBackend::Slot* OpenAlAudioBackend::Find(std::uint32_t voice) {
    for (auto& s : m_Slots)
        if (s.voice == voice) return &s;
    return nullptr;
}

const OpenAlAudioBackend::Slot* OpenAlAudioBackend::Find(std::uint32_t voice) const {
    for (auto& s : m_Slots)
        if (s.voice == voice) return &s;
    return nullptr;
}

// Ends the voice but keeps the source, its filter and its stream buffers for the next voice. The
// source must be stopped first, because OpenAL refuses to change the buffer of one that is playing
// or paused.
void OpenAlAudioBackend::Release(Slot& s) {
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);  // also empties a stream's queue
    s.voice = 0;
    s.oneShot = false;
    s.paused = false;
    s.clip.reset();
    s.stream.reset();
}

// Finds a slot for a new voice: a free one, else a new source, else one taken from a one-shot.
// Voices that are not one-shots are never taken. Returns null when nothing may give way; a slot
// that is returned has voice 0 and must be filled in by the caller.
OpenAlAudioBackend::Slot* OpenAlAudioBackend::Acquire(bool oneShot, int priority) {
    int oneShots = 0;
    Slot* victim = nullptr;  // the one-shot to give way: least important, then oldest
    Slot* freeSlot = nullptr;
    for (auto& s : m_Slots) {
        if (s.voice == 0) {
            if (!freeSlot) freeSlot = &s;
            continue;
        }
        if (s.oneShot) {
            ++oneShots;
            if (!victim || s.priority > victim->priority ||
                (s.priority == victim->priority && s.serial < victim->serial))
                victim = &s;
        }
    }
    // Higher numbers matter less. A new sound of priority 128 may replace a one-shot of 200 or of
    // 128, but not one of 50. Since the victim is the least important one-shot, if it may not be
    // taken none may.
    const bool mayTake = victim && victim->priority >= priority;
    // This limit is tested before free slots are considered, so one-shots beyond it replace each
    // other even when sources are idle.
    if (oneShot && oneShots >= kMaxOneShots) {
        if (!mayTake) return nullptr;
        Release(*victim);
        return victim;
    }
    if (freeSlot) return freeSlot;
    if (int(m_Slots.size()) < kMaxSources) {
        ALuint src = 0;
        alGetError();
        alGenSources(1, &src);
        // The device may offer fewer sources than kMaxSources; a refusal falls through to taking
        // over a one-shot.
        if (alGetError() == AL_NO_ERROR) {
            Slot slot;
            slot.source = src;
            if (m_Efx) {
                alGenFilters(1, &slot.filter);
                alFilteri(slot.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
                // Without a filter the voice still plays; Apply then leaves out the muffling.
                if (alGetError() != AL_NO_ERROR) slot.filter = 0;
            }
            m_Slots.push_back(std::move(slot));
            return &m_Slots.back();
        }
    }
    if (mayTake) {
        Release(*victim);
        return victim;
    }
    return nullptr;
}

// Returns the buffer holding the clip's samples, uploading them on first use, or 0 when OpenAL
// refuses them. The map is keyed by address, and an address can be reused after a clip is freed,
// so the stored weak reference confirms that the entry belongs to this clip.
unsigned OpenAlAudioBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = m_Buffers.find(clip.get());
    if (it != m_Buffers.end()) {
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // Same address, different clip: the old one is gone and so are its voices.
        alDeleteBuffers(1, &it->second.buffer);
        m_Buffers.erase(it);
    }
    alGetError();
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buf, format, clip->Data().data(), ALsizei(clip->Data().size() * sizeof(std::int16_t)),
                 clip->Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buf);
        Log::Error("Audio: OpenAL refused the samples of {}", clip->AssetPath());
        return 0;
    }
    m_Buffers[clip.get()] = Buffer{clip, buf};
    return buf;
}

// Sends a whole mix to the source. World-space voices leave distance and Doppler to OpenAL; the
// others sit at a fixed place relative to the listener, with neither applied.
void OpenAlAudioBackend::Apply(const Slot& s, const VoiceMix& mix) {
    const ALuint src = s.source;
    ALfloat v[3];
    alSourcef(src, AL_GAIN, std::clamp(mix.sourceGain, 0.0f, 1.0f));
    alSourcef(src, AL_PITCH, mix.pitch);
    if (mix.worldSpace) {
        alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
        ToAl(mix.position, v);
        alSourcefv(src, AL_POSITION, v);
        ToAl(mix.velocity, v);
        alSourcefv(src, AL_VELOCITY, v);
        alSourcef(src, AL_REFERENCE_DISTANCE, mix.referenceDistance);
        alSourcef(src, AL_MAX_DISTANCE, mix.maxDistance);
        // With roll-off 1 the gain is referenceDistance / distance: a reference of 2 heard from 8
        // away gives 0.25.
        alSourcef(src, AL_ROLLOFF_FACTOR, 1);
    } else {
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        // The relative position is passed as it is, without ToAl's axis change.
        alSource3f(src, AL_POSITION, mix.relativePosition.x, mix.relativePosition.y, mix.relativePosition.z);
        alSource3f(src, AL_VELOCITY, 0, 0, 0);
        // Roll-off 0 makes distance irrelevant, so the position only sets the direction.
        alSourcef(src, AL_ROLLOFF_FACTOR, 0);
    }
    // The automatic setting spatializes mono and leaves stereo alone; AL_TRUE forces stereo
    // through the 3D path too.
    if (m_Spatialize) alSourcei(src, AL_SOURCE_SPATIALIZE_SOFT, mix.spatialize ? AL_TRUE : AL_AUTO_SOFT);
    if (m_Efx) {
        if (s.filter) {
            alFilterf(s.filter, AL_LOWPASS_GAIN, std::clamp(mix.directGain, 0.0f, 1.0f));
            alFilterf(s.filter, AL_LOWPASS_GAINHF, std::clamp(mix.directGainHF, 0.0f, 1.0f));
            // A source copies the filter's values when it is attached, so each change needs
            // attaching again.
            alSourcei(src, AL_DIRECT_FILTER, ALint(s.filter));
        }
        // The null slot disconnects the send, which takes this voice out of the room reverb.
        alSource3i(src, AL_AUXILIARY_SEND_FILTER, mix.reverbSend ? ALint(m_AuxSlot) : AL_EFFECTSLOT_NULL, 0,
                   AL_FILTER_NULL);
    }
}

// Decodes the next chunk into `buffer` and queues it. False means the stream gave no frames and
// the buffer was left out of the queue. The last chunk may be shorter than the rest, so the upload
// is sized by what was read.
bool OpenAlAudioBackend::FillStreamBuffer(Slot& s, unsigned buffer) {
    const int channels = s.stream->Channels();
    const std::size_t frames = s.stream->Read(m_Scratch.data(), kStreamChunkFrames, s.loop);
    if (frames == 0) return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, m_Scratch.data(),
                 ALsizei(frames * std::size_t(channels) * sizeof(std::int16_t)), s.stream->Frequency());
    alSourceQueueBuffers(s.source, 1, &buffer);
    return true;
}

// Opens a decoder of its own for this voice and fills the queue before playback starts. The caller
// starts the source, and releases the slot when this returns false.
bool OpenAlAudioBackend::StartStream(Slot& s, const std::shared_ptr<AudioClip>& clip, bool loop) {
    std::string err;
    s.stream = AudioStream::Open(clip->StreamFile(), &err, clip->StreamSequential());
    if (!s.stream) {
        Log::Warning("Audio: {}: {}; it stays silent", clip->StreamFile(), err);
        return false;
    }
    // The buffers stay with the slot after Release, so they are generated only for its first
    // stream.
    if (!s.streamBuffers[0]) {
        alGetError();
        alGenBuffers(kStreamBuffers, s.streamBuffers);
        if (alGetError() != AL_NO_ERROR) {
            // A zero first element means no buffers exist; both this function and the destructor
            // test it.
            std::memset(s.streamBuffers, 0, sizeof s.streamBuffers);
            s.stream.reset();
            return false;
        }
    }
    // Must be set before the fill below, because FillStreamBuffer passes it to the decoder.
    s.loop = loop;
    s.framesDone = 0;
    alSourcei(s.source, AL_BUFFER, 0);
    // The decoder does the looping. A looping source would repeat its queue and never report
    // buffers as processed, so no refill would happen.
    alSourcei(s.source, AL_LOOPING, AL_FALSE);
    int queued = 0;
    for (unsigned b : s.streamBuffers)
        if (FillStreamBuffer(s, b)) ++queued;
    // A short clip may fill only some of the buffers, which is fine; only an entirely empty queue
    // is a failure.
    if (queued == 0) {
        s.stream.reset();
        return false;
    }
    return true;
}

// Takes the played chunks off the queue, counts them and refills them. Once the decoder has
// nothing left the queue shrinks, the source stops, and EndFrame releases the slot.
void OpenAlAudioBackend::PumpStream(Slot& s) {
    ALint processed = 0;
    alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(s.source, 1, &b);
        ALint bytes = 0;
        alGetBufferi(b, AL_SIZE, &bytes);
        // Read before the refill overwrites the size. 8192 bytes of stereo make 8192 / (2 * 2) =
        // 2048 frames.
        s.framesDone += bytes / (2 * s.stream->Channels());
        FillStreamBuffer(s, b);
    }
    ALint queued = 0;
    alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queued);
    // Ran dry while there is more to come: the frame came too late, so play on from here.
    if (!s.paused && queued > 0 && IsStopped(s.source)) {
        ++m_Underruns;
        alSourcePlay(s.source);
    }
}

bool OpenAlAudioBackend::Start(std::uint32_t voice, const std::shared_ptr<AudioClip>& clip,
                               const VoiceMix& mix, bool loop, bool oneShot) {
    if (!clip) return false;
    // The upload comes before Acquire, so a clip that cannot be played never costs another sound
    // its slot. Streams have no shared buffer and use 0.
    const unsigned buffer = clip->Streamed() ? 0 : BufferFor(clip);
    if (!clip->Streamed() && !buffer) return false;
    Slot* s = Acquire(oneShot, mix.priority);
    if (!s) {
        if (!m_WarnedFull)
            Log::Warning("Audio: all {} OpenAL sources are busy; a sound was dropped", kMaxSources);
        m_WarnedFull = true;
        return false;
    }
    s->voice = voice;
    s->oneShot = oneShot;
    s->priority = mix.priority;
    // A growing number that lets Acquire tell which of two equally important one-shots is older.
    s->serial = ++m_Serial;
    // Holds the clip for as long as the voice sounds.
    s->clip = clip;
    s->paused = false;
    if (clip->Streamed()) {
        if (!StartStream(*s, clip, loop)) {
            Release(*s);
            return false;
        }
    } else {
        alSourcei(s->source, AL_BUFFER, ALint(buffer));
        alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    // Applied before playing, so that the first samples do not sound with the settings of the
    // slot's previous voice.
    Apply(*s, mix);
    alSourcePlay(s->source);
    return true;
}

void OpenAlAudioBackend::Stop(std::uint32_t voice) {
    if (Slot* s = Find(voice)) Release(*s);
}

void OpenAlAudioBackend::SetPaused(std::uint32_t voice, bool paused) {
    Slot* s = Find(voice);
    if (!s) return;
    // Recorded as well as sent, because IsPlaying, PumpStream and EndFrame treat a paused voice
    // differently from one that stopped by itself.
    s->paused = paused;
    if (paused)
        alSourcePause(s->source);
    else
        alSourcePlay(s->source);
}

// For a stream the flag takes effect at the next decode; chunks already queued play out as they
// are. For a plain buffer the source loops by itself.
void OpenAlAudioBackend::SetLoop(std::uint32_t voice, bool loop) {
    Slot* s = Find(voice);
    if (!s) return;
    if (s->stream)
        s->loop = loop;
    else
        alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Update(std::uint32_t voice, const VoiceMix& mix) {
    if (Slot* s = Find(voice)) Apply(*s, mix);
}

bool OpenAlAudioBackend::IsPlaying(std::uint32_t voice) const {
    const Slot* s = Find(voice);
    if (!s) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return true;
    // A stream that ran dry between two frames is still playing: the next frame refills it.
    return s->stream && !s->paused && !s->stream->Ended() && !s->stream->Failed();
}

// Clip time in seconds. A stream adds the frames already taken off the queue to the source's
// offset within it.
float OpenAlAudioBackend::Position(std::uint32_t voice) const {
    const Slot* s = Find(voice);
    if (!s) return 0;
    if (s->stream) {
        ALint offset = 0;
        alGetSourcei(s->source, AL_SAMPLE_OFFSET, &offset);
        const std::int64_t total = s->stream->Frames();
        std::int64_t f = s->framesDone + offset;
        // For 1000 frames in total, with 1800 done and an offset of 300, a looping voice is at
        // 2100 % 1000 = 100 and any other is held at 1000. Without a known length the count is
        // used as it is.
        if (total > 0) f = s->loop ? f % total : std::min(f, total);
        return float(double(f) / s->stream->Frequency());
    }
    ALfloat t = 0;
    alGetSourcef(s->source, AL_SEC_OFFSET, &t);
    return t;
}

// Streams are pumped before the stopped test, so one that ran dry is refilled and restarted
// instead of being released as finished.
void OpenAlAudioBackend::EndFrame() {
    for (auto& s : m_Slots) {
        if (s.voice == 0) continue;
        if (s.stream) PumpStream(s);
        if (!s.paused && IsStopped(s.source)) Release(s);
    }
}

void OpenAlAudioBackend::SetListener(const ListenerState& l) {
    ALfloat v[6];
    ToAl(l.position, v);
    alListenerfv(AL_POSITION, v);
    ToAl(l.velocity, v);
    alListenerfv(AL_VELOCITY, v);
    // OpenAL takes the orientation as six floats, forward first and then up.
    ToAl(l.forward, v);
    ToAl(l.up, v + 3);
    alListenerfv(AL_ORIENTATION, v);
    alListenerf(AL_GAIN, std::clamp(l.gain, 0.0f, 1.0f));
}

// Updates the shared room and skips what has not changed. A new room uploads all its parameters; a
// new amount alone only changes the slot's gain, which keeps fading cheap.
void OpenAlAudioBackend::SetReverb(const ReverbProperties& r, float amount) {
    if (!m_Efx) return;
    // While the last amount is negative no room counts as sent, so the parameters are uploaded
    // even if they equal the stored ones.
    const bool sameRoom = r == m_LastRoom && m_LastRoomAmount >= 0;
    if (sameRoom && amount == m_LastRoomAmount) return;
    m_LastRoom = r;
    m_LastRoomAmount = amount;
    if (!sameRoom) {
        const ALuint e = m_Reverb;
        alEffectf(e, AL_EAXREVERB_DENSITY, r.density);
        alEffectf(e, AL_EAXREVERB_DIFFUSION, r.diffusion);
        alEffectf(e, AL_EAXREVERB_GAIN, r.gain);
        alEffectf(e, AL_EAXREVERB_GAINHF, r.gainHF);
        alEffectf(e, AL_EAXREVERB_GAINLF, r.gainLF);
        alEffectf(e, AL_EAXREVERB_DECAY_TIME, r.decayTime);
        alEffectf(e, AL_EAXREVERB_DECAY_HFRATIO, r.decayHFRatio);
        alEffectf(e, AL_EAXREVERB_DECAY_LFRATIO, r.decayLFRatio);
        alEffectf(e, AL_EAXREVERB_REFLECTIONS_GAIN, r.reflectionsGain);
        alEffectf(e, AL_EAXREVERB_REFLECTIONS_DELAY, r.reflectionsDelay);
        alEffectf(e, AL_EAXREVERB_LATE_REVERB_GAIN, r.lateReverbGain);
        alEffectf(e, AL_EAXREVERB_LATE_REVERB_DELAY, r.lateReverbDelay);
        alEffectf(e, AL_EAXREVERB_ECHO_TIME, r.echoTime);
        alEffectf(e, AL_EAXREVERB_ECHO_DEPTH, r.echoDepth);
        alEffectf(e, AL_EAXREVERB_MODULATION_TIME, r.modulationTime);
        alEffectf(e, AL_EAXREVERB_MODULATION_DEPTH, r.modulationDepth);
        alEffectf(e, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, r.airAbsorptionGainHF);
        alEffectf(e, AL_EAXREVERB_HFREFERENCE, r.hfReference);
        alEffectf(e, AL_EAXREVERB_LFREFERENCE, r.lfReference);
        alEffectf(e, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, r.roomRolloffFactor);
        alEffecti(e, AL_EAXREVERB_DECAY_HFLIMIT, r.decayHFLimit ? AL_TRUE : AL_FALSE);
        // The slot copies the effect when it is attached, so a changed room is attached again.
        alAuxiliaryEffectSloti(m_AuxSlot, AL_EFFECTSLOT_EFFECT, ALint(e));
    }
    alAuxiliaryEffectSlotf(m_AuxSlot, AL_EFFECTSLOT_GAIN, std::clamp(amount, 0.0f, 1.0f));
    alGetError();
}

void OpenAlAudioBackend::SetDopplerFactor(float factor) {
    // OpenAL rejects a negative factor, so it is raised to 0, which turns Doppler off.
    alDopplerFactor(std::max(factor, 0.0f));
}

// Returns whether HRTF is on afterwards, which need not be what was asked: the device may lack the
// extension or decline the request.
bool OpenAlAudioBackend::SetHeadphones(bool on) {
    if (alcIsExtensionPresent(Dev(m_Device), "ALC_SOFT_HRTF") != ALC_TRUE) return false;
    // Avoids resetting the device when it is already in the wanted state.
    if (HrtfActive() == on) return on;
    const ALCint attrs[] = {ALC_HRTF_SOFT, on ? ALC_TRUE : ALC_FALSE, 0};
    alcResetDeviceSOFT(Dev(m_Device), attrs);
    return HrtfActive();
}

bool OpenAlAudioBackend::HrtfActive() const {
    if (alcIsExtensionPresent(Dev(m_Device), "ALC_SOFT_HRTF") != ALC_TRUE) return false;
    ALCint on = ALC_FALSE;
    alcGetIntegerv(Dev(m_Device), ALC_HRTF_SOFT, 1, &on);
    return on == ALC_TRUE;
}

// Counts every open stream at full chunk size, so short chunks make the real figure smaller, and
// adds the shared scratch buffer.
std::size_t OpenAlAudioBackend::StreamBytes() const {
    std::size_t bytes = 0;
    for (const auto& s : m_Slots)
        if (s.stream)
            bytes += std::size_t(kStreamBuffers) * std::size_t(kStreamChunkFrames) *
                     std::size_t(s.stream->Channels()) * sizeof(std::int16_t);
    return bytes + m_Scratch.size() * sizeof(std::int16_t);
}

// Mixes `frames` stereo 16-bit frames into `out`, which needs room for two samples per frame. On a
// real device `out` is left untouched.
void OpenAlAudioBackend::Render(std::int16_t* out, int frames) {
    if (m_Loopback && frames > 0) alcRenderSamplesSOFT(Dev(m_Device), out, frames);
}

}  // namespace eng
