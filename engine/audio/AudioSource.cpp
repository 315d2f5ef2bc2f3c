/*
 * Plays one main clip and overlapping one-shots for a scene object. The source holds only voice
 * numbers: Audio starts and stops the voices, and the backend answers for their state. Play
 * replaces the main voice, PlayOneShot adds to a list, and StopVoices and ForgetVoice drop the
 * numbers again. One pause flag covers all voices of the source. Enabling registers the source
 * with Audio; disabling or destroying it stops its voices and unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"

namespace eng {
namespace {
// Gives null instead of insisting on an engine, since setters and the destructor may run when
// there is none.
Audio* LiveAudio() {
    Engine* e = Engine::Current();
    return e ? e->FindSubsystem<Audio>() : nullptr;
}

// Queries never open a device: with no backend yet, nothing is sounding.
AudioBackend* OpenedBackend() {
    Audio* a = LiveAudio();
    return a ? a->OpenedBackend() : nullptr;
}

// A clip already owned by a shared pointer is returned as it is, without copying its samples. The
// const_cast is needed because voices take a pointer to a non-const clip.
std::shared_ptr<AudioClip> Shared(const AudioClip& c) {
    if (auto p = const_cast<AudioClip&>(c).weak_from_this().lock()) return p;
    // A clip that no shared pointer owns (made on the stack): play a copy.
    return std::make_shared<AudioClip>(c);
}
}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("priority", &AudioSource::priority)
        .Field("spatialize", &AudioSource::spatialize)
        .Field("bypassEffects", &AudioSource::bypassEffects)
        .Field("bypassListenerEffects", &AudioSource::bypassListenerEffects)
        .Field("bypassReverbZones", &AudioSource::bypassReverbZones)
        .Field("group", &AudioSource::group);
    // Read-only views for the console; writes are ignored.
    d.Property<bool>(
        "isPlaying", [](const AudioSource& s) { return s.IsPlaying(); }, [](AudioSource&, bool) {});
    d.Property<float>(
        "time", [](const AudioSource& s) { return s.Time(); }, [](AudioSource&, float) {});
    d.Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

ENG_REGISTER_TYPE(AudioSource, "eng::AudioSource");

// Copies the settings only. Voice numbers, the pause flag and the registration stay behind, so the
// copy starts silent and cannot stop the original's voices. A new setting has to be added to this
// list by hand, or copies will lose it.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      priority(other.priority),
      spatialize(other.spatialize),
      bypassEffects(other.bypassEffects),
      bypassListenerEffects(other.bypassListenerEffects),
      bypassReverbZones(other.bypassReverbZones),
      group(other.group) {
    // Copies keep the room the original made for overlapping one-shots (pooled effects play
    // without growing it).
    m_OneShots.reserve(other.m_OneShots.capacity());
}

AudioSource::~AudioSource() {
    StopVoices();
    // OnDisable and OnDestroy clear the flag, so a source that went through them is not
    // unregistered again here.
    if (m_Registered)
        if (Audio* a = LiveAudio()) a->Unregister(*this);
}

// The field is set before the refresh, because RefreshVoices receives just the source and has to
// find the new value there. The setters down to SetMute follow the same order.
void AudioSource::SetVolume(float v) {
    volume = v;
    if (Audio* a = LiveAudio()) a->RefreshVoices(*this);
}

void AudioSource::SetPitch(float p) {
    pitch = p;
    if (Audio* a = LiveAudio()) a->RefreshVoices(*this);
}

void AudioSource::SetSpatialBlend(float b) {
    spatialBlend = b;
    if (Audio* a = LiveAudio()) a->RefreshVoices(*this);
}

void AudioSource::SetMinDistance(float d) {
    minDistance = d;
    if (Audio* a = LiveAudio()) a->RefreshVoices(*this);
}

void AudioSource::SetMaxDistance(float d) {
    maxDistance = d;
    if (Audio* a = LiveAudio()) a->RefreshVoices(*this);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (Audio* a = LiveAudio()) a->RefreshVoices(*this);
}

void AudioSource::SetLoop(bool l) {
    loop = l;
    // Changes the main voice alone; one-shots are left as they are. With no main voice, only the
    // field changes.
    if (AudioBackend* b = m_Main ? OpenedBackend() : nullptr) b->SetLoop(m_Main, l);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("{}: the audio source has no clip to play", HasOwner() ? gameObject().Path() : Name());
        return;
    }
    if (!HasOwner() || !IsActiveAndEnabled() || !Engine::Current()) {
        Log::Warning("{}: cannot play a disabled audio source", HasOwner() ? gameObject().Path() : Name());
        return;
    }
    Audio& audio = Audio::Current();
    // The flag covers the whole source: left set, it would make IsPlaying answer false and Pause
    // do nothing while the new voice sounds.
    if (m_Paused) UnPause();  // paused one-shots carry on with the restarted clip
    // The old voice must stop before its number is overwritten, or this source could no longer
    // reach it.
    if (m_Main) audio.StopVoice(m_Main);
    m_Main = audio.StartVoice(*this, clip, 1, false);
}

void AudioSource::StopVoices() {
    Audio* a = LiveAudio();
    if (a) {
        if (m_Main) a->StopVoice(m_Main);
        for (std::uint32_t v : m_OneShots) a->StopVoice(v);
    }
    // The numbers are cleared even when there is no audio subsystem left to stop them.
    m_Main = 0;
    m_OneShots.clear();
    m_Paused = false;
}

// Drops a voice number without stopping the voice; a number the source does not hold changes
// nothing. Forgetting 7 in {5, 7, 9} leaves {5, 9}.
void AudioSource::ForgetVoice(std::uint32_t voice) {
    if (m_Main == voice) m_Main = 0;
    for (size_t i = 0; i < m_OneShots.size(); ++i)
        if (m_OneShots[i] == voice) {
            m_OneShots.erase(m_OneShots.begin() + long(i));
            break;
        }
}

void AudioSource::TrackMotion(float dt) {
    if (!HasOwner()) return;
    const Vector3 p = transform().Position();
    // Speed comes from the change in position: 0.5 units in 0.1 seconds gives 5 units per second.
    // The first call has no earlier position and gives zero, as does a dt of 0.
    m_Velocity = m_HaveLastPosition && dt > 0 ? (p - m_LastPosition) / dt : Vector3(0);
    m_LastPosition = p;
    m_HaveLastPosition = true;
}

void AudioSource::Stop() {
    StopVoices();
}

void AudioSource::Pause() {
    AudioBackend* b = OpenedBackend();
    // A silent source is not marked as paused, so the flag is set only when there is a voice to
    // resume.
    if (!b || m_Paused || !IsPlaying()) return;
    if (m_Main) b->SetPaused(m_Main, true);
    for (std::uint32_t v : m_OneShots) b->SetPaused(v, true);
    m_Paused = true;
}

void AudioSource::UnPause() {
    AudioBackend* b = OpenedBackend();
    if (!b || !m_Paused) return;
    if (m_Main) b->SetPaused(m_Main, false);
    for (std::uint32_t v : m_OneShots) b->SetPaused(v, false);
    m_Paused = false;
}

bool AudioSource::IsPlaying() const {
    AudioBackend* b = OpenedBackend();
    // A paused source reports false although it still holds its voices, so false alone does not
    // mean that the sound has ended.
    if (!b || m_Paused) return false;
    // Holding a number is not enough, since a voice may have ended before it is forgotten; the
    // backend decides.
    if (m_Main && b->IsPlaying(m_Main)) return true;
    for (std::uint32_t v : m_OneShots)
        if (b->IsPlaying(v)) return true;
    return false;
}

// Follows the main voice only; one-shots have no part in it, and without a main voice the result
// is 0.
float AudioSource::Time() const {
    AudioBackend* b = OpenedBackend();
    return b && m_Main ? b->Position(m_Main) : 0.0f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c) {
        Log::Warning("{}: a one-shot was asked for without a clip",
                     HasOwner() ? gameObject().Path() : Name());
        return;
    }
    if (!HasOwner() || !IsActiveAndEnabled() || !Engine::Current()) {
        Log::Warning("{}: cannot play a disabled audio source", HasOwner() ? gameObject().Path() : Name());
        return;
    }
    if (m_Paused) UnPause();  // a new sound on a paused source wakes it
    // A result of 0 means that no voice started, so it is not stored. Voices already sounding are
    // not stopped.
    if (const std::uint32_t v = Audio::Current().StartVoice(*this, c, volumeScale, true))
        m_OneShots.push_back(v);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    PlayOneShot(Shared(c), volumeScale);
}

GameObject* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, Vector3 position,
                                         float volume) {
    // Returns null without a log message when the clip, the engine or an active scene is missing.
    if (!c || !Engine::Current() || !Engine::Get().Scenes().Active()) return nullptr;
    GameObject& go = CreateObject("One shot audio");
    go.transform().SetPosition(position);
    auto& s = go.AddComponent<AudioSource>();
    // OnEnable starts nothing without a clip, so even if adding the component enables it at once,
    // the sound begins only at Play below, with its volume and blend already set.
    s.clip = c;
    s.volume = volume;
    s.spatialBlend = 1;
    s.playOnAwake = false;
    s.SetDestroyWhenDone(true);
    s.Play();
    return &go;
}

GameObject* AudioSource::PlayClipAtPoint(const AudioClip& c, Vector3 position, float volume) {
    return PlayClipAtPoint(Shared(c), position, volume);
}

void AudioSource::OnEnable() {
    // Room for a few overlapping one-shots from the start, so playing them allocates nothing.
    if (m_OneShots.capacity() < 4) m_OneShots.reserve(4);
    if (Engine::Current()) {
        // Registration comes before Play, so Audio knows the source by the time it starts a voice
        // for it.
        Audio::Current().Register(*this);
        m_Registered = true;
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Voices stop while the source is still registered; clearing the flag afterwards keeps the
    // destructor from unregistering it again.
    StopVoices();
    if (Audio* a = LiveAudio()) a->Unregister(*this);
    m_Registered = false;
}

void AudioSource::OnDestroy() {
    // If OnDisable ran earlier, the numbers are already cleared and this stops nothing further.
    StopVoices();
    if (Audio* a = LiveAudio()) a->Unregister(*this);
    m_Registered = false;
}

}  // namespace eng
