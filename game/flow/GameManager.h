#pragma once
#include "game/core/Singleton.h"

namespace Tavrin {

// The level's flow controller: days, where the player comes back after a death, the win and
// game-over screens. The player reaches it through Instance(); while the level has no manager,
// Instance() is null and those calls do nothing.
class GameManager : public Singleton<GameManager> {
public:
    // After a death: moves the player to a spawn point and starts the next day.
    virtual void SetPlayerPosition() = 0;
    // The player reached the way out.
    virtual void ShowGameWin() = 0;
};

}  // namespace Tavrin
