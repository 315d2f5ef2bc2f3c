/*
 * Plays flat sounds through one scene source and builds new sound sources on objects of their own.
 * Play2D depends on the described m_2DAudioSource field being set, while CreateSoundSource is
 * static and needs no instance.
 */
#include "game/core/AudioUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"

namespace Tavrin {

void AudioUtils::Describe(eng::TypeBuilder<AudioUtils>& d) {
    d.Field("m_2DAudioSource", &AudioUtils::m_2DAudioSource);
}

void AudioUtils::Play2D(const std::shared_ptr<eng::AudioClip>& clip, float volume) {
    if (eng::AudioSource* source = m_2DAudioSource.get()) source->PlayOneShot(clip, volume);
}

eng::AudioSource* AudioUtils::CreateSoundSource(const std::string& name, eng::Transform* parent,
                                                eng::Vector3 localPosition, bool is2D, float startVolume,
                                                float minDistance) {
    // A null parent is allowed and is passed on as null, with no object to attach to.
    eng::GameObject& object = eng::CreateObject(name, parent ? &parent->gameObject() : nullptr);
    // Local, so the position counts from the parent and not from the world origin.
    object.transform().SetLocalPosition(localPosition);
    auto& source = object.AddComponent<eng::AudioSource>();
    source.SetVolume(startVolume);
    source.SetSpatialBlend(is2D ? 0.0f : 1.0f);
    source.SetMinDistance(minDistance);
    // Nothing here keeps this pointer; Play2D goes on using its own source.
    return &source;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::AudioUtils, "Tavrin::AudioUtils");
