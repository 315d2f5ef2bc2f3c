/*
 * Opens the chest on request by playing the sound, firing the lid trigger and disabling the box
 * collider. A missing Animator only logs a warning.
 */
#include "game/world/ChestBoxNormal.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/PropSound.h"

void ChestBoxNormal::Describe(eng::TypeBuilder<ChestBoxNormal>& d) {
    d.Method("OpenChest", &ChestBoxNormal::OpenChest);
}

// No open state is kept, so each call plays the sound and sets the trigger again.
void ChestBoxNormal::OpenChest() {
    eng::Log::Info("open");
    PropSound::PlayOpen(&gameObject());
    if (eng::Animator* animator = gameObject().GetComponent<eng::Animator>())
        animator->SetTrigger("open");
    else
        eng::Log::Warning("ChestBoxNormal on {}: no Animator, the lid does not move", gameObject().Path());
    if (eng::BoxCollider* box = gameObject().GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
}

ENG_REGISTER_TYPE(ChestBoxNormal, "ChestBoxNormal");
