#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/ReverbZone.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"

namespace eng {
namespace {
bool g_DeviceWanted = false;
bool g_HeadphonesWanted = false;
bool g_HeadphonesChosen = false;  // by UseHeadphones, over the settings

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// The path of `o` written into `out` in place, so a reused string allocates nothing.
void WritePath(std::string& out, const GameObject* o) {
    if (!o) return;
    WritePath(out, o->Parent());
    out += '/';
    out += o->Name();
}
}  // namespace

Audio::Audio() = default;

Audio::~Audio() {
    // Sources normally leave first; any that remain must not call back into a dead subsystem.
    m_Sources.clear();
    m_Listeners.clear();
    m_Zones.clear();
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
void Audio::UseHeadphones(bool on) {
    g_HeadphonesWanted = on;
    g_HeadphonesChosen = true;
}
bool Audio::HeadphonesWanted() {
    if (g_HeadphonesChosen) return g_HeadphonesWanted;
    return Settings::GetInt(kHeadphonesSetting, 0) != 0;
}

const std::vector<AudioPlayRecord>& Audio::Recorded() {
    static const std::vector<AudioPlayRecord> none;
    if (!Engine::Current()) return none;
    return Current().m_Records;
}

void Audio::ClearRecorded() {
    if (!Engine::Current()) return;
    Audio& a = Current();
    for (auto& r : a.m_Records) a.m_SpareRecords.push_back(std::move(r));
    a.m_Records.clear();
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
        OpenAlAudioBackend::Options options;
        options.headphones = HeadphonesWanted();
        m_Backend = OpenAlAudioBackend::Open(options, &err);
        if (!m_Backend) Log::Warning("Audio: {}; sounds are recorded, not heard", err);
    }
    if (!m_Backend) m_Backend = std::make_unique<NullAudioBackend>();
    m_Backend->SetDopplerFactor(m_Doppler);
    m_RoomSent = false;
    Reserve();
}

void Audio::Reserve() {
    // The log keeps its records' storage from here on, so plays in a running level allocate nothing.
    if (m_Records.capacity() < kMaxRecords) {
        m_Records.reserve(kMaxRecords);
        m_SpareRecords.reserve(kMaxRecords);
        while (m_SpareRecords.size() + m_Records.size() < kMaxRecords) {
            AudioPlayRecord r;
            r.source.reserve(64);
            r.clip.reserve(48);
            r.room.reserve(24);
            m_SpareRecords.push_back(std::move(r));
        }
    }
    m_Voices.reserve(size_t(m_VoiceLimit) + 8);
    m_OneShotScales.reserve(64);
}

AudioBackend& Audio::Backend() {
    if (!m_Backend) OpenBackend();
    return *m_Backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (AudioSource* s : m_Sources) s->Stop();
    m_Voices.clear();
    m_OneShotScales.clear();
    m_Backend = std::move(backend);
    if (!m_Backend) return;
    m_Backend->SetDopplerFactor(m_Doppler);
    m_RoomSent = false;
    Reserve();
}

const char* Audio::BackendName() {
    return Backend().Name();
}

void Audio::SetMasterVolume(float v) {
    m_Mixer.SetMaster(Finite(v, 1));
}

void Audio::SetGroupVolume(AudioGroup group, float v) {
    m_Mixer.SetGroup(group, v);
}

void Audio::SetDopplerFactor(float f) {
    m_Doppler = std::clamp(Finite(f, 0), 0.0f, 10.0f);
    if (m_Backend) m_Backend->SetDopplerFactor(m_Doppler);
}

void Audio::SetHeadphones(bool on) {
    if (g_HeadphonesChosen)
        g_HeadphonesWanted = on;
    else
        Settings::SetInt(kHeadphonesSetting, on ? 1 : 0);
    if (!m_Backend) return;  // read when the device opens
    const bool hrtf = m_Backend->SetHeadphones(on);
    if (on && !hrtf && std::string_view(m_Backend->Name()) == "openal")
        Log::Warning("Audio: headphones chosen but the device has no HRTF; sounds are panned");
}

void Audio::SetVoiceLimit(int n) {
    m_VoiceLimit = std::max(n, 1);
    m_Voices.reserve(size_t(m_VoiceLimit) + 8);
}

void Audio::ForgetVoice(std::uint32_t voice) {
    for (size_t i = 0; i < m_Voices.size(); ++i)
        if (m_Voices[i].id == voice) {
            m_Voices.erase(m_Voices.begin() + long(i));
            break;
        }
    const auto shot = std::lower_bound(m_OneShotScales.begin(), m_OneShotScales.end(), voice,
                                       [](const OneShotScale& o, std::uint32_t v) { return o.voice < v; });
    if (shot != m_OneShotScales.end() && shot->voice == voice) m_OneShotScales.erase(shot);
}

void Audio::StopVoice(std::uint32_t voice) {
    if (m_Backend) m_Backend->Stop(voice);
    ForgetVoice(voice);
}

bool Audio::MakeRoomFor(int priority) {
    if (int(m_Voices.size()) < m_VoiceLimit) return true;
    Voice* victim = nullptr;
    for (Voice& v : m_Voices)
        if (!victim || v.priority > victim->priority ||
            (v.priority == victim->priority && v.serial < victim->serial))
            victim = &v;
    if (!victim || victim->priority < priority) {
        if (!m_WarnedVoiceLimit)
            Log::Warning("Audio: {} voices are sounding; a less important sound was not started",
                         m_VoiceLimit);
        m_WarnedVoiceLimit = true;
        return false;
    }
    const std::uint32_t id = victim->id;
    AudioSource* owner = victim->source;
    StopVoice(id);
    if (owner) owner->ForgetVoice(id);
    return true;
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
    for (Voice& v : m_Voices)
        if (v.source == &s) v.source = nullptr;
}

void Audio::AddListener(AudioListener& l) {
    if (std::find(m_Listeners.begin(), m_Listeners.end(), &l) == m_Listeners.end()) m_Listeners.push_back(&l);
}

void Audio::RemoveListener(AudioListener& l) {
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), &l), m_Listeners.end());
}

