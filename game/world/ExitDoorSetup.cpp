/*
 * Runs the escape puzzle as a set of flags with one final check. The methods here read the
 * collected flags but do not set them; SwitchOffGenerator, CheckLock and CheckAxe carry out the
 * physical steps and record them in generatedSwitchedOff, keyUsed and axeUsed. These three steps
 * do not depend on each other, so their order is free. None of them runs the final check, so
 * CheckMainDoorToOpen has to be called after the last one for the door to open.
 */
#include "game/world/ExitDoorSetup.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instantiate.h"
#include "game/world/PropSound.h"

void ExitDoorSetup::Describe(eng::TypeBuilder<ExitDoorSetup>& d) {
    d.Field("generatorSwitch", &ExitDoorSetup::generatorSwitch);
    d.Field("generatorDoor", &ExitDoorSetup::generatorDoor);
    d.Field("mainDoorAnimator", &ExitDoorSetup::mainDoorAnimator);
    d.Field("electricityDoor", &ExitDoorSetup::electricityDoor);
    d.Field("plankObject", &ExitDoorSetup::plankObject);
    d.Field("lockObj", &ExitDoorSetup::lockObj);
    d.Field("chainBig", &ExitDoorSetup::chainBig);
    d.Field("chainSmall", &ExitDoorSetup::chainSmall);
    d.Field("generatorKeyCollected", &ExitDoorSetup::generatorKeyCollected);
    d.Field("mainDoorKeyCollected", &ExitDoorSetup::mainDoorKeyCollected);
    d.Field("generatedSwitchedOff", &ExitDoorSetup::generatedSwitchedOff);
    d.Field("axeCollected", &ExitDoorSetup::axeCollected);
    d.Field("doorLockCodeCollected", &ExitDoorSetup::doorLockCodeCollected);
    d.Field("keyUsed", &ExitDoorSetup::keyUsed);
    d.Field("axeUsed", &ExitDoorSetup::axeUsed);
    d.Property<bool>(
        "EscapeDoorOpen", [](const ExitDoorSetup& s) { return s.m_EscapeDoorOpen; },
        [](ExitDoorSetup&, bool) {});
    d.Method("OpenGeneratorDoor", &ExitDoorSetup::OpenGeneratorDoor);
    d.Method("SwitchOffGenerator", &ExitDoorSetup::SwitchOffGenerator);
    d.Method("CheckLock", &ExitDoorSetup::CheckLock);
    d.Method("CheckAxe", &ExitDoorSetup::CheckAxe);
    d.Method("CheckMainDoorToOpen", &ExitDoorSetup::CheckMainDoorToOpen);
}

ExitDoorSetup* ExitDoorSetup::Instance() {
    // The stored reference is tested for destruction as well as null, and the search below serves
    // callers that come before the controller's OnStart.
    if (ExitDoorSetup* started = instance.get(); started && !started->IsDestroyed()) return started;
    return eng::FindFirst<ExitDoorSetup>();
}

void ExitDoorSetup::OnStart() {
    // A destroyed predecessor may be replaced, which lets a newly loaded level put its own
    // controller into the static reference. A second live one is only reported and does not take
    // over.
    if (ExitDoorSetup* other = instance.get(); other && other != this && !other->IsDestroyed())
        eng::Log::Warning("ExitDoorSetup on {}: a second escape-puzzle controller; {} stays the one in use",
                          gameObject().Path(), other->gameObject().Path());
    else
        instance.Reset(this);
    // Pairing each link's name with its state lets one loop give every missing link its own
    // warning.
    const struct {
        const char* name;
        bool linked;
    } links[] = {{"generatorSwitch", bool(generatorSwitch)},
                 {"generatorDoor", bool(generatorDoor)},
                 {"mainDoorAnimator", bool(mainDoorAnimator)},
                 {"electricityDoor", bool(electricityDoor)},
                 {"plankObject", bool(plankObject)},
                 {"lockObj", bool(lockObj)},
                 {"chainBig", bool(chainBig)},
                 {"chainSmall", bool(chainSmall)}};
    for (const auto& link : links)
        if (!link.linked)
            eng::Log::Warning(
                "ExitDoorSetup on {}: {} is not linked, that part of the escape door is skipped",
                gameObject().Path(), link.name);
}

