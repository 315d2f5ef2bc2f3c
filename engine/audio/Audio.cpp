#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
bool g_DeviceWanted = false;

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

namespace {
// Text room kept per recorded play (source path, clip path); longer ones still fit, by allocating.
constexpr size_t kRecordText = 96;

void AppendPath(const GameObject& o, std::string& out) {
    if (const GameObject* parent = o.Parent()) AppendPath(*parent, out);
    out += '/';
    out += o.Name();
}
}  // namespace

Audio::Audio() = default;

Audio::~Audio() {
    // Sources normally leave first; any that remain must not call back into a dead subsystem.
    m_Sources.clear();
    m_Listeners.clear();
    m_Backend.reset();
}

Audio& Audio::Current() {
    return Engine::Get().GetSubsystem<Audio>();
}

void Audio::UseDevice(bool use) {
    g_DeviceWanted = use;
}
bool Audio::DeviceWanted() {
    return g_DeviceWanted;
}

const std::vector<AudioPlayRecord>& Audio::Recorded() {
    static const std::vector<AudioPlayRecord> none;
    if (!Engine::Current()) return none;
    return Current().m_Records;
}

void Audio::ClearRecorded() {
    if (Engine::Current()) Current().m_Records.clear();
}

void Audio::OpenBackend() {
    bool want = g_DeviceWanted;
    const char* env = std::getenv("GLOAMWICK_AUDIO");
    const std::string_view choice = env ? env : "";
    if (choice == "openal")
        want = true;
    else if (choice == "null")
        want = false;
    else if (!choice.empty())
        Log::Warning("Audio: GLOAMWICK_AUDIO=\"{}\" is not openal or null; ignored", choice);
    if (want) {
        std::string err;
        m_Backend = OpenAlAudioBackend::Open(&err);
        if (!m_Backend) Log::Warning("Audio: {}; sounds are recorded, not heard", err);
    }
    if (!m_Backend) m_Backend = std::make_unique<NullAudioBackend>();
}

AudioBackend& Audio::Backend() {
    if (!m_Backend) OpenBackend();
    return *m_Backend;
}

const char* Audio::BackendName() {
    return Backend().Name();
}

void Audio::SetMasterVolume(float v) {
    m_MasterVolume = std::clamp(Finite(v, 1), 0.0f, 1.0f);
}

void Audio::StopVoice(std::uint32_t voice) {
    if (m_Backend) m_Backend->Stop(voice);
    m_OneShotScales.erase(std::remove_if(m_OneShotScales.begin(), m_OneShotScales.end(),
                                         [voice](const OneShotScale& o) { return o.voice == voice; }),
                          m_OneShotScales.end());
}

void Audio::Register(AudioSource& s) {
    if (std::find(m_Sources.begin(), m_Sources.end(), &s) == m_Sources.end()) m_Sources.push_back(&s);
}

void Audio::ReserveSources(size_t count) {
    m_Sources.reserve(m_Sources.size() + count);
    m_AnimatedSources.reserve(m_Sources.capacity());
}

void Audio::Unregister(AudioSource& s) {
    m_Sources.erase(std::remove(m_Sources.begin(), m_Sources.end(), &s), m_Sources.end());
}

void Audio::AddListener(AudioListener& l) {
    if (std::find(m_Listeners.begin(), m_Listeners.end(), &l) == m_Listeners.end()) m_Listeners.push_back(&l);
}

void Audio::RemoveListener(AudioListener& l) {
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), &l), m_Listeners.end());
}

