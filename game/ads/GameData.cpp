/*
 * Reads and writes the coin total straight through the settings store, keeping no copy.
 */
#include "game/ads/GameData.h"

#include "engine/platform/Settings.h"

namespace JAdsNameSpace {

int GameData::GetCoins() {
    return eng::Settings::GetInt("totalmoney", 0);
}

void GameData::SetCoins(int value) {
    eng::Settings::SetInt("totalmoney", value);
}

}  // namespace JAdsNameSpace
