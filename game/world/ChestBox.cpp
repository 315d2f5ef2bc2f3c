/*
 * Runs two kinds of chest from one component: OpenChest spends a special key from the game
 * manager, and CollectNumber hands this chest's digit to it. OnStart draws the values and writes
 * the label, so it must run before either is used. Both actions happen once per chest, and without
 * a manager they change nothing, so they can be tried again.
 */
#include "game/world/ChestBox.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "game/flow/GameInterface.h"
#include "game/flow/GameManager.h"
#include "game/world/PropSound.h"

void ChestBox::Describe(eng::TypeBuilder<ChestBox>& d) {
    d.Field("numberTxt", &ChestBox::numberTxt);
    d.Field("setCode", &ChestBox::setCode);
    d.Field("codeNumberText", &ChestBox::codeNumberText);
    d.Field("randomNumber", &ChestBox::randomNumber);
    d.Field("randomCode", &ChestBox::randomCode);
    d.Field("numberCollected", &ChestBox::numberCollected);
    d.Method("OpenChest", &ChestBox::OpenChest);
    d.Method("CollectNumber", &ChestBox::CollectNumber);
}

void ChestBox::OnStart() {
    // The upper bound is exclusive, hence the + 1. The code is drawn anew at each start, while an
    // authored digit of 0 or more is kept.
    randomCode = eng::Random::Range(kMinCode, kMaxCode + 1);
    if (randomNumber < 0) randomNumber = eng::Random::Range(0, 10);
    if (eng::TextMesh* text = numberTxt.get())
        text->text = std::to_string(setCode ? randomCode : randomNumber);
}

void ChestBox::OpenChest() {
    if (m_Open) return;
    Tavrin::GameManager* manager = Tavrin::GameManager::Instance();
    if (!manager) {
        eng::Log::Warning("ChestBox on {}: no game manager holds the special keys, the chest stays shut",
                          gameObject().Path());
        return;
    }
    if (manager->specialKeyCount <= 0) return;
    // Set only once a key is known to be there, so a refused attempt does not lock the chest. From
    // here on the key is spent, even without an Animator.
    m_Open = true;
    eng::Log::Info("open");
    PropSound::PlayOpen(&gameObject());
    if (eng::Animator* animator = gameObject().GetComponent<eng::Animator>())
        animator->SetTrigger("open");
    else
        eng::Log::Warning("ChestBox on {}: no Animator, the lid does not move", gameObject().Path());
    if (eng::BoxCollider* box = gameObject().GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
    // The count is lowered after this call because the icon index comes from the old value: with 2
    // keys, icon 1 is hidden and 1 key remains.
    if (Tavrin::GameInterface* ui = Tavrin::GameInterface::Get()) ui->HideKey(manager->specialKeyCount - 1);
    --manager->specialKeyCount;
}

void ChestBox::CollectNumber() {
    if (numberCollected) return;
    Tavrin::GameManager* manager = Tavrin::GameManager::Instance();
    if (!manager) {
        eng::Log::Warning("ChestBox on {}: no game manager keeps the digits, the number stays",
                          gameObject().Path());
        return;
    }
    numberCollected = true;
    const int count = ++manager->collectedNumberCount;
    if (eng::TextMesh* text = numberTxt.get()) text->gameObject().SetActive(false);
    // Only three digits have a place; a fourth is counted and kept nowhere.
    if (count == 1) manager->firstNumber = randomNumber;
    if (count == 2) manager->secondNumber = randomNumber;
    if (count == 3) manager->thirdNumber = randomNumber;
    // Called after the digit is stored, so the manager already has it along with the new count.
    manager->CollectNumber();
    if (setCode && codeNumberText) {
        eng::Log::Info("set code {}", randomCode);
        codeNumberText->text = std::to_string(randomCode);
    }
}

ENG_REGISTER_TYPE(ChestBox, "ChestBox");
