/*
 * Plays a prop's open and close sounds on request from other code, which passes just the prop
 * object. The static calls look up the PropSound there and leave the rest to Play.
 */
#include "game/world/PropSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

void PropSound::Describe(eng::TypeBuilder<PropSound>& d) {
    d.Field("openSound", &PropSound::openSound);
    d.Field("closeSound", &PropSound::closeSound);
    d.Field("volume", &PropSound::volume);
}

// Only warns. Play looks the source up again each time, so one added later still works.
void PropSound::OnStart() {
    if (!gameObject().GetComponent<eng::AudioSource>())
        eng::Log::Warning("PropSound on {}: no AudioSource on the object, the prop stays silent",
                          gameObject().Path());
}

void PropSound::PlayOpen(const eng::GameObject* prop) {
    if (const PropSound* sound = prop ? prop->GetComponent<PropSound>() : nullptr)
        sound->Play(sound->openSound);
}

void PropSound::PlayClose(const eng::GameObject* prop) {
    if (const PropSound* sound = prop ? prop->GetComponent<PropSound>() : nullptr)
        sound->Play(sound->closeSound);
}

// A missing clip, a disabled component or a missing source each end in silence without a message.
void PropSound::Play(const std::shared_ptr<eng::AudioClip>& clip) const {
    if (!clip || !Enabled()) return;
    if (eng::AudioSource* source = gameObject().GetComponent<eng::AudioSource>())
        source->PlayOneShot(clip, volume);
}

ENG_REGISTER_TYPE(PropSound, "PropSound");
