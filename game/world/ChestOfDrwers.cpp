/*
 * Switches three drawers between open and closed, each with its own flag and pair of animation
 * triggers. The CheckDoor methods only pick those and pass them to Toggle, which does the work
 * with the Animator found in OnStart.
 */
#include "game/world/ChestOfDrwers.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/PropSound.h"

void ChestOfDrwers::Describe(eng::TypeBuilder<ChestOfDrwers>& d) {
    d.Field("door1Open", &ChestOfDrwers::door1Open);
    d.Field("door2Open", &ChestOfDrwers::door2Open);
    d.Field("door3Open", &ChestOfDrwers::door3Open);
    d.Method("CheckDoor1", &ChestOfDrwers::CheckDoor1);
    d.Method("CheckDoor2", &ChestOfDrwers::CheckDoor2);
    d.Method("CheckDoor3", &ChestOfDrwers::CheckDoor3);
}

void ChestOfDrwers::OnStart() {
    anim.Reset(gameObject().GetComponent<eng::Animator>());
    if (!anim)
        eng::Log::Warning("ChestOfDrwers on {}: no Animator on the object, the drawers will not move",
                          gameObject().Path());
}

void ChestOfDrwers::CheckDoor1() {
    Toggle(door1Open, "door1Open", "door1Close");
}

void ChestOfDrwers::CheckDoor2() {
    Toggle(door2Open, "door2Open", "door2Close");
}

void ChestOfDrwers::CheckDoor3() {
    Toggle(door3Open, "door3Open", "door3Close");
}

// The flag comes by reference, so flipping it updates the caller's field. The trigger is chosen
// from the old state and the sound from the new: a closed drawer gets its open trigger, becomes
// open and plays the open sound. Without an Animator the flag and sound still change.
void ChestOfDrwers::Toggle(bool& open, const char* openTrigger, const char* closeTrigger) {
    if (eng::Animator* animator = anim.get()) animator->SetTrigger(open ? closeTrigger : openTrigger);
    open = !open;
    if (open)
        PropSound::PlayOpen(&gameObject());
    else
        PropSound::PlayClose(&gameObject());
}

ENG_REGISTER_TYPE(ChestOfDrwers, "ChestOfDrwers");
