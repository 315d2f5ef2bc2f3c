/*
 * Entering as the player switches on the Animator of the volume's object, then plays the sound at
 * the volume, using the base class's check and playback.
 */
#include "game/world/TriggerAnimSound.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

void TriggerAnimSound::Describe(eng::TypeBuilder<TriggerAnimSound>& d) {
    d.Inherit<TriggerSound>();
}

void TriggerAnimSound::OnTriggerEnter(eng::Collider& other) {
    if (!ConsumeIfPlayer(*this, other)) return;
    // Done before the sound check, so a volume without a sound still animates.
    if (auto* animator = gameObject().GetComponent<eng::Animator>()) animator->SetEnabled(true);
    if (!m_Sound) {
        eng::Log::Warning("TriggerAnimSound: Sound not specified for - {}", gameObject().Name());
        return;
    }
    PlaySound();
}

ENG_REGISTER_TYPE(TriggerAnimSound, "TriggerAnimSound");