void ExitDoorSetup::OpenGeneratorDoor() {
    if (!generatorKeyCollected) return;
    eng::GameObject* door = generatorDoor.get();
    eng::Animator* animator = door ? door->GetComponent<eng::Animator>() : nullptr;
    // The animator is also null when the door is, so this one test covers a missing door and a
    // door without an Animator.
    if (!animator) {
        eng::Log::Warning(
            "ExitDoorSetup on {}: no generatorDoor with an Animator, the generator door stays shut",
            gameObject().Path());
        return;
    }
    animator->SetTrigger("open");
    PropSound::PlayOpen(door);
}

void ExitDoorSetup::SwitchOffGenerator() {
    if (generatedSwitchedOff) return;
    if (eng::GameObject* lever = generatorSwitch.get()) {
        // The tween needs kSwitchTime, half a second, to finish, but the flag and the barrier
        // below change during this call.
        eng::Tween::Rotate(*lever, eng::Vector3(0, 0, kSwitchTurn), kSwitchTime).SetEase(eng::Ease::Linear);
        PropSound::PlayOpen(lever);
    } else {
        eng::Log::Warning("ExitDoorSetup on {}: no generatorSwitch to turn", gameObject().Path());
    }
    // Set even when no lever is linked, so a missing prop does not hold up the final check. It
    // also turns later calls into no-ops.
    generatedSwitchedOff = true;
    if (eng::GameObject* barrier = electricityDoor.get())
        barrier->SetActive(false);
    else
        eng::Log::Warning("ExitDoorSetup on {}: no electricityDoor to switch off", gameObject().Path());
}

// The common last step of CheckLock and CheckAxe, whose keyUsed and axeUsed flags keep a fastening
// from being dropped twice. The spin of 2.5 radians per second is about 143 degrees per second
// around the object's right axis.
void ExitDoorSetup::Drop(eng::GameObject& fastening, const char* newName) {
    eng::RigidBody* body = fastening.GetComponent<eng::RigidBody>();
    // A body that is already there is reused, so a fastening authored with one does not get a
    // second.
    if (!body) body = &fastening.AddComponent<eng::RigidBody>();
    // Knocked loose, it tips over as it drops: a board landing square on its edge would stand across
    // the doorway higher than a step.
    body->angularVelocity = fastening.transform().Right() * kDropTumble;
    fastening.SetName(newName);
    PropSound::PlayOpen(&fastening);
}

void ExitDoorSetup::CheckLock() {
    // Needs the key in hand and the lock still in place. keyUsed is set only after the drop, so it
    // stands for a step done and not merely tried.
    if (keyUsed || !mainDoorKeyCollected) return;
    eng::GameObject* lock = lockObj.get();
    if (!lock) {
        eng::Log::Warning("ExitDoorSetup on {}: no lockObj to open", gameObject().Path());
        return;
    }
    Drop(*lock, kUsedLockName);
    keyUsed = true;
}

void ExitDoorSetup::CheckAxe() {
    // Follows the pattern of CheckLock, with the axe as the requirement and the plank as the
    // fastening.
    if (axeUsed || !axeCollected) return;
    eng::GameObject* plank = plankObject.get();
    if (!plank) {
        eng::Log::Warning("ExitDoorSetup on {}: no plankObject to break", gameObject().Path());
        return;
    }
    Drop(*plank, kUsedPlankName);
    axeUsed = true;
}

void ExitDoorSetup::CheckMainDoorToOpen() {
    if (m_EscapeDoorOpen) return;
    // With the other five flags set but axeUsed still false, this returns and the chains stay;
    // once CheckAxe has dropped the plank, the next call goes through. generatorKeyCollected is
    // not among the six.
    if (!(mainDoorKeyCollected && generatedSwitchedOff && axeCollected && doorLockCodeCollected && keyUsed &&
          axeUsed))
        return;
    // A missing chain is passed over silently because OnStart has already reported it.
    if (eng::GameObject* chain = chainBig.get()) chain->SetActive(false);
    if (eng::GameObject* chain = chainSmall.get()) chain->SetActive(false);
    if (eng::Animator* animator = mainDoorAnimator.get()) {
        animator->SetTrigger("open");
        PropSound::PlayOpen(&animator->gameObject());
    } else {
        eng::Log::Warning("ExitDoorSetup on {}: no mainDoorAnimator, the escape door cannot open",
                          gameObject().Path());
        return;
    }
    // Reached only after the animator was triggered, so EscapeDoorOpen does not report true for a
    // door that had nothing to move it.
    m_EscapeDoorOpen = true;
    eng::Log::Info("call door open scene here");
}

ENG_REGISTER_TYPE(ExitDoorSetup, "ExitDoorSetup");