void Audio::AddZone(ReverbZone& z) {
    if (std::find(m_Zones.begin(), m_Zones.end(), &z) == m_Zones.end()) m_Zones.push_back(&z);
}

void Audio::RemoveZone(ReverbZone& z) {
    m_Zones.erase(std::remove(m_Zones.begin(), m_Zones.end(), &z), m_Zones.end());
    if (m_StrongestZone == &z) m_StrongestZone = nullptr;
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
    // further fall beyond maxDistance. OpenAL's inverse-distance-clamped model gives
    // ref / (ref + rolloff × (d − ref)) with d clamped to [ref, max]: with ref = minDistance,
    // max = maxDistance and a roll-off factor of 1 that is the same curve, so fully positional
    // sources are left to the device. Where the two part: OpenAL knows no blend between flat and
    // positional (its roll-off factor would bend the curve rather than mix the two gains), so a
    // partly positional source gets this gain and a blended direction from us instead; and the
    // room's echo does not fade with distance (room roll-off 0), as the engine's rooms belong to
    // the listener.
    const float minD = std::max(Finite(s.minDistance, 1), 0.01f);
    const float maxD = std::max(Finite(s.maxDistance, 500), minD);
    const float rolloff = minD / std::clamp(distance, minD, maxD);
    // The group's volume rides on the source; the master volume is the listener's on a device.
    const float muted = (s.mute ? 0.0f : 1.0f) * m_Mixer.Group(s.group);
    m.gain = muted * volume * (1 - blend + blend * rolloff) * m_Mixer.Master();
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

    m.referenceDistance = minD;
    m.maxDistance = maxD;
    m.position = position;
    m.worldSpace = blend >= 1;
    if (m_Doppler > 0) m.velocity = s.Velocity();
    if (m.worldSpace) {
        m.sourceGain = muted * volume;
    } else {
        // OpenAL has no blend between flat and positional: the engine's own gain, and the blended
        // direction a metre away in listener space with the device's roll-off off.
        m.sourceGain = muted * volume * (1 - blend + blend * rolloff);
        m.relativePosition = blend > 0 ? m.listenerOffset : Vector3(0);
    }
    m.spatialize = s.spatialize;
    m.priority = std::clamp(s.priority, 0, 256);
    m.reverbSend = !s.bypassReverbZones && !s.bypassEffects && blend > 0;
    if (!s.bypassEffects) m_Occlusion.Filter(s.OcclusionValue(), &m.directGain, &m.directGainHF);
    return m;
}

void Audio::Record(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    if (m_Records.size() >= kMaxRecords) {
        const size_t drop = kMaxRecords / 4;
        for (size_t i = 0; i < drop; ++i) m_SpareRecords.push_back(std::move(m_Records[i]));
        m_Records.erase(m_Records.begin(), m_Records.begin() + long(drop));
    }
    if (m_SpareRecords.empty()) m_SpareRecords.emplace_back();
    m_Records.push_back(std::move(m_SpareRecords.back()));
    m_SpareRecords.pop_back();
    AudioPlayRecord& r = m_Records.back();
    r.source.clear();
    if (source.HasOwner()) WritePath(r.source, &source.gameObject());
    r.clip.assign(clip.AssetPath());
    r.volume = source.volume * volumeScale;
    r.pitch = source.pitch;
    r.position = source.HasOwner() ? source.transform().Position() : Vector3(0);
    r.spatialBlend = source.spatialBlend;
    r.time = Time::Now();
    r.oneShot = oneShot;
    r.loop = !oneShot && source.loop;
    r.muted = source.mute;
    r.streamed = clip.Streamed();
    r.dropped = false;
    r.priority = source.priority;
    r.occlusion = source.OcclusionValue();
    r.room.clear();
    if (m_StrongestZone && m_StrongestZone->HasOwner()) r.room.assign(m_StrongestZone->gameObject().Name());
    r.reverb = source.bypassReverbZones || source.spatialBlend <= 0 ? 0.0f : m_RoomAmount;
}