AudioListener* Audio::ActiveListener() const {
    for (AudioListener* l : m_Listeners)
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

VoiceMix Audio::MixFor(const AudioSource& s, float volumeScale) const {
    VoiceMix m;
    const float volume = std::clamp(Finite(s.volume, 0), 0.0f, 1.0f) * std::max(Finite(volumeScale, 0), 0.0f);
    const float blend = std::clamp(Finite(s.spatialBlend, 0), 0.0f, 1.0f);
    const Vector3 position = s.HasOwner() ? s.transform().Position() : Vector3(0);
    // Without a listener the ears sit at the origin, looking along +z.
    Vector3 listenerPosition(0);
    Quaternion listenerRotation(1, 0, 0, 0);
    if (AudioListener* l = ActiveListener()) {
        listenerPosition = l->transform().Position();
        listenerRotation = l->transform().Rotation();
    }
    const Vector3 offset = position - listenerPosition;
    const float distance = glm::length(offset);
    // Logarithmic roll-off: full volume inside minDistance, then minDistance / distance, no
    // further fall beyond maxDistance.
    const float minD = std::max(Finite(s.minDistance, 1), 0.01f);
    const float maxD = std::max(Finite(s.maxDistance, 500), minD);
    const float rolloff = minD / std::clamp(distance, minD, maxD);
    m.gain = s.mute ? 0.0f : volume * (1 - blend + blend * rolloff) * m_MasterVolume;
    m.pitch = std::clamp(Finite(s.pitch, 1), 0.01f, 10.0f);
    // Direction in listener space, in OpenAL's axes (the engine looks along +z, OpenAL along -z).
    const Vector3 ahead(0, 0, -1);
    Vector3 dir = ahead;
    if (distance > 1e-4f) {
        const Vector3 local = glm::inverse(listenerRotation) * (offset / distance);
        dir = Vector3(local.x, local.y, -local.z);
    }
    const Vector3 blended = ahead * (1 - blend) + dir * blend;
    m.listenerOffset = glm::length(blended) > 1e-4f ? glm::normalize(blended) : ahead;
    return m;
}

std::uint32_t Audio::StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                                float volumeScale, bool oneShot) {
    if (!clip) return 0;
    if (m_Records.capacity() < kMaxRecords) {
        m_Records.reserve(kMaxRecords);
        m_SpareRecords.reserve(kMaxRecords);
        for (size_t i = m_Records.size(); i < kMaxRecords; ++i) {
            AudioPlayRecord spare;
            spare.source.reserve(kRecordText);
            spare.clip.reserve(kRecordText);
            m_SpareRecords.push_back(std::move(spare));
        }
    }
    if (m_Records.size() >= kMaxRecords) {
        for (size_t i = 0; i < kMaxRecords / 4; ++i) m_SpareRecords.push_back(std::move(m_Records[i]));
        m_Records.erase(m_Records.begin(), m_Records.begin() + kMaxRecords / 4);
    }
    AudioPlayRecord r;
    if (!m_SpareRecords.empty()) {
        r = std::move(m_SpareRecords.back());
        m_SpareRecords.pop_back();
    }
    // The path is written into the record's own buffer: no temporary text per play.
    r.source.clear();
    if (source.HasOwner()) AppendPath(source.gameObject(), r.source);
    r.clip.assign(clip->AssetPath());
    r.volume = source.volume * volumeScale;
    r.pitch = source.pitch;
    r.position = source.HasOwner() ? source.transform().Position() : Vector3(0);
    r.spatialBlend = source.spatialBlend;
    r.time = Time::Now();
    r.oneShot = oneShot;
    r.loop = !oneShot && source.loop;
    r.muted = source.mute;
    m_Records.push_back(std::move(r));

    const std::uint32_t id = m_NextVoice++;
    if (!Backend().Start(id, clip, MixFor(source, volumeScale), !oneShot && source.loop, oneShot)) return 0;
    if (oneShot) m_OneShotScales.push_back({id, volumeScale});
    return id;
}

void Audio::RefreshVoices(AudioSource& s) {
    if (!m_Backend) return;
    if (s.MainVoice()) m_Backend->Update(s.MainVoice(), MixFor(s, 1));
    for (std::uint32_t v : s.OneShotVoices()) {
        float scale = 1;
        for (const auto& o : m_OneShotScales)
            if (o.voice == v) scale = o.scale;
        m_Backend->Update(v, MixFor(s, scale));
    }
}

void Audio::Animate(float /*dt*/) {
    if (!m_Backend) return;  // nothing has played yet
    // Destroying a finished temporary object is deferred to the end of the frame, so the list
    // does not change under the loop.
    m_AnimatedSources.assign(m_Sources.begin(), m_Sources.end());
    for (AudioSource* s : m_AnimatedSources) {
        auto& shots = s->OneShotVoices();
        for (size_t i = 0; i < shots.size();) {
            if (m_Backend->IsPlaying(shots[i])) {
                ++i;
                continue;
            }
            if (s->IsPaused()) {
                ++i;
                continue;
            }
            StopVoice(shots[i]);
            shots.erase(shots.begin() + long(i));
        }
        RefreshVoices(*s);
        if (s->DestroyWhenDone() && !s->IsPlaying() && !s->IsPaused() && s->HasOwner())
            Destroy(&s->gameObject());
    }
    m_Backend->EndFrame();
}

}  // namespace eng
