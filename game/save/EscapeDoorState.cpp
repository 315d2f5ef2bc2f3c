/*
 * Saves whether the generator door stands open and, on resume, brings the escape door's props in
 * line with flags that have already been restored. Apply() therefore has to run after those flags
 * are set.
 */
#include "game/save/EscapeDoorState.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/world/ExitDoorSetup.h"

namespace Tavrin {

using nlohmann::json;

namespace {

eng::Animator* GeneratorDoor(ExitDoorSetup& escape) {
    eng::GameObject* door = escape.generatorDoor.get();
    return door ? door->GetComponent<eng::Animator>() : nullptr;
}

}  // namespace

void EscapeDoorState::Capture(json& save) {
    bool open = false;
    // A door still swinging counts as open, so a save made halfway resumes with it fully open.
    // Without a controller or animator the flag is written as false, since Check() wants one.
    if (ExitDoorSetup* escape = ExitDoorSetup::Instance())
        if (eng::Animator* door = GeneratorDoor(*escape))
            open = door->IsInState("Opening") || door->IsInState("Opened");
    save["generatorDoor"] = open;
}

bool EscapeDoorState::Check(const json& save, std::string& why) {
    if (!save.value("generatorDoor", json()).is_boolean()) return why = "no generator door flag", false;
    return true;
}

void EscapeDoorState::Apply(const json& save) {
    ExitDoorSetup* escape = ExitDoorSetup::Instance();
    if (!escape) return;
    if (eng::Animator* door = GeneratorDoor(*escape); door && save["generatorDoor"].get<bool>())
        door->Play("Opened", -1, 0);
    // Each step runs again through the controller's own code, which acts only on a flag still clear.
    if (escape->generatedSwitchedOff) {
        escape->generatedSwitchedOff = false;
        escape->SwitchOffGenerator();
    }
    if (escape->keyUsed) {
        escape->keyUsed = false;
        escape->CheckLock();
    }
    if (escape->axeUsed) {
        escape->axeUsed = false;
        escape->CheckAxe();
    }
    // Comes last, so that it judges the door after the replayed steps.
    escape->CheckMainDoorToOpen();
}

}  // namespace Tavrin
