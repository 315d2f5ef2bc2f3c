/*
 * Spends one key held by the GameManager to open a door, then clears the doorway for both the
 * player and the pathfinding. OpenDoor does its refusals first and changes state only after all of
 * them have passed, with m_Open keeping an open door from charging a second key. Close enables the
 * collider again and clears m_Open, so the next opening costs another key.
 */
#include "game/world/DoorNormal.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/GameInterface.h"
#include "game/flow/GameManager.h"
#include "game/world/PropSound.h"

void DoorNormal::Describe(eng::TypeBuilder<DoorNormal>& d) {
    d.Field("anim", &DoorNormal::anim);
    d.Field("animationObject", &DoorNormal::animationObject);
    d.Field("playTime", &DoorNormal::playTime);
    // The empty setter makes this read-only to users of the type registry; the flag changes only
    // through OpenDoor and Close.
    d.Property<bool>(
        "IsOpen", [](const DoorNormal& door) { return door.m_Open; }, [](DoorNormal&, bool) {});
    d.Method("OpenDoor", &DoorNormal::OpenDoor);
    d.Method("Close", &DoorNormal::Close);
}

Tavrin::GameInterface* DoorNormal::uiManager() const {
    return Tavrin::GameInterface::Get();
}

void DoorNormal::OnStart() {
    if (!anim) anim.Reset(gameObject().GetComponent<eng::Animator>());
    if (!anim)
        eng::Log::Warning("DoorNormal on {}: no anim and no Animator on the object, the door will not swing",
                          gameObject().Path());
    // A missing animator or collider is reported but not fatal, because OpenDoor and Close check
    // for both before using them.
    if (!gameObject().GetComponent<eng::BoxCollider>())
        eng::Log::Warning("DoorNormal on {}: no BoxCollider, nothing blocks the doorway",
                          gameObject().Path());
}

eng::Animator* DoorNormal::Anim() {
    return anim.get();
}

void DoorNormal::OpenDoor() {
    if (m_Open) return;
    Tavrin::GameManager* manager = Tavrin::GameManager::Instance();
    if (!manager) {
        eng::Log::Warning("DoorNormal on {}: no game manager holds the keys, the door stays shut",
                          gameObject().Path());
        return;
    }
    // Leaving before m_Open is set lets a later attempt succeed once a key has been collected.
    if (manager->doorKeyCount <= 0) return;
    m_Open = true;

    // The obstacle lasts for kObstacleRemovalDelay (1) after this call, while the collider below
    // is disabled at once.
    if (eng::NavObstacle* obstacle = gameObject().GetComponent<eng::NavObstacle>())
        eng::Destroy(obstacle, kObstacleRemovalDelay);
    else
        eng::Log::Warning("DoorNormal on {}: no NavObstacle, the ghost's paths never depended on it",
                          gameObject().Path());
    if (eng::Animator* animator = Anim()) animator->SetTrigger("open");
    PropSound::PlayOpen(&gameObject());
    if (eng::BoxCollider* box = gameObject().GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
    gameObject().SetName(kOpenedName);

    // The charge comes after every early return, so a refused attempt costs nothing.
    manager->UpdateDoorKeyCount(-1);
    manager->interactionItemName.clear();
    if (Tavrin::GameInterface* ui = uiManager()) ui->SetInteractionText("");

    // The callback captures a copy of the reference instead of a raw pointer, since the object may
    // be destroyed during the wait; it is resolved again when the callback runs.
    eng::Ref<eng::GameObject> follow = animationObject;
    if (follow) {
        Invoke("PlayAnimationObject", playTime, [follow] {
            eng::GameObject* object = follow.get();
            if (!object) return;
            if (eng::Animator* animator = object->GetComponent<eng::Animator>())
                animator->SetTrigger("play");
            else
                eng::Log::Warning("DoorNormal: {} has no Animator to play", object->Path());
        });
    }
}

void DoorNormal::Close() {
    if (eng::Animator* animator = Anim()) animator->SetTrigger("close");
    PropSound::PlayClose(&gameObject());
    if (eng::BoxCollider* box = gameObject().GetComponent<eng::BoxCollider>()) box->SetEnabled(true);
    m_Open = false;
}

ENG_REGISTER_TYPE(DoorNormal, "DoorNormal");
