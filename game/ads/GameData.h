#pragma once

namespace JAdsNameSpace {

// The player's coins in the settings store.
class GameData {
public:
    static int GetCoins();
    static void SetCoins(int value);
};

}  // namespace JAdsNameSpace
