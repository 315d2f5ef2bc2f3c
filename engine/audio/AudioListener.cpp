/*
 * Connects listener components and the static master volume to the engine's audio subsystem:
 * enabling adds a listener, disabling removes it. Without an engine, volume reads give 1 and
 * writes are dropped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void AudioListener::Describe(TypeBuilder<AudioListener>& /*d*/) {}

ENG_REGISTER_TYPE(AudioListener, "eng::AudioListener");

float AudioListener::Volume() {
    return Engine::Current() ? Audio::Current().MasterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (Engine::Current()) Audio::Current().SetMasterVolume(volume);
}

void AudioListener::OnEnable() {
    if (Engine::Current()) Audio::Current().AddListener(*this);
}

void AudioListener::OnDisable() {
    // Removal does nothing when the audio subsystem is absent.
    if (Engine* e = Engine::Current())
        if (Audio* a = e->FindSubsystem<Audio>()) a->RemoveListener(*this);
}

}  // namespace eng
