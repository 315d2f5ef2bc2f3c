#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/InteractionHooks.h"

namespace eng {
class Animator;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

// The escape door and what holds it shut: chains, a lock, a nailed plank and an electrified barrier
// fed by the generator. Each step sets a flag; the door opens once all six hold.
class ExitDoorSetup : public eng::Component, public Tavrin::InteractionHooks::EscapePuzzle {
public:
    static void Describe(eng::TypeBuilder<ExitDoorSetup>& d);

    static constexpr float kSwitchTurn = 30;  // degrees about z
    static constexpr float kSwitchTime = 0.5f;
    static constexpr float kDropTumble = 2.5f;  // radians per second about the fastening's long axis
    static constexpr const char* kUsedLockName = "lockObj";
    static constexpr const char* kUsedPlankName = "axeCollected";

    eng::Ref<eng::GameObject> generatorSwitch;
    eng::Ref<eng::GameObject> generatorDoor;
    eng::Ref<eng::Animator> mainDoorAnimator;
    eng::Ref<eng::GameObject> electricityDoor;
    eng::Ref<eng::GameObject> plankObject;
    eng::Ref<eng::GameObject> lockObj;

    // Set when the controller starts; the first controller of a level keeps it.
    static inline eng::Ref<ExitDoorSetup> instance;
    // The started controller, else the first active one of the loaded scenes; null when none.
    static ExitDoorSetup* Instance();

    eng::Ref<eng::GameObject> chainBig, chainSmall;

    bool generatorKeyCollected = false;
    bool mainDoorKeyCollected = false;
    bool generatedSwitchedOff = false;
    bool axeCollected = false;
    bool doorLockCodeCollected = false;
    bool keyUsed = false;
    bool axeUsed = false;

    void OnStart() override;

    void OpenGeneratorDoor();
    void SwitchOffGenerator();
    void CheckLock();
    void CheckAxe();
    void CheckMainDoorToOpen();

    // InteractionHooks::EscapePuzzle: the flags the level ray's prompts depend on.
    bool MainDoorKeyCollected() const override { return mainDoorKeyCollected; }
    bool AxeCollected() const override { return axeCollected; }
    bool DoorLockCodeCollected() const override { return doorLockCodeCollected; }
    bool GeneratorKeyCollected() const override { return generatorKeyCollected; }

    bool EscapeDoorOpen() const { return m_EscapeDoorOpen; }

private:
    // Drops a fastening off the door: it gets a body and a new name.
    void Drop(eng::GameObject& fastening, const char* newName);

    bool m_EscapeDoorOpen = false;
};
