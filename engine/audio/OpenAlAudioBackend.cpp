#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {
namespace {
bool IsStopped(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}
}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the sound device refused a context";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    b->m_Device = device;
    b->m_Context = context;
    // Roll-off and blending are worked out by the subsystem; OpenAL only pans and mixes.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0, 0, 0);
    const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1);
    alGetError();
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info("Audio: OpenAL device \"{}\"", name ? name : "?");
    return b;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    alcMakeContextCurrent(static_cast<ALCcontext*>(m_Context));
    for (auto& s : m_Slots) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
    }
    for (auto& [clip, b] : m_Buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_Context));
    alcCloseDevice(static_cast<ALCdevice*>(m_Device));
}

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

void OpenAlAudioBackend::Release(Slot& s) {
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    s.voice = 0;
    s.oneShot = false;
    s.clip.reset();
}

OpenAlAudioBackend::Slot* OpenAlAudioBackend::Acquire(bool oneShot) {
    int oneShots = 0;
    Slot* oldestOneShot = nullptr;
    Slot* freeSlot = nullptr;
    for (auto& s : m_Slots) {
        if (s.voice == 0) {
            if (!freeSlot) freeSlot = &s;
            continue;
        }
        if (s.oneShot) {
            ++oneShots;
            if (!oldestOneShot || s.serial < oldestOneShot->serial) oldestOneShot = &s;
        }
    }
    if (oneShot && oneShots >= kMaxOneShots && oldestOneShot) {
        Release(*oldestOneShot);
        return oldestOneShot;
    }
    if (freeSlot) return freeSlot;
    if (int(m_Slots.size()) < kMaxSources) {
        ALuint src = 0;
        alGetError();
        alGenSources(1, &src);
        if (alGetError() == AL_NO_ERROR) {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(src, AL_ROLLOFF_FACTOR, 0);
            m_Slots.push_back(Slot{src});
            return &m_Slots.back();
        }
    }
    if (oldestOneShot) {
        Release(*oldestOneShot);
        return oldestOneShot;
    }
    return nullptr;
}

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

void OpenAlAudioBackend::Apply(const Slot& s, const VoiceMix& mix) {
    alSourcef(s.source, AL_GAIN, std::clamp(mix.gain, 0.0f, 1.0f));
    alSourcef(s.source, AL_PITCH, mix.pitch);
    alSource3f(s.source, AL_POSITION, mix.listenerOffset.x, mix.listenerOffset.y, mix.listenerOffset.z);
}

bool OpenAlAudioBackend::Start(std::uint32_t voice, const std::shared_ptr<AudioClip>& clip,
                               const VoiceMix& mix, bool loop, bool oneShot) {
    if (!clip) return false;
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return false;
    Slot* s = Acquire(oneShot);
    if (!s) {
        if (!m_WarnedFull)
            Log::Warning("Audio: all {} OpenAL sources are busy; a sound was dropped", kMaxSources);
        m_WarnedFull = true;
        return false;
    }
    s->voice = voice;
    s->oneShot = oneShot;
    s->serial = ++m_Serial;
    s->clip = clip;
    alSourcei(s->source, AL_BUFFER, ALint(buffer));
    alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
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
    if (paused)
        alSourcePause(s->source);
    else
        alSourcePlay(s->source);
}

void OpenAlAudioBackend::SetLoop(std::uint32_t voice, bool loop) {
    if (Slot* s = Find(voice)) alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Update(std::uint32_t voice, const VoiceMix& mix) {
    if (Slot* s = Find(voice)) Apply(*s, mix);
}

bool OpenAlAudioBackend::IsPlaying(std::uint32_t voice) const {
    const Slot* s = Find(voice);
    if (!s) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlAudioBackend::Position(std::uint32_t voice) const {
    const Slot* s = Find(voice);
    if (!s) return 0;
    ALfloat t = 0;
    alGetSourcef(s->source, AL_SEC_OFFSET, &t);
    return t;
}

void OpenAlAudioBackend::EndFrame() {
    for (auto& s : m_Slots)
        if (s.voice != 0 && IsStopped(s.source)) Release(s);
}

}  // namespace eng
