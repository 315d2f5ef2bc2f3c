#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/core/Time.h"

namespace eng {

bool NullAudioBackend::Start(std::uint32_t voice, const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix,
                             bool loop, bool /*oneShot*/) {
    if (!clip) return false;
    Voice v;
    v.length = clip->Length();
    v.anchor = Time::Now();
    v.pitch = mix.pitch;
    v.loop = loop;
    if (auto it = m_Voices.find(voice); it != m_Voices.end()) {
        it->second = v;
    } else if (!m_FreeVoices.empty()) {
        auto node = std::move(m_FreeVoices.back());
        m_FreeVoices.pop_back();
        node.key() = voice;
        node.mapped() = v;
        m_Voices.insert(std::move(node));
    } else {
        m_Voices.emplace(voice, v);
    }
    return true;
}

void NullAudioBackend::Release(std::unordered_map<std::uint32_t, Voice>::iterator it) {
    m_FreeVoices.push_back(m_Voices.extract(it));
}

void NullAudioBackend::Stop(std::uint32_t voice) {
    if (auto it = m_Voices.find(voice); it != m_Voices.end()) Release(it);
}

double NullAudioBackend::Elapsed(const Voice& v) const {
    if (v.paused) return v.offset;
    return v.offset + (double(Time::Now()) - v.anchor) * v.pitch;
}

void NullAudioBackend::SetPaused(std::uint32_t voice, bool paused) {
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end() || it->second.paused == paused) return;
    Voice& v = it->second;
    v.offset = Elapsed(v);
    v.anchor = Time::Now();
    v.paused = paused;
}

void NullAudioBackend::SetLoop(std::uint32_t voice, bool loop) {
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end()) return;
    Voice& v = it->second;
    // Keep the position within the clip so that ending the loop lets the current pass finish.
    if (v.loop && !loop && v.length > 0) {
        v.offset = std::fmod(Elapsed(v), double(v.length));
        v.anchor = Time::Now();
    }
    v.loop = loop;
}

void NullAudioBackend::Update(std::uint32_t voice, const VoiceMix& mix) {
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end() || it->second.pitch == mix.pitch) return;
    Voice& v = it->second;
    v.offset = Elapsed(v);
    v.anchor = Time::Now();
    v.pitch = mix.pitch;
}

bool NullAudioBackend::IsPlaying(std::uint32_t voice) const {
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end()) return false;
    const Voice& v = it->second;
    if (v.paused) return false;
    // A small margin absorbs float rounding of frame times that sum exactly to the length.
    return v.loop || Elapsed(v) < double(v.length) - 1e-6;
}

float NullAudioBackend::Position(std::uint32_t voice) const {
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end()) return 0;
    const Voice& v = it->second;
    const double e = Elapsed(v);
    if (v.length <= 0) return 0;
    if (v.loop) return float(std::fmod(e, double(v.length)));
    return float(std::min(e, double(v.length)));
}

void NullAudioBackend::EndFrame() {
    for (auto it = m_Voices.begin(); it != m_Voices.end();) {
        const Voice& v = it->second;
        if (!v.paused && !v.loop && Elapsed(v) >= double(v.length) - 1e-6)
            Release(it++);
        else
            ++it;
    }
}

}  // namespace eng
