/*
 * Plays one clip from a list at a random volume, on a given source, through AudioUtils, or at a
 * point in the world. Each play method returns early on an empty list, picks a clip through
 * SelectClip and scales GetVolume by the caller's volume. They share m_LastClipPlayed, which
 * carries the last choice into the next selection.
 */
#include "game/core/SoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/core/AudioUtils.h"

namespace Tavrin {

void SoundPlayer::Describe(eng::TypeBuilder<SoundPlayer>& d) {
    d.Field("m_Clips", &SoundPlayer::m_Clips);
    d.Field("m_VolumeRange", &SoundPlayer::m_VolumeRange);
    d.Field("m_PitchRange", &SoundPlayer::m_PitchRange);
    d.Field("m_VolumeMultiplier", &SoundPlayer::m_VolumeMultiplier);
    d.Field("m_LastClipPlayed", &SoundPlayer::m_LastClipPlayed);
}

// Precondition: the list is not empty, since callers dereference the result unchecked. Select
// works on a local copy of the last index, and its new value is stored back for the next call.
const std::shared_ptr<eng::AudioClip>* SoundPlayer::SelectClip(ItemSelection::Method method) {
    int last = m_LastClipPlayed;
    const auto* clip = ItemSelection::Select(m_Clips.List(), last, method);
    m_LastClipPlayed = last;
    return clip;
}

// Draws anew on each call, so two calls differ. With the default range and multiplier, a caller
// volume of 0.5 ends up between 0.25 and 0.375.
float SoundPlayer::GetVolume() const {
    return eng::Random::Range(m_VolumeRange.x, m_VolumeRange.y) * m_VolumeMultiplier;
}

void SoundPlayer::Play(ItemSelection::Method selectionMethod, eng::AudioSource* source, float volume) {
    if (!source || m_Clips.Count() == 0) return;
    // An index outside the list, such as the initial -1 or one left over from a longer list,
    // becomes the last one: with 3 clips, -1 turns into 2.
    if (m_LastClipPlayed < 0 || m_LastClipPlayed >= m_Clips.Count()) m_LastClipPlayed = m_Clips.Count() - 1;
    const auto* clip = SelectClip(selectionMethod);
    const float v = GetVolume() * volume;
    source->SetPitch(eng::Random::Range(m_PitchRange.x, m_PitchRange.y));
    source->PlayOneShot(*clip, v);
}

void SoundPlayer::Play2D(ItemSelection::Method selectionMethod, float volume) {
    if (m_Clips.Count() == 0) return;
    const auto* clip = SelectClip(selectionMethod);
    const float v = GetVolume() * volume;
    // Without an AudioUtils instance nothing sounds, but the selection above has already moved
    // m_LastClipPlayed on.
    if (AudioUtils* utils = AudioUtils::Instance()) utils->Play2D(*clip, v);
}

void SoundPlayer::PlayAtPosition(ItemSelection::Method selectionMethod, eng::Vector3 position, float volume) {
    if (m_Clips.Count() == 0) return;
    const auto* clip = SelectClip(selectionMethod);
    eng::AudioSource::PlayClipAtPoint(*clip, position, GetVolume() * volume);
}

}  // namespace Tavrin
