/*
 * Opens the door on request, through the registered OpenDoor, if the game manager has counted
 * enough digits.
 */
#include "game/world/MainDoor.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/world/PropSound.h"

void MainDoor::Describe(eng::TypeBuilder<MainDoor>& d) {
    d.Method("OpenDoor", &MainDoor::OpenDoor);
}

void MainDoor::OpenDoor() {
    const Tavrin::GameManager* manager = Tavrin::GameManager::Instance();
    if (!manager) {
        eng::Log::Warning("MainDoor on {}: no game manager keeps the digits, the door stays shut",
                          gameObject().Path());
        return;
    }
    // Two digits return silently; three or more go on. No opened state is kept here, so each later
    // call plays the sound and sets the trigger again.
    if (manager->collectedNumberCount < kDigitsNeeded) return;
    eng::Log::Info("open");
    PropSound::PlayOpen(&gameObject());
    if (eng::Animator* animator = gameObject().GetComponent<eng::Animator>())
        animator->SetTrigger("open");
    else
        eng::Log::Warning("MainDoor on {}: no Animator, the door does not swing", gameObject().Path());
}

ENG_REGISTER_TYPE(MainDoor, "MainDoor");
