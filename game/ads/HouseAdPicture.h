#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Sprite;
}

// Pictures of the house adverts, fetched from the image server. The names come from the ads
// document, so each part of a picture's name is checked first: letters, digits, ".", "_" and "-"
// only, and no "..". A name that fails counts as a failed download.
class HouseAdPicture {
public:
    struct Load {
        bool done = false;
        std::shared_ptr<eng::Sprite> sprite;  // null when every address failed
        std::string address;                  // the one that worked
    };

    static bool IsSafeNamePart(std::string_view part);
    // base + the parts + suffix; empty (and logged) when a part is unsafe, the game id is empty or
    // the base is not an http(s) address.
    static std::string Address(std::string_view base, std::string_view gameId, std::string_view extra,
                               std::string_view suffix);
    // GET of `first`, then of `second` when the first fails (either may be empty: skipped).
    static std::shared_ptr<Load> Fetch(std::string first, std::string second = {});
};
