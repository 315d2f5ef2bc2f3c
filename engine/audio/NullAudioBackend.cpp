/*
 * Stands in for a sound device by computing from game time how far each voice has got. Each voice
 * stores a clip position and the moment it was valid, and Elapsed extrapolates from that pair at
 * the current pitch. Whatever changes the rate of progress first moves the pair to the present, so
 * time already played keeps its old rate. EndFrame drops the voices that have run out.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Time.h"

namespace eng {

// The list is kept in id order (the engine hands out growing ids), so a voice is found by halving.
std::vector<NullAudioBackend::Voice>::const_iterator NullAudioBackend::Slot(std::uint32_t voice) const {
    return std::lower_bound(m_Voices.begin(), m_Voices.end(), voice,
                            [](const Voice& v, std::uint32_t id) { return v.id < id; });
}

NullAudioBackend::Voice* NullAudioBackend::Find(std::uint32_t voice) {
    return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

const NullAudioBackend::Voice* NullAudioBackend::Find(std::uint32_t voice) const {
    const auto it = Slot(voice);
    return it != m_Voices.end() && it->id == voice ? &*it : nullptr;
}

bool NullAudioBackend::Start(std::uint32_t voice, const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix,
                             bool loop, bool /*oneShot*/) {
    if (!clip) return false;
    Voice v;
    v.id = voice;
    v.mix = mix;
    v.length = clip->Length();
    v.anchor = Time::Now();
    v.pitch = mix.pitch;
    v.loop = loop;
    // A reused id overwrites its entry; a new one is inserted at its sorted place, which Slot's
    // binary search depends on.
    if (Voice* old = Find(voice))
        *old = v;
    else
        m_Voices.insert(m_Voices.begin() + (Slot(voice) - m_Voices.cbegin()), v);
    return true;
}

void NullAudioBackend::Stop(std::uint32_t voice) {
    const auto it = Slot(voice);
    if (it != m_Voices.end() && it->id == voice) m_Voices.erase(it);
}

double NullAudioBackend::Elapsed(const Voice& v) const {
    if (v.paused) return v.offset;
    // Started at time 10 with pitch 2, a voice is at 6 clip seconds at time 13. If the pitch then
    // becomes 1, offset is 6 and anchor 13, giving 7 at time 14.
    return v.offset + (double(Time::Now()) - v.anchor) * v.pitch;
}

void NullAudioBackend::SetPaused(std::uint32_t voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->paused == paused) return;
    // Elapsed depends on `paused`, so the position must be taken before the flag changes. On
    // resuming it returns the frozen offset, and the new anchor leaves the pause out.
    v->offset = Elapsed(*v);
    v->anchor = Time::Now();
    v->paused = paused;
}

void NullAudioBackend::SetLoop(std::uint32_t voice, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    // Keep the position within the clip so that ending the loop lets the current pass finish.
    if (v->loop && !loop && v->length > 0) {
        // With a 2 second clip and 7 seconds elapsed this leaves 1, so one more second plays; an
        // unwrapped 7 would count as finished at once.
        v->offset = std::fmod(Elapsed(*v), double(v->length));
        v->anchor = Time::Now();
    }
    v->loop = loop;
}

void NullAudioBackend::Update(std::uint32_t voice, const VoiceMix& mix) {
    Voice* v = Find(voice);
    if (!v) return;
    v->mix = mix;
    if (v->pitch == mix.pitch) return;
    v->offset = Elapsed(*v);
    v->anchor = Time::Now();
    v->pitch = mix.pitch;
}

bool NullAudioBackend::IsPlaying(std::uint32_t voice) const {
    const Voice* v = Find(voice);
    if (!v || v->paused) return false;
    // A small margin absorbs float rounding of frame times that sum exactly to the length.
    return v->loop || Elapsed(*v) < double(v->length) - 1e-6;
}

float NullAudioBackend::Position(std::uint32_t voice) const {
    const Voice* v = Find(voice);
    if (!v) return 0;
    const double e = Elapsed(*v);
    // Also keeps fmod from dividing by a zero length.
    if (v->length <= 0) return 0;
    if (v->loop) return float(std::fmod(e, double(v->length)));
    return float(std::min(e, double(v->length)));
}

void NullAudioBackend::EndFrame() {
    // Uses the same end test as IsPlaying, but paused voices stay so they can resume. remove_if
    // keeps the order of the rest, so the list remains sorted.
    m_Voices.erase(std::remove_if(m_Voices.begin(), m_Voices.end(),
                                  [this](const Voice& v) {
                                      return !v.paused && !v.loop && Elapsed(v) >= double(v.length) - 1e-6;
                                  }),
                   m_Voices.end());
}

void NullAudioBackend::SetReverb(const ReverbProperties& room, float amount) {
    m_Room = room;
    m_RoomAmount = amount;
}

const VoiceMix* NullAudioBackend::MixOf(std::uint32_t voice) const {
    const Voice* v = Find(voice);
    return v ? &v->mix : nullptr;
}

}  // namespace eng