std::uint32_t Audio::StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                                float volumeScale, bool oneShot) {
    if (!clip) return 0;
    AudioBackend& backend = Backend();
    if (m_Occlusion.Enabled() && source.spatialBlend > 0 && source.HasOwner()) {
        const AudioListener* l = ActiveListener();
        m_Occlusion.Prime(source, l ? l->transform().Position() : Vector3(0));
    }
    Record(source, *clip, volumeScale, oneShot);
    if (!MakeRoomFor(source.priority)) {
        m_Records.back().dropped = true;
        return 0;
    }
    const std::uint32_t id = m_NextVoice++;
    if (!backend.Start(id, clip, MixFor(source, volumeScale), !oneShot && source.loop, oneShot)) return 0;
    if (oneShot) m_OneShotScales.push_back({id, volumeScale});
    m_Voices.push_back({id, &source, source.priority, ++m_VoiceSerial});
    return id;
}

void Audio::RefreshVoices(AudioSource& s) {
    if (!m_Backend) return;
    const auto& shots = s.OneShotVoices();
    if (!s.MainVoice() && shots.empty()) return;
    // The source's mix is worked out once; a one-shot's own scale only multiplies its gains.
    const VoiceMix mix = MixFor(s, 1);
    if (s.MainVoice()) m_Backend->Update(s.MainVoice(), mix);
    for (std::uint32_t v : shots) {
        VoiceMix scaled = mix;
        const float scale = std::max(Finite(OneShotScaleOf(v), 0), 0.0f);
        scaled.gain *= scale;
        scaled.sourceGain *= scale;
        m_Backend->Update(v, scaled);
    }
}

// Voice ids only grow, so the list stays in id order.
float Audio::OneShotScaleOf(std::uint32_t voice) const {
    const auto it = std::lower_bound(m_OneShotScales.begin(), m_OneShotScales.end(), voice,
                                     [](const OneShotScale& o, std::uint32_t v) { return o.voice < v; });
    return it != m_OneShotScales.end() && it->voice == voice ? it->scale : 1.0f;
}

void Audio::UpdateListener(float dt) {
    ListenerState l;
    l.gain = m_Mixer.Master();
    if (AudioListener* al = ActiveListener()) {
        const Transform& t = al->transform();
        l.position = t.Position();
        l.forward = t.Forward();
        l.up = t.Up();
    }
    if (m_Doppler > 0 && m_HaveListenerPosition && dt > 0)
        l.velocity = (l.position - m_ListenerPosition) / dt;
    m_ListenerPosition = l.position;
    m_HaveListenerPosition = true;
    if (m_Backend) m_Backend->SetListener(l);
}

void Audio::UpdateRooms() {
    // Every zone near the listener counts by its weight; the mix of their rooms is heard as much
    // as the weights add up to (fading to dry away from every room).
    float total = 0, strongest = 0;
    const ReverbZone* best = nullptr;
    ReverbProperties sum;
    for (const ReverbZone* z : m_Zones) {
        const float w = z->IsActiveAndEnabled() ? z->Weight(m_ListenerPosition) : 0.0f;
        if (w <= 0) continue;
        sum = total <= 0 ? z->Properties() : sum.Lerp(z->Properties(), w / (total + w));
        total += w;
        if (w > strongest) {
            strongest = w;
            best = z;
        }
    }
    m_StrongestZone = best;
    const float amount = m_RoomsEnabled ? std::min(total, 1.0f) : 0.0f;
    if (best) m_Room = sum;
    if (!m_Backend) return;
    if (!m_RoomSent || amount != m_RoomAmount || amount > 0) m_Backend->SetReverb(m_Room, amount);
    m_RoomSent = true;
    m_RoomAmount = amount;
}

void Audio::Animate(float dt) {
    if (!m_Backend) return;  // nothing has played yet
    UpdateListener(dt);
    UpdateRooms();
    m_Occlusion.BeginFrame(m_ListenerPosition);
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
        const bool sounding = s->MainVoice() || !shots.empty();
        if (sounding) m_Occlusion.Update(*s, dt);
        if (m_Doppler > 0) s->TrackMotion(dt);
        RefreshVoices(*s);
        if (s->DestroyWhenDone() && !s->IsPlaying() && !s->IsPaused() && s->HasOwner())
            Destroy(&s->gameObject());
    }
    // Voices that ended by themselves leave the count (paused ones keep their place).
    for (size_t i = 0; i < m_Voices.size();) {
        const Voice& v = m_Voices[i];
        const bool paused = v.source && v.source->IsPaused();
        if (paused || m_Backend->IsPlaying(v.id)) {
            ++i;
            continue;
        }
        m_Voices.erase(m_Voices.begin() + long(i));
    }
    m_Backend->EndFrame();
}

}  // namespace eng
