#include "game/save/HudRefresh.h"

#include <string>

#include "game/flow/GameInterface.h"
#include "game/flow/GameManager.h"

namespace Tavrin {

namespace {

// The interface has three special-key icons and three digit slots.
constexpr int kKeyIcons = 3;
constexpr int kDigits = 3;

}  // namespace

void HudRefresh::Apply() {
    GameManager* manager = GameManager::Instance();
    GameInterface* ui = GameInterface::Get();
    if (!manager || !ui) return;
    ui->ShowDoorKeyCount(manager->doorKeyCount);
    const int digits[kDigits] = {manager->firstNumber, manager->secondNumber, manager->thirdNumber};
    for (int slot = 1; slot <= kDigits && slot <= manager->collectedNumberCount; ++slot)
        ui->ShowNumber(slot, digits[slot - 1]);
    for (int key = 0; key < kKeyIcons; ++key)
        if (key < manager->specialKeyCount)
            ui->SetKey(key);
        else
            ui->HideKey(key);
    // The banner of the level's start shows the fresh run's day; it goes on showing the saved one.
    if (manager->dayCount > 0) ui->ShowDay("Day " + std::to_string(manager->dayCount));
}

}  // namespace Tavrin
