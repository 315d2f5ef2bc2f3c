/*
 * Recognises the player by object name, switches off the volume's collider and plays a clip at the
 * volume's position.
 */
#include "game/world/TriggerSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

void TriggerSound::Describe(eng::TypeBuilder<TriggerSound>& d) {
    d.Field("m_Sound", &TriggerSound::m_Sound);
}

bool TriggerSound::ConsumeIfPlayer(eng::Component& volume, const eng::Collider& other) {
    if (other.gameObject().Name() != "Player") return false;
    // Once only: with its collider off the volume never reports the player again.
    if (auto* own = volume.gameObject().GetComponent<eng::Collider>()) own->SetEnabled(false);
    // The result depends on the name alone; a volume without a collider still reports true.
    return true;
}

void TriggerSound::PlaySound() const {
    if (m_Sound) eng::AudioSource::PlayClipAtPoint(m_Sound, transform().Position());
}

void TriggerSound::OnTriggerEnter(eng::Collider& other) {
    // The volume is used up before its clip is looked at, so one without a sound is spent too.
    if (ConsumeIfPlayer(*this, other)) PlaySound();
}

ENG_REGISTER_TYPE(TriggerSound, "TriggerSound");
