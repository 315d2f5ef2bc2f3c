#pragma once
#include <array>
#include <string>
#include <string_view>

// The code each page of the game shows, in the order the ads document lists them (which is not the
// order of eJAdsPage: pages are matched by name).
struct AdsPages {
    std::string menu, settings, levelSel, upgrade, store, loading, modeSel, levelCom, levelFail, gameWin,
        paused, other;

    static constexpr std::array<std::string_view, 12> kOrder = {
        "menu",    "settings", "levelSel",  "upgrade", "store",  "loading",
        "modeSel", "levelCom", "levelFail", "gameWin", "paused", "other"};

    // The code of the i-th page in document order; null past the twelfth.
    std::string* At(size_t i) {
        std::string* all[] = {&menu,    &settings, &levelSel,  &upgrade, &store,  &loading,
                              &modeSel, &levelCom, &levelFail, &gameWin, &paused, &other};
        return i < std::size(all) ? all[i] : nullptr;
    }
    // The code of the page with that name; null for a name that is no page.
    const std::string* Find(std::string_view name) const {
        for (size_t i = 0; i < kOrder.size(); ++i)
            if (kOrder[i] == name) return const_cast<AdsPages*>(this)->At(i);
        return nullptr;
    }
};
