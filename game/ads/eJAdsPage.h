#pragma once
#include <string_view>

// The places in the game that ask for an advert; the mediator works with their names.
enum class eJAdsPage : int {
    menu = 0,
    settings = 1,
    levelSel = 2,
    upgrade = 3,
    store = 4,
    modeSel = 5,
    levelCom = 6,
    levelFail = 7,
    paused = 8,
    gameWin = 9,
    loading = 10,
    other = 11,
};

// The page's name ("levelFail"); empty for a value outside the list.
constexpr std::string_view NameOf(eJAdsPage page) {
    constexpr std::string_view kNames[] = {"menu",   "settings", "levelSel", "upgrade",
                                           "store",  "modeSel",  "levelCom", "levelFail",
                                           "paused", "gameWin",  "loading",  "other"};
    const int i = static_cast<int>(page);
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : std::string_view();
}
