/*
 * Plays a sound and a set of particle systems on one pooled object, then hands that object back to
 * its pool. Init must prepare the object before Play does anything. OnCreate rebinds a copy of a
 * prepared object to its own components. Play sets a deadline when a release delay is given, and
 * OnUpdate performs the release once it has passed.
 */
#include "game/world/SurfaceEffect.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "game/world/PoolableObject.h"
#include "game/world/PoolingManager.h"

namespace Tavrin {

void SurfaceEffect::Describe(eng::TypeBuilder<SurfaceEffect>& d) {
    d.Field("m_Audio", &SurfaceEffect::m_Audio);
    d.Field("m_Particles", &SurfaceEffect::m_Particles);
    d.Field("m_AudioSource", &SurfaceEffect::m_AudioSource);
    d.Field("m_Initialized", &SurfaceEffect::m_Initialized);
}

// Copies of a prepared template are prepared too; their references point into the copy.
SurfaceEffect::SurfaceEffect(const SurfaceEffect& other)
    : eng::Component(other),
      m_Audio(other.m_Audio),
      m_Particles(other.m_Particles),
      m_AudioSource(other.m_AudioSource),
      m_Initialized(other.m_Initialized),
      m_ReleaseDelay(other.m_ReleaseDelay) {}

void SurfaceEffect::Init(const SoundPlayer& audioEffect, eng::GameObject* visualEffect,
                         bool spatializeAudio) {
    // A second call is ignored, sound included; it would otherwise add another audio source and
    // another set of particles.
    if (m_Initialized) return;
    m_Audio = audioEffect;
    auto& source = gameObject().AddComponent<eng::AudioSource>();
    source.spatialBlend = 1;
    source.spatialize = spatializeAudio;
    source.playOnAwake = false;
    // Room for a few overlapping plays; pooled copies inherit it.
    source.OneShotVoices().reserve(4);
    m_AudioSource = &source;
    if (visualEffect) {
        // The visual becomes a child of this object first, so that the search below finds its
        // particle systems. Without a visual the list stays empty and the effect is sound only.
        eng::Instantiate(*visualEffect, transform().Position(), transform().Rotation(), &gameObject());
        for (eng::ParticleSystem* p : gameObject().GetComponentsInChildren<eng::ParticleSystem>(true))
            m_Particles.emplace_back(p);
    }
    m_Initialized = true;
}

void SurfaceEffect::Play(float audioVolume) {
    if (!m_Initialized) {
        eng::Log::Warning("Trying to play a surface effect, but it's not initialized!");
        return;
    }
    if (m_Audio.ClipCount() > 0)
        m_Audio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), audioVolume);
    // Each system was collected, so none is asked to look for its children again.
    for (auto& p : m_Particles)
        if (p) p->Play(false);
    // Playing again before the deadline moves it: with a delay of 5, plays at 10 and 12 release
    // the object at 17, not at 15.
    if (m_ReleaseDelay > 0) {
        m_ReleasePending = true;
        m_ReleaseTime = eng::Time::Now() + m_ReleaseDelay;
    }
}

// A pooled copy finds its own source and particles (the copied references may name the original's).
void SurfaceEffect::OnCreate() {
    if (!m_Initialized) return;
    if (m_AudioSource && &m_AudioSource->gameObject() == &gameObject()) return;  // already its own
    m_AudioSource = gameObject().GetComponent<eng::AudioSource>();
    // The copied list must go first, or this copy would also drive the original's particles.
    m_Particles.clear();
    for (eng::ParticleSystem* p : gameObject().GetComponentsInChildren<eng::ParticleSystem>(true))
        m_Particles.emplace_back(p);
}

const std::string& SurfaceEffect::LastClip() const {
    static const std::string none;
    const int i = m_Audio.m_LastClipPlayed;
    // An index outside the clip list or an empty slot gives the static empty string, so the
    // returned reference is valid in either case.
    if (i < 0 || i >= m_Audio.m_Clips.Length() || !m_Audio.m_Clips[i]) return none;
    return m_Audio.m_Clips[i]->AssetPath();
}

void SurfaceEffect::OnUpdate() {
    if (!m_ReleasePending || eng::Time::Now() < m_ReleaseTime) return;
    // Cleared before the release, so it is tried once per play. Without a pooling manager or a
    // PoolableObject the object simply stays where it is.
    m_ReleasePending = false;
    PoolingManager* pools = PoolingManager::Instance();
    PoolableObject* poolable = gameObject().GetComponent<PoolableObject>();
    if (pools && poolable) pools->ReleaseObject(poolable);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::SurfaceEffect, "Tavrin::SurfaceEffect");
