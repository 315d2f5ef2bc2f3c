/*
 * Opens a sliding door against the access card count held by the GameManager. OpenDoor tests the
 * open flag, the manager and the count in that order, and only then plays the animation, disables
 * the collider and takes a card. Close enables the collider and clears the flag, so opening again
 * takes another card.
 */
#include "game/world/DoorSlider.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/GameInterface.h"
#include "game/flow/GameManager.h"
#include "game/world/PropSound.h"

void DoorSlider::Describe(eng::TypeBuilder<DoorSlider>& d) {
    d.Property<bool>(
        "IsOpen", [](const DoorSlider& door) { return door.m_Open; }, [](DoorSlider&, bool) {});
    d.Method("OpenDoor", &DoorSlider::OpenDoor);
    d.Method("Close", &DoorSlider::Close);
}

Tavrin::GameInterface* DoorSlider::uiManager() const {
    return Tavrin::GameInterface::Get();
}

void DoorSlider::OnStart() {
    // Nothing is cached here: OpenDoor and Close look the animator up themselves and go on without
    // it.
    if (!gameObject().GetComponent<eng::Animator>())
        eng::Log::Warning("DoorSlider on {}: no Animator on the object, the door will not slide",
                          gameObject().Path());
}

void DoorSlider::OpenDoor() {
    if (m_Open) return;
    Tavrin::GameManager* manager = Tavrin::GameManager::Instance();
    if (!manager) {
        eng::Log::Warning("DoorSlider on {}: no game manager holds the cards, the door stays shut",
                          gameObject().Path());
        return;
    }
    // m_Open is still false at this point, so the door can be tried again when a card is held.
    if (manager->sliderDoorAccessCardCount <= 0) return;
    m_Open = true;
    if (eng::Animator* animator = gameObject().GetComponent<eng::Animator>())
        animator->SetTrigger("doorOpen");
    PropSound::PlayOpen(&gameObject());
    if (eng::BoxCollider* box = gameObject().GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
    // The count was at least 1 at the check above, so a last card takes it to 0 and not below.
    --manager->sliderDoorAccessCardCount;
    manager->interactionItemName.clear();
    if (Tavrin::GameInterface* ui = uiManager()) ui->SetInteractionText("");
}

void DoorSlider::Close() {
    if (eng::Animator* animator = gameObject().GetComponent<eng::Animator>())
        animator->SetTrigger("doorClose");
    PropSound::PlayClose(&gameObject());
    if (eng::BoxCollider* box = gameObject().GetComponent<eng::BoxCollider>()) box->SetEnabled(true);
    m_Open = false;
}

ENG_REGISTER_TYPE(DoorSlider, "DoorSlider");
